// Compiled conditions of generation texts: terms joined by postfix
// operators, with registers and set values.
#include <algorithm>
#include <charconv>

#include "je-engine/base/wildcard.h"
#include "je-engine/generation/grammar/generation_run.h"

namespace je {

namespace {

// Evaluates condition text straight from its characters: cond_run walks the text, lets terms
// overwrite the top of a small truth stack, and applies the operators that follow '@'. Terms go
// through cond_term, which handles registers holding a nested condition, and otherwise
// cond_compare, which fetches operands as paths, features, properties or set expressions.
// Evaluation has side effects: a term can set registers, anchors and word features, so the order
// of terms matters, and a jump over a term skips its effects too. Property writes end in
// prop_update_guarded, which releases storage when the property area is full.
constexpr int kConditionDepthMax = 32;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// The whole text must be one number: "12a", an empty text and a value too large for long are all
// refused, and the comparison that asked then fails.
bool ParseNumber(const std::string& text, long& value) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    return r.ec == std::errc() && r.ptr == end && !text.empty();
}

// The end of a term: the next '@' outside braces, parentheses and quotes.
std::size_t TermEnd(std::string_view text, std::size_t from) {
    return copy_until_stop(text, from, '@');
}

struct SplitTerm {
    std::string_view left, right;
    char op = '\0';
};

// Splits at the first colon outside quotes and brackets; the single character after it is the
// operator. For example pos:="n" gives left pos, operator '=' and right "n" with its quotes.
// Without a colon, or with one at the very end, op stays '\0' and the term counts as a plain test.
SplitTerm split_term(std::string_view term) {
    SplitTerm s;
    const std::size_t colon = copy_until_stop(term, 0, ':');
    s.left = term.substr(0, colon);
    if (colon + 1 < term.size()) {
        s.op = term[colon + 1];
        s.right = term.substr(colon + 2);
    }
    return s;
}

std::string unwrap_parens(std::string_view text) {
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')')
        return std::string(text.substr(1, text.size() - 2));
    return std::string(text);
}

}  // namespace

bool GenerationRun::cond_eval(std::string_view condition, int child) {
    return cond_run(condition, child, 0);
}

// Points the run at a word that is not reached through a node, evaluates, then puts both members
// back, so a caller in the middle of a node keeps its place. The child of -1 makes paths start
// from that current position.
bool GenerationRun::cond_eval_word(std::string_view condition, int word) {
    const int node = st_.node, saved = currentWord_;
    st_.node = -1;
    currentWord_ = word;
    const bool truth = cond_run(condition, -1, 0);
    st_.node = node;
    currentWord_ = saved;
    return truth;
}

// Postfix evaluation over a stack that starts with one false slot. A@'B@& runs as: A fills the
// slot, @' pushes a second one, B fills that, and @& folds the two into the first. Malformed
// operators make the whole condition false at once instead of raising an error.
bool GenerationRun::cond_run(std::string_view text, int child, int depth) {
    if (text.empty()) return true;
    // Conditions nest through registers and through the conditions of arcs
    // in their paths; a grammar's text decides how deep, so bound it.
    if (depth > kConditionDepthMax || nesting_ > kConditionDepthMax) return false;
    // The depth argument restarts at 0 whenever an arc's condition comes in through cond_eval, so
    // nesting_ is what counts the levels across such calls. The destructor lowers it again on the
    // early returns below as well.
    struct Nesting {
        int& level;
        explicit Nesting(int& l) : level(l) { ++level; }
        ~Nesting() { --level; }
    } nesting(nesting_);
    std::vector<bool> stack{false};
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] != '@') {
            const std::size_t end = TermEnd(text, pos);
            // A term replaces the top of the stack and does not push. Two terms with no @' between
            // them therefore leave just the second one's truth.
            stack.back() = cond_term(text.substr(pos, end - pos), child, depth);
            pos = end;
            continue;
        }
        const std::size_t p = pos + 1;
        if (p >= text.size()) break;
        switch (text[p]) {
            case '\'':
                stack.push_back(false);
                pos = p + 1;
                break;
            case '!':
                stack.back() = !stack.back();
                pos = p + 1;
                break;
            case '&':
            case '|': {
                // Both operators need two slots. The upper one is popped and its truth merged into
                // the one below, so the stack shrinks by one.
                if (stack.size() < 2) return false;
                const bool top = stack.back();
                stack.pop_back();
                stack.back() = text[p] == '&' ? stack.back() && top : stack.back() || top;
                pos = p + 1;
                break;
            }
            case '?':
            case ':': {
                // When the condition so far holds, '?' just steps over itself and its two offset
                // letters and goes on with the next part; otherwise it jumps, as ':' does without
                // asking.
                if (text[p] == '?' && stack.back()) {
                    pos = p + 3;
                    break;
                }
                // Offsets come from the text: a jump must stay inside it and go forward.
                if (p + 1 >= text.size()) return false;
                const int d1 = text[p + 1] - 'A';
                if (d1 < 0 || p + std::size_t(d1) + 2 >= text.size()) return false;
                const int d2 = text[p + std::size_t(d1) + 2] - 'A';
                if (d2 < 0) return false;
                const std::size_t target = p + std::size_t(d1) + 16 * std::size_t(d2) + 1;
                // Requiring a target beyond p is what guarantees that the loop ends. A target
                // equal to the text's size is allowed and finishes with the current top as the
                // answer.
                if (target <= p || target > text.size()) return false;
                pos = target;
                break;
            }
            case '=': {
                std::size_t length = 0;
                const std::string_view rest = text.substr(p + 1);
                if (rest.empty() || rest[0] != '#') return false;
                // Stores the current top in the register and leaves the stack as it was, so the
                // same truth can be used further on.
                if (!RegisterSet(rest.substr(1), length, stack.back())) {
                    pos = p + 1;
                    break;
                }
                // Here p is at '=', p + 1 at '#' and the register starts at p + 2. For @=#a3: the
                // length is 2, which puts pos on the colon, and the next line steps over it.
                pos = p + 2 + length;
                if (pos < text.size() && text[pos] == ':') ++pos;
                break;
            }
            default:
                pos = p + 1;
        }
    }
    return stack.back();
}

