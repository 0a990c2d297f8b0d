#include "je-engine/structure/action_operands.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "je-engine/base/custom_settings.h"
#include "je-engine/base/wildcard.h"
#include "je-engine/structure/rule_values.h"
#include "je-engine/structure/state_conditions.h"

namespace je {
namespace {

constexpr int kFlagLikeFirst = 13, kFlagLikeLast = 19;

bool Unspecified(std::string_view v) { return v == "d" || v == "(d)"; }

// Operands joined by '+': a '+' right after '*' is a word offset.
std::vector<std::string_view> ListParts(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+' && !(i > 0 && text[i - 1] == '*')) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}
bool IsList(std::string_view text) { return ListParts(text).size() > 1; }

// A word's feature by the word-feature names: 1, 2 for a flag-like one, 0.
int WordFeature(ActionContext& ctx, int word, std::string_view feature, std::string& out) {
    const int index = NetFeatureIndex(feature);
    if (index < 0) return 0;
    node_feature_get(*ctx.area, ctx.words[std::size_t(word)], feature, out);
    return index >= kFlagLikeFirst && index <= kFlagLikeLast ? 2 : 1;
}

// '*' [+-N] '.' FEATURE from a base word.
int StarWord(ActionContext& ctx, std::string_view operand, int base, int mode, std::string& out) {
    std::string_view rest = operand.substr(1);
    if (rest.empty()) return 0;
    int offset = 0;
    if (rest[0] == '+' || rest[0] == '-' || std::isdigit(static_cast<unsigned char>(rest[0]))) {
        const bool minus = rest[0] == '-';
        if (rest[0] == '+' || rest[0] == '-') rest.remove_prefix(1);
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), offset);
        if (ec != std::errc()) return 0;
        if (minus) offset = -offset;
        rest.remove_prefix(std::size_t(end - rest.data()));
    }
    if (rest.empty() || rest[0] != '.') return 0;
    const std::string_view feature = rest.substr(1);
    const int word = base + offset;
    if (word < 0 || word > 99 || word >= ctx.EndRecord()) return 0;
    if (mode == kEvalWordCondition)
        return node_feature_get(*ctx.area, ctx.words[std::size_t(word)], feature, out);
    return WordFeature(ctx, word, feature, out);
}

const PathName* FindPathName(const ActionContext& ctx, std::string_view name) {
    if (!ctx.path_names || name.empty()) return nullptr;
    for (const PathName& p : *ctx.path_names)
        if (p.name == name) return &p;
    return nullptr;
}

// A name longer than a path name binds nothing; a full list keeps the names
// it has.
void KeepPathName(ActionContext& ctx, std::string_view name, int node) {
    if (!ctx.path_names || name.empty() || name.size() > kPathNameMax) return;
    for (PathName& p : *ctx.path_names)
        if (p.name == name) {
            p.node = node;
            return;
        }
    if (int(ctx.path_names->size()) < kPathNames)
        ctx.path_names->push_back({std::string(name), node});
}

int RegisterOperand(ActionContext& ctx, std::string_view operand, std::string& out, int mode,
                    int arc1, int arc2) {
    bool invert = false;
    if (operand[0] == '!') invert = true, operand.remove_prefix(1);
    const Registers* registers = ctx.registers;
    if (!operand.empty() && operand[0] == '-') {
        if (!ctx.caller) return -1;
        registers = ctx.caller;
        operand.remove_prefix(1);
    }
    if (operand.empty()) return 0;
    if (operand[0] == '#') {
        const TextRegister* t = registers->FindText(operand.substr(0, operand.find('.')));
        if (!t) return -1;
        out = t->value;
        return 1;
    }
    const NodeReference ref = ParseReference(operand);
    Resolution at;
    if (mode == kEvalArc && (operand[0] == '*' || operand[0] == '@')) {
        at = ResolvePath(ctx, ref, operand[0] == '*' ? arc1 : arc2);
    } else if (operand[0] == '*') {
        at = ResolvePath(ctx, ref, ctx.current_node);
    } else {
        at = Resolve(ctx, ref, registers);
        if (at.status == Resolved::kNoRegister && registers == ctx.registers)
            if (const PathName* p = FindPathName(ctx, ref.name))
                at = ResolvePath(ctx, ref, p->node);
    }
    if (at.status == Resolved::kNode && !ref.path.empty()) KeepPathName(ctx, ref.bind, at.node);
    if (!ref.has_feature || ref.feature.empty()) {
        const bool exists = at.status == Resolved::kNode;
        return exists != invert ? 1 : 0;
    }
    if (at.status != Resolved::kNode) return -1;
    return node_feature_get(*ctx.area, ctx.tree->Node(at.node).data, ref.feature, out);
}

// The feature an operand reads, for the conventions that depend on it.
std::string_view FeatureOf(std::string_view operand) {
    const std::size_t dot = operand.rfind('.');
    return dot == std::string_view::npos ? std::string_view("sw") : operand.substr(dot + 1);
}

int Evaluate(ActionContext& ctx, std::string_view text, std::string& out, int mode, int arc1,
             int arc2) {
    if (IsList(text)) return operand_list_eval(ctx, text, out, mode, arc1, arc2);
    if (text.find('^') != std::string_view::npos)
        return operand_chain_eval(ctx, text, out, mode, arc1, arc2);
    return operand_eval(ctx, text, out, mode, arc1, arc2);
}

enum class TermResult { kHolds, kFails, kUnknownOperator };

TermResult Term(ActionContext& ctx, std::string_view term, int mode, int arc1, int arc2) {
    // The operator: the first run of '<', '=', '>' outside quotes, with a '!'
    // just before it.
    std::size_t op = std::string_view::npos;
    bool quoted = false;
    for (std::size_t i = 0; i < term.size() && op == std::string_view::npos; ++i) {
        if (term[i] == '"') quoted = !quoted;
        if (!quoted && (term[i] == '<' || term[i] == '=' || term[i] == '>')) op = i;
    }
    std::string left;
    if (op == std::string_view::npos) {
        const int r = Evaluate(ctx, term, left, mode, arc1, arc2);
        return r == 1 || r == 2 ? TermResult::kHolds : TermResult::kFails;
    }
    std::size_t op_begin = op;
    if (op > 0 && term[op - 1] == '!') op_begin = op - 1;
    std::size_t op_end = op;
    while (op_end < term.size() &&
           (term[op_end] == '<' || term[op_end] == '=' || term[op_end] == '>'))
        ++op_end;
    const std::string_view oper = term.substr(op_begin, op_end - op_begin);
    const std::string_view left_text = term.substr(0, op_begin);
    std::string_view right_text = term.substr(op_end);
    const bool left_is_list = IsList(left_text) || left_text.find('^') != std::string_view::npos;
    const int left_result = Evaluate(ctx, left_text, left, mode, arc1, arc2);
    const std::string_view feature = FeatureOf(left_text);

    std::string right;
    if (!right_text.empty() && right_text[0] == '"') {
        QuotedLiteral(right_text, right);
        if (mode == kEvalWordCondition && feature.size() == 1 && right.size() == 1) {
            if (const int mask = OneLetterMask(feature, right[0]); mask != 0)
                right = std::string(1, char(mask));
        }
    } else if (!right_text.empty() && right_text[0] == '(') {
        right = std::string(right_text);
    } else if (right_text == "0" && left_is_list) {
        right.clear();
        const bool empty = left.empty();
        if (oper == "=") return empty ? TermResult::kHolds : TermResult::kFails;
        if (oper == "!=") return empty ? TermResult::kFails : TermResult::kHolds;
    } else {
        Evaluate(ctx, right_text, right, mode, arc1, arc2);
    }

    if ((feature == "number" || feature == "gender") && AgreementUnspecified(left, right))
        return TermResult::kHolds;
    auto equal = [&] {
        if (left_result == 2)
            return !left.empty() && !right.empty() &&
                   (static_cast<unsigned char>(left[0]) & static_cast<unsigned char>(right[0]));
        if (!left.empty()) return WildcardMatches(left, right);
        return feature == "sw" && right.empty();
    };
    auto holds = [](bool b) { return b ? TermResult::kHolds : TermResult::kFails; };
    if (oper == "=") return holds(equal());
    if (oper == "!=") return holds(!equal());
    if (oper == "<") return holds(!left.empty() && list_contains(left, right) == 1);
    if (oper == ">") return holds(!left.empty() && list_contains(right, left) == 1);
    if (oper == "!<") return holds(left.empty() || list_contains(left, right) != 1);
    if (oper == "!>") return holds(left.empty() || list_contains(right, left) != 1);
    return TermResult::kUnknownOperator;
}

}  // namespace

