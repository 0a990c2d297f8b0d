#include "je-engine/dependency/parse_scoring.h"

#include <algorithm>

#include "je-engine/rules/pyacc.h"
#include "je-engine/structure/rule_values.h"

namespace {

using je::read_score_value;
using je::text_compare;

constexpr std::size_t kConditionLimit = 400;  // ponecondlen
constexpr std::size_t kValueLimit = 398;      // featlng
constexpr std::size_t kFeatureNameLimit = 19;
constexpr int kDepthLimit = 500;
constexpr std::size_t kStepLimit = 20000;
constexpr std::int16_t kActionBonus = 7;
constexpr std::int16_t kSemCredit = 3;

std::string_view ReadOperator(std::string_view text, std::size_t& pos) {
    if (pos >= text.size()) return {};
    const char c = text[pos];
    if (c == '!') {
        if (pos + 1 < text.size() &&
            (text[pos + 1] == '<' || text[pos + 1] == '=' || text[pos + 1] == '>')) {
            pos += 2;
            return text.substr(pos - 2, 2);
        }
        ++pos;
        return text.substr(pos - 1, 1);
    }
    if (c == '=' && pos + 1 < text.size() && text[pos + 1] == '=') {
        pos += 2;
        return "==";
    }
    if (c == '=' || c == '<' || c == '>' || c == '?' || c == '^') {
        ++pos;
        return text.substr(pos - 1, 1);
    }
    return {};
}

bool ReadValue(std::string_view text, std::size_t pos, std::string& value) {
    if (pos >= text.size()) return false;
    if (text[pos] == '"') {
        const std::size_t close = text.find('"', pos + 1);
        if (close == std::string_view::npos) return false;
        value.assign(text.substr(pos + 1, close - pos - 1));
        return true;
    }
    if (text[pos] == '(') {
        const std::size_t close = text.find(')', pos + 1);
        if (close == std::string_view::npos || close - pos - 1 > kValueLimit) return false;
        value.assign(text.substr(pos, close - pos + 1));
        return true;
    }
    return false;
}

}  // namespace

bool case_condition_link(const ScoringSubject& subject, std::string_view text, int link, int& out) {
    if (text.empty() || text.starts_with("*.")) {
        out = link;
        return true;
    }
    if (text.size() < 2 || text[0] != '*') return false;
    if (text[1] != '_' && text[1] != '~') return false;
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos) return false;
    return subject.ResolveLink(text.substr(1, dot - 1), link, out);
}

bool PscoreRun::Read16(std::size_t at, std::size_t& value) const {
    if (at + 2 > code_.size()) return false;
    value = (std::size_t{code_[at]} << 8) | code_[at + 1];
    return true;
}

bool PscoreRun::ReadText(std::size_t node, std::string_view& text) const {
    // node is a code position; bytes follow the 2-byte length.
    const std::size_t at = node + 2;
    if (at + 2 > code_.size()) return false;
    std::size_t length = code_[at + 1];
    std::size_t start = at + 2;
    if (length == 0xFF) {
        if (!Read16(at + 2, length)) return false;
        start += 2;
    }
    if (start + length > code_.size()) return false;
    text = {reinterpret_cast<const char*>(code_.data() + start), length};
    return true;
}

bool PscoreRun::IsPenalty(std::size_t node) const {
    std::string_view text;
    if (node + 2 >= code_.size() || code_[node + 2] != kActionTag || !ReadText(node, text))
        return false;
    return text.starts_with("svs(-") && text.size() > 5;
}

int PscoreRun::Run(std::int16_t& score, int link) {
    if (code_.size() < 3) return 1;
    steps_ = 0;
    return Eval(0, score, link, 0);
}

int PscoreRun::Eval(std::size_t node, std::int16_t& score, int link, int depth) {
    const std::size_t at = node + 2;
    if (depth > kDepthLimit || at >= code_.size() || ++steps_ > kStepLimit) return 1;
    std::size_t first = 0, second = 0, third = 0;
    switch (code_[at]) {
        case kIfTag: {
            if (!Read16(at + 1, first) || !Read16(at + 3, second) || !Read16(at + 5, third))
                return 1;
            if (Eval(first, score, link, depth + 1) == 0)
                return Eval(second, score, link, depth + 1);
            int result = 1;
            if (third != 0) result = Eval(third, score, link, depth + 1);
            if (!state_.penalty && IsPenalty(second)) state_.penalty = true;
            return result;
        }
        case kAndTag:
        case kOrTag: {
            if (!Read16(at + 1, first) || !Read16(at + 3, second)) return 1;
            const int left = Eval(first, score, link, depth + 1);
            if ((code_[at] == kAndTag) == (left != 0)) return left;
            return Eval(second, score, link, depth + 1);
        }
        case kSequenceTag:
            if (!Read16(at + 1, first) || !Read16(at + 3, second)) return 1;
            Eval(first, score, link, depth + 1);
            return Eval(second, score, link, depth + 1);
        case kOperandTag:
        case kActionTag: {
            std::string_view text;
            if (!ReadText(node, text)) return 1;
            return code_[at] == kOperandTag ? pscore_condition(text, link)
                                            : pscore_action(text, score);
        }
        default:
            return 1;
    }
}

int PscoreRun::pscore_condition(std::string_view text, int link) {
    if (text.size() >= kConditionLimit || text.size() == 1) return 1;
    int target = link;
    if (!case_condition_link(subject_, text, link, target)) return 1;
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos) return 1;
    std::size_t pos = text.find_first_of("!<=>?", dot + 1);
    if (pos == std::string_view::npos) pos = text.size();
    const std::string name(text.substr(dot + 1, std::min(pos - dot - 1, kFeatureNameLimit)));
    const std::string op(ReadOperator(text, pos));
    std::string value;
    if (!ReadValue(text, pos, value)) return 1;

    std::string feature;
    const bool present = subject_.Feature(target, name, feature);
    if (!present) return op == "?" && !value.starts_with('y') ? 0 : 1;
    if (op == "?") return value.starts_with('y') ? 0 : 1;
    if (text_compare(feature, value, op, true) == 0) return 0;
    if (state_.failure == 2) {
        state_.failure = 1;
    } else if (name == "sem" && (op == ">" || op == "=") && value == "oo" &&
               (text_compare(feature, "ce", op, true) == 0 ||
                text_compare(feature, "eo", op, true) == 0 ||
                text_compare(feature, "ma", op, true) == 0)) {
        state_.semCredit = kSemCredit;
        state_.failure = 2;
    } else {
        state_.failure = 1;
    }
    return 1;
}

int PscoreRun::pscore_action(std::string_view text, std::int16_t& score) {
    if (text.starts_with("svs")) {
        const std::size_t open = text.find('(');
        const std::size_t close = text.find(')', open == std::string_view::npos ? 0 : open);
        if (open == std::string_view::npos || close == std::string_view::npos) return 1;
        std::int16_t value = 0;
        if (const int code = read_score_value(value, text.substr(open + 1, close - open - 1));
            code != 0)
            return code;
        score = static_cast<std::int16_t>(score + value);
        state_.action = true;
        if (value > 0) {
            score = static_cast<std::int16_t>(score + kActionBonus);
            state_.bonus = static_cast<std::int16_t>(state_.bonus + kActionBonus);
        }
        return 0;
    }
    if (text.starts_with("NUL")) {
        score = static_cast<std::int16_t>(score + kActionBonus);
        state_.bonus = static_cast<std::int16_t>(state_.bonus + kActionBonus);
        state_.action = true;
    }
    return 0;
}