// Reads a register at the start of `reg` and reports how many characters its name took, which
// callers need to find what follows. A false return means that no register name starts here, not
// that the register is off.
bool GenerationRun::RegisterValue(std::string_view reg, std::size_t& length, bool& value) {
    if (reg.empty()) return false;
    const char c = reg[0];
    if (IsUpper(c)) {
        length = 1;
        value = (capitals_ >> (c - 'A')) & 1U;
        return true;
    }
    if (IsLower(c)) {
        // A digit after the letter picks the bank: c3 is bit 2 of bank 3, while a plain c is bit 2
        // of bank 0.
        const int bank = reg.size() > 1 && IsDigit(reg[1]) ? reg[1] - '0' : 0;
        length = reg.size() > 1 && IsDigit(reg[1]) ? 2 : 1;
        value = (st_.lettered[std::size_t(bank)] >> (c - 'a')) & 1U;
        return true;
    }
    if (c == '$') {
        std::size_t end = 1;
        while (end < reg.size() && (IsLower(reg[end]) || IsUpper(reg[end]) || IsDigit(reg[end])))
            ++end;
        length = end;
        value = named_reg_get(reg.substr(1, end - 1)) != 0;
        return true;
    }
    if (IsDigit(c)) {
        std::size_t end = 0;
        int number = 0;
        // Stopping after six digits keeps the number well inside an int.
        while (end < reg.size() && IsDigit(reg[end]) && end < 6)
            number = number * 10 + (reg[end++] - '0');
        length = end;
        if (number >= 32) {
            Verbose("*** Register number " + std::to_string(number) + " invalid\n");
            // Numbers wrap into the 32 bits available, so 40 is reported and then read as register
            // 8.
            number %= 32;
        }
        value = (st_.numbered >> number) & 1U;
        return true;
    }
    return false;
}

bool GenerationRun::RegisterSet(std::string_view reg, std::size_t& length, bool value) {
    if (reg.empty()) return false;
    const char c = reg[0];
    if (c == '_' || c == '~') {
        Always("Bad condition\n");
        length = 1;
        return false;
    }
    bool old = false;
    // Used for checking the name and measuring it; the old value is not needed.
    if (!RegisterValue(reg, length, old)) return false;
    auto assign = [&](std::uint32_t& bits, int bit) {
        bits = value ? (bits | (1U << bit)) : (bits & ~(1U << bit));
    };
    if (IsUpper(c)) {
        assign(capitals_, c - 'A');
    } else if (IsLower(c)) {
        const int bank = length == 2 ? reg[1] - '0' : 0;
        assign(st_.lettered[std::size_t(bank)], c - 'a');
    } else if (c == '$') {
        named_reg_set(reg.substr(1, length - 1), value ? 1 : 0);
    } else {
        int number = 0;
        for (std::size_t i = 0; i < length; ++i) number = number * 10 + (reg[i] - '0');
        // The same wrap as in RegisterValue, so that a write to 40 and a later read of 40 meet at
        // bit 8.
        assign(st_.numbered, number % 32);
    }
    return true;
}