int OneLetterMask(std::string_view feature, char letter) {
    static constexpr struct {
        char feature;
        const char* letters;
    } kLetters[] = {{'t', "natiem"}, {'b', "natiem"}, {'c', "natiem"}, {'s', "twisp"},
                    {'n', "ntgv"},   {'a', "kitc"},   {'m', "em"}};
    if (feature.size() != 1) return 0;
    for (const auto& f : kLetters) {
        if (f.feature != feature[0]) continue;
        const std::string_view letters = f.letters;
        const std::size_t i = letters.find(letter);
        return i == std::string_view::npos ? 0 : 1 << i;
    }
    return 0;
}

bool lvar_membership(ActionContext& ctx, std::string_view text) {
    const std::size_t semi = SplitTopLevel(text, ';')[0].size();
    if (semi >= text.size()) return false;
    auto value = [&](std::string_view side, bool alternatives, std::string& out) {
        if (QuotedLiteral(side, out)) {
            if (out.empty()) return -1;
            if (alternatives) std::replace(out.begin(), out.end(), '+', '|');
            return 1;
        }
        const int saved = ctx.item_position;
        const int r = operand_eval(ctx, side, out, kEvalWordCondition);
        ctx.item_position = saved;
        // A known setting gives 0 with its value.
        if (r < 0 || (r == 0 && (side.empty() || side[0] != '$'))) return 0;
        std::string unquoted;
        if (QuotedLiteral(out, unquoted)) out = unquoted;
        return 1;
    };
    std::string x, y;
    const int rx = value(text.substr(0, semi), false, x);
    const int ry = value(text.substr(semi + 1), true, y);
    if (rx < 0 || ry < 0) return false;
    if (rx == 0 || ry == 0) return true;
    for (std::string_view alternative : SplitTopLevel(y, '|'))
        if (WildcardMatches(x, alternative)) return true;
    return false;
}