// A name that was never set reads as 0, so texts can test a named register before anything has
// written it.
int GenerationRun::named_reg_get(std::string_view name) const {
    const auto it = named_.find(name);
    return it == named_.end() ? 0 : it->second;
}

void GenerationRun::named_reg_set(std::string_view name, int value) {
    const auto it = named_.find(name);
    if (it != named_.end()) {
        it->second = value;
        return;
    }
    // Names share a fixed budget, each costing its length plus one. A new name that no longer fits
    // is dropped silently and goes on reading as 0; changing a name already stored costs nothing.
    if (namedBytes_ + name.size() + 1 > kNamedRegisterArea) return;
    namedBytes_ += name.size() + 1;
    named_.emplace(std::string(name), value);
}

// Besides plain comparisons, handles the form #a(...): the nested condition is evaluated, its
// truth stored in register a and also returned as the term's own truth. A register without a
// parenthesis falls through to cond_compare, which just reads it.
bool GenerationRun::cond_term(std::string_view term, int child, int depth) {
    if (term.size() > kConditionTermMax) return false;
    const bool negate = term.starts_with("!#");
    const std::string_view body = term.substr(negate ? 1 : 0);
    if (body.size() > 1 && body[0] == '#') {
        const std::string_view reg = body.substr(1);
        std::size_t length = 0;
        bool value = false;
        if (reg[0] == '_' || reg[0] == '~') {
            // These two names act as constants: #~(...) is true and #_(...) false, with a leading
            // '!' turning either round. The text in the parentheses is not evaluated, so its side
            // effects do not happen.
            if (reg.size() > 1 && reg[1] == '(') return (reg[0] == '~') != negate;
        } else if (RegisterValue(reg, length, value) && length < reg.size() && reg[length] == '(') {
            // The scan starts on the opening parenthesis, so it returns the matching close and not
            // one nested inside.
            const std::size_t close = copy_until_stop(reg, length, ')');
            const bool truth =
                cond_run(reg.substr(length + 1, close - length - 1), child, depth + 1);
            // The register keeps the truth before negation: !#a(x) with x true sets a to true, yet
            // the term itself is false.
            RegisterSet(reg, length, truth);
            return truth != negate;
        }
    }
    return cond_compare(term, child) == 1;
}

// Gives 1 for true and -1 for false. What an operator means depends on the operands: '<' and '!'
// compare size for numbers but inclusion for sets, while '=' and '>' stand for equal and not equal
// throughout.
int GenerationRun::cond_compare(std::string_view term, int child) {
    const SplitTerm s = split_term(term);
    if (s.op == '\0') {
        const bool negate = s.left.starts_with("!#");
        if (s.left.starts_with("#") || negate) {
            std::size_t length = 0;
            bool value = false;
            // An invalid register name makes the term false even with a leading '!'.
            if (!RegisterValue(s.left.substr(negate ? 2 : 1), length, value)) return -1;
            return value != negate ? 1 : -1;
        }
        const PathResult r = gpath_get(s.left, child);
        if (r.kind == PathResult::kNode) return 1;
        if (r.kind == PathResult::kTest) return r.value == 1 ? 1 : -1;
        // A text feature that exists counts as true. A numeric one, which comes back as 2, does
        // not, so it needs an operator to be of use here.
        if (r.kind == PathResult::kFeature) return r.value == 1 ? 1 : -1;
        return -1;
    }
    if (s.op == '`' || s.op == '-') {
        // These operators assign instead of comparing: '`' overwrites and '-' only fills in a
        // missing value. The term is true whatever gen_setf returns, so it does not stop the
        // conditions joined to it.
        gen_setf(s.left, s.right, s.op == '`' ? 0 : 1);
        return 1;
    }
    if (s.op != '=' && s.op != '>' && s.op != '<' && s.op != '!') {
        Always("\aop undefined = " + std::string(term) + "\n");
        return -1;
    }
    const OperandValue left = eval_term_operand(s.left, child);
    // A missing left side satisfies the two negative operators and fails the two positive ones. A
    // missing right side, below, fails all four.
    if (left.kind == -1) return s.op == '>' || s.op == '!' ? 1 : -1;
    OperandValue right = eval_term_operand(s.right, child);
    if (right.kind == -1) return -1;
    long l = 0, r = 0;
    // One numeric side is enough to force a numeric comparison, and the other must then parse in
    // full. With swnum at 2, swnum:<"3" compares 2 < 3 and is true.
    if (left.kind == 2 || right.kind == 2) {
        if (!ParseNumber(left.text, l) || !ParseNumber(right.text, r)) return -1;
        const bool truth = s.op == '='   ? l == r
                           : s.op == '>' ? l != r
                           : s.op == '<' ? l < r
                                         : l >= r;
        return truth ? 1 : -1;
    }
    // "0" on the right of a set expression asks whether the set is empty, so it must be caught
    // before the pattern match, which would compare the set's text with the character 0.
    if (left.set && right.text == "0" && (s.op == '=' || s.op == '>')) {
        const bool empty = gsetmem(left.text).empty();
        return (s.op == '=' ? empty : !empty) ? 1 : -1;
    }
    if (s.op == '=' || s.op == '>') {
        const bool match = WildcardMatches(left.text, right.text);
        return (s.op == '=' ? match : !match) ? 1 : -1;
    }
    std::string rightSet = right.text;
    if (!(rightSet.starts_with("(") && rightSet.ends_with(")")) && !ParseNumber(rightSet, r)) {
        // A value of several words becomes a set: a b turns into (a;b). A number or a text already
        // in parentheses is left as it is.
        std::replace(rightSet.begin(), rightSet.end(), ' ', ';');
        rightSet = "(" + rightSet + ")";
    }
    const bool included = set_includes(gsetmem(left.text), gsetmem(rightSet));
    return (s.op == '<' ? included : !included) ? 1 : -1;
}

// Turns one side of a comparison into text plus a kind: 1 for text, 2 for a number, -1 for no
// value. The tests run from the most specific spelling to the general path lookup, so their order
// decides how an operand is read.
OperandValue GenerationRun::eval_term_operand(std::string_view operand, int child) {
    OperandValue v;
    if (operand.starts_with("\"")) {
        const std::size_t close = operand.find('"', 1);
        v.kind = 1;
        v.text = std::string(
            operand.substr(1, close == std::string_view::npos ? operand.npos : close - 1));
        if (v.text.size() > kConditionTermMax) v.text.resize(kConditionTermMax);
        return v;
    }
    // (~) and (-) look like sets but are starting points of paths, so they are left for gpath_get.
    if (operand.starts_with("(") && !operand.starts_with("(~)") && !operand.starts_with("(-)")) {
        v.kind = 1;
        v.set = true;
        v.text = std::string(operand);
        return v;
    }
    if (operand.size() > 1 && operand[0] == '$') {
        const std::string name(operand.substr(1));
        // The case of the first letter picks the source: capitals look in the custom settings,
        // anything else in the current properties.
        if (IsUpper(operand[1])) {
            const auto it = settings_.custom.find(name);
            if (it == settings_.custom.end()) return v;
            v.kind = 1, v.text = it->second;
            return v;
        }
        if (prop_get_current(area_, name.c_str(), v.text) != 0) return v;
        v.kind = 1;
        return v;
    }
    if (copy_until_stop(operand, 0, '^') < operand.size() ||
        copy_until_stop(operand, 0, '+') < operand.size()) {
        bool ok = true;
        v.text = set_expr_sum(operand, ok);
        v.kind = ok ? 1 : -1;
        v.set = true;
        return v;
    }
    const PathResult r = gpath_get(operand, child);
    if (r.kind == PathResult::kFeature && r.value != 0) {
        v.kind = r.value;
        v.text = r.text;
    } else if (r.kind == PathResult::kTest) {
        v.kind = 2;
        v.text = std::to_string(r.value);
    } else if (r.kind == PathResult::kNode && r.ref.node >= 0) {
        v.kind = 2;
        // A node is compared by its number, so two paths can be tested for reaching the same node.
        v.text = std::to_string(r.ref.node);
    }
    return v;
}

// Splits at each ';', so (a;b) gives a and b, () gives nothing, and a trailing ';' gives an empty
// last element. Long elements are cut to kSetElementMax and at most kSetSlots - 1 elements are
// returned. Text without parentheses is split in the same way.
std::vector<std::string> GenerationRun::gsetmem(std::string_view text) const {
    std::vector<std::string> slots;
    const bool wrapped = text.starts_with("(");
    if (wrapped && !text.ends_with(")"))
        Verbose("Right parenthesis not found. " + std::string(text) + "\n");
    const std::string inner =
        wrapped ? unwrap_parens(text.ends_with(")") ? text : std::string(text) + ")")
                : std::string(text);
    if (inner.empty()) return slots;
    std::size_t read = 0;
    for (std::size_t from = 0; from <= inner.size() && read < std::size_t(kSetSlots); ++read) {
        std::size_t at = inner.find(';', from);
        if (at == std::string::npos) at = inner.size();
        slots.push_back(inner.substr(from, std::min(at - from, kSetElementMax)));
        from = at + 1;
    }
    if (slots.size() >= std::size_t(kSetSlots - 1)) {
        Verbose("<gsetmem> Number of element is more than mtblno(=50). " + std::string(text) +
                "\n");
        slots.resize(std::size_t(kSetSlots - 1));
    }
    return slots;
}