int operand_eval(ActionContext& ctx, std::string_view operand, std::string& out, int mode, int arc1,
                 int arc2) {
    out.clear();
    if (operand.empty()) return 0;
    if (operand[0] == '$') {
        return custom_env_get(std::string(operand.substr(1)).c_str(), out) == 1 ? 0 : -1;
    }
    if (mode == kEvalWordCondition) {
        if (operand[0] == '*') return StarWord(ctx, operand, ctx.item_position, mode, out);
        const std::size_t dot = operand.find('.');
        if (!ctx.variables || !ctx.scope || dot == std::string_view::npos) return -1;
        const int value = ctx.variables->NumericValue(operand.substr(0, dot), *ctx.scope);
        if (value < 0) return -1;
        ctx.item_position = value;
        return StarWord(ctx, "*" + std::string(operand.substr(dot)), ctx.item_position, mode, out);
    }
    if (mode == kEvalReplay && operand[0] == '*' && (operand.size() == 1 || operand[1] != '_'))
        return StarWord(ctx, operand, ctx.position, mode, out);
    return RegisterOperand(ctx, operand, out, mode, arc1, arc2);
}

int operand_list_eval(ActionContext& ctx, std::string_view text, std::string& out, int mode,
                      int arc1, int arc2) {
    out.clear();
    int result = 0;
    for (std::string_view part : ListParts(text)) {
        std::string value;
        const int r = part.find('^') != std::string_view::npos
                          ? operand_chain_eval(ctx, part, value, mode, arc1, arc2)
                          : operand_eval(ctx, part, value, mode, arc1, arc2);
        if (r < 0) return r;
        if (value == "d") return out = "d", 1;
        std::string merged;
        list_union(out, value, merged);
        out = std::move(merged);
        result = 1;
    }
    return result;
}

int operand_chain_eval(ActionContext& ctx, std::string_view text, std::string& out, int mode,
                       int arc1, int arc2) {
    out.clear();
    const std::vector<std::string_view> parts = SplitTopLevel(text, '^');
    int result = operand_eval(ctx, parts[0], out, mode, arc1, arc2);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::string value;
        const int r = operand_eval(ctx, parts[i], value, mode, arc1, arc2);
        if (r < 0) return r;
        if (Unspecified(value)) continue;
        if (Unspecified(out) || out.empty()) {
            out = value;
        } else {
            std::string narrowed;
            list_intersection(out, value, narrowed);
            out = std::move(narrowed);
        }
        result = 1;
    }
    return result;
}

int cond_text_eval(ActionContext& ctx, std::string_view text, int mode, int arc1, int arc2) {
    int result = 1;
    for (std::string_view term : SplitTopLevel(text, '&')) {
        switch (Term(ctx, term, mode, arc1, arc2)) {
            case TermResult::kHolds:
                break;
            case TermResult::kFails:
                return 0;
            case TermResult::kUnknownOperator:
                result = -1;
                break;
        }
    }
    return result;
}

}  // namespace je