// Each left element must match at least one right element, with the right ones taken as patterns.
// An empty left set is not included in anything, so the '!' test on it is true.
bool GenerationRun::set_includes(const std::vector<std::string>& left,
                                 const std::vector<std::string>& right) const {
    if (left.empty()) return false;
    for (const std::string& l : left)
        if (std::none_of(right.begin(), right.end(),
                         [&](const std::string& r) { return WildcardMatches(l, r); }))
            return false;
    return true;
}

// Intersects the terms joined by '^', comparing elements exactly and without wildcards:
// (a;b;c)^(b;c;e) gives (b;c). The result follows the order of the later term. A term that is no
// text feature clears ok and gives up the whole expression.
std::string GenerationRun::set_expr_product(std::string_view text, bool& ok) {
    std::string running;
    bool first = true;
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t at = copy_until_stop(text, from, '^');
        const std::string_view term = text.substr(from, at - from);
        from = at + 1;
        std::string value;
        if (term.starts_with("(") || term == "d") {
            value = std::string(term);
        } else {
            const PathResult r = gpath_get(term);
            if (r.kind != PathResult::kFeature || r.value != 1) {
                ok = false;
                return "";
            }
            value = r.text;
        }
        if (value == "(d)") value = "d";
        if (first) {
            running = value, first = false;
        } else if (running == "d") {
            // d is the neutral term of a product: d^(a;b) is (a;b), whichever side it stands on.
            running = value;
        } else if (value != "d") {
            const std::vector<std::string> have = gsetmem(running);
            std::string kept;
            for (const std::string& e : gsetmem(value))
                if (std::find(have.begin(), have.end(), e) != have.end())
                    kept += (kept.empty() ? "" : ";") + e;
            running = "(" + kept + ")";
        }
    }
    return running;
}

// Unites the products joined by '+', which makes '^' bind tighter, and drops duplicates:
// (a;b)+(b;c) gives (a;b;c). The caller must pass ok as true, since it is only ever cleared here.
std::string GenerationRun::set_expr_sum(std::string_view text, bool& ok) {
    std::vector<std::string> sum;
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t at = copy_until_stop(text, from, '+');
        const std::string value = set_expr_product(text.substr(from, at - from), ok);
        from = at + 1;
        if (!ok) return "";
        // In a sum d swallows everything, so the remaining terms are not evaluated.
        if (value == "d") return "d";
        for (const std::string& e : gsetmem(value))
            if (std::find(sum.begin(), sum.end(), e) == sum.end()) sum.push_back(e);
    }
    std::string out = "(";
    for (std::size_t i = 0; i < sum.size(); ++i) out += (i ? ";" : "") + sum[i];
    return out + ")";
}

// Retries an update that failed for lack of room, running one release callback before each new
// try. The last status is returned after any message for it.
int GenerationRun::prop_update_guarded(std::int16_t* cell, const std::string& name,
                                       const std::string& value, int mode) {
    static constexpr const char* kReleased[] = {
        "! Properties of ilist removed !\n", "! Properties of lnodeftr removed !\n",
        "! Properties of swlist removed !\n", "! Properties of pnodeftr removed !\n"};
    int status = prop_update(area_, cell, name.c_str(), value.c_str(), mode);
    while ((status == 4 || status == 5) && releaseStage_ < 4) {
        // The stage is a member and moves on before the callback runs, so a later overflow
        // continues with the next callback and does not repeat this one. A stage with no callback
        // still counts as used.
        const int stage = releaseStage_++;
        if (settings_.release[std::size_t(stage)]) settings_.release[std::size_t(stage)]();
        Verbose(kReleased[stage]);
        status = prop_update(area_, cell, name.c_str(), value.c_str(), mode);
    }
    static constexpr std::pair<int, const char*> kMessages[] = {
        {3, "Property Value Overflow!\n"},         {4, "Property Area (Cell) Overflow!\n"},
        {5, "Property Area (Buffer) Overflow!\n"}, {-1, "Property Abnormal Format!\n"},
        {-2, "Property Abnormal Name!\n"},         {-3, "Property Abnormal Value!\n"}};
    for (const auto& [code, message] : kMessages)
        if (status == code) Verbose(message);
    return status;
}

}  // namespace je
