/*
 * Evaluates condition texts against the nodes and word data of a TransferState. tcond_or cuts a
 * text into alternatives for trcond, which cuts each into terms; a group term goes through torcond
 * back to tcond_or, so nesting is plain recursion. Any other term is split into left, operator and
 * right, its left value is read from the tree's snapshot, and CompareTerm picks the comparison by
 * the type of that value. Undetermined (-1) travels upwards until a group turns it into a definite
 * answer. The string views handed around point into the caller's text, which must outlive them.
 */
#include "je-engine/transfer/condition_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "je-engine/base/wildcard.h"
#include "je-engine/rules/target_word_record.h"
#include "je-engine/structure/rule_values.h"
#include "je-engine/transfer/node_features.h"
#include "je-engine/transfer/transfer_state.h"

namespace je {

namespace {

bool AtTermEnd(std::string_view text, std::size_t pos) {
    return pos >= text.size() || text[pos] == '&';
}

// wildcard_match reports a match as 0, hence the test against zero. The copies supply the
// terminating null that a string_view does not guarantee.
bool Matches(std::string_view text, std::string_view pattern) {
    return wildcard_match(std::string(text).c_str(), std::string(pattern).c_str()) == 0;
}

bool IsList(std::string_view v) { return !v.empty() && v[0] == '('; }

std::string ListForm(std::string_view v) {
    std::string s(v);
    if (!IsList(s)) tlistfmt(s);
    return s;
}

std::string LiteralText(std::string_view text) { return condition_literal(text); }

// Leading digits of a text, after an optional '('.
int LeadingNumber(std::string_view text) {
    std::size_t i = !text.empty() && text[0] == '(' ? 1 : 0;
    // Capping after each digit keeps the next multiplication within int however long the digit run
    // is. "(12;3)" gives 12, and a text without leading digits gives 0.
    int n = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        n = n * 10 + (text[i] - '0'), n = n > 100000 ? 100000 : n;
    return n;
}

int ByteOf(long v) { return int(static_cast<unsigned long>(v) & 0xFF); }

// A quoted literal stays one pattern even if it contains ';' or starts with '(', while anything
// else is cut by tsetmem and so holds at most tableSize - 1 patterns.
std::vector<std::string> Patterns(std::string_view right, std::size_t tableSize) {
    std::vector<std::string> out;
    if (!right.empty() && right[0] == '"')
        out.push_back(LiteralText(right));
    else
        tsetmem(right, out, tableSize);
    return out;
}

// One comparison term "left op right" with the left value already read.
int CompareTerm(TransferState& state, std::string_view leftRef, int type, std::string left,
                bool composite, std::string_view op, std::string_view right) {
    const TreeTables& t = state.tree.snap;
    const bool literal = !right.empty() && right[0] == '"';
    const bool list = IsList(right);
    int error = 0;
    // A left side that cannot be read includes nothing, so "does not include" is still decided,
    // with an empty text as the left value. With other operators the type stays -1 and the term
    // ends undetermined.
    if (type == -1 && op == "!>") {
        type = kValueText;
        left.clear();
    }
    switch (type) {
        case kValueText: {
            std::string r;
            if (literal) {
                // Once the quotes are gone, a literal such as "(a;b)" starts with '(' and is
                // therefore treated as a list by tcond_text_compare.
                r = LiteralText(right);
            } else if (list) {
                r = std::string(right);
            } else {
                const int rt = feature_ref_get(state, right, r, t);
                if (rt == -1) {
                    // An unreadable right side leaves the term undetermined except for "!<", which
                    // goes on with an empty right side.
                    if (op != "!<") return -1;
                    r.clear();
                } else if (rt == 0) {
                    r.clear();
                } else if (IsNumberValue(r)) {
                    // Number values are rewritten as decimal digits here, since the comparison
                    // below works on text.
                    r = std::to_string(NumberOf(r));
                }
            }
            // The value "d" on either side agrees with everything: the term holds whatever the
            // operator is, so even "!=" gives 1. This must come before the ordinary comparison,
            // which would see two different texts.
            if ((Matches(leftRef, "*.number") || Matches(leftRef, "*.gender")) &&
                (left == "d" || r == "d"))
                return 1;
            const int result = tcond_text_compare(composite, r, left, op, error);
            return error ? -1 : result;
        }
        case kValueNumber: {
            int rn = 0;
            if (literal) {
                // Literals are reduced to their low byte, the range number_compare works in: "300"
                // becomes 44. A literal without leading digits counts as 0.
                rn = ByteOf(std::strtol(LiteralText(right).c_str(), nullptr, 10));
            } else if (list) {
                return -1;
            } else {
                std::string r;
                // The right side must itself be a number, or a *.NUMtr text whose leading digits
                // are taken, so "(12;3)" counts as 12. Other kinds make the term undetermined
                // rather than false.
                const int rt = feature_ref_get(state, right, r, t);
                if (rt == kValueNumber)
                    rn = NumberOf(r);
                else if (rt == kValueText && Matches(right, "*.NUMtr"))
                    rn = ByteOf(LeadingNumber(r));
                else
                    return -1;
            }
            const int result = number_compare(op, NumberOf(left), rn, error);
            return error ? -1 : result;
        }
        case kValueHead: {
            const std::size_t dot = leftRef.find('.');
            std::string head;
            const int node = var_node(state.tree, leftRef.substr(0, dot));
            // The node named before the dot may carry "infhd", the count of leading words to skip
            // before endings are compared. Without that property nothing is skipped. The offset is
            // not used when both sides are head values, as resemble_check takes the two texts
            // whole.
            if (node_property_get(state, node, "infhd", head, t, false) <= 0) head = "0";
            const int offset = std::atoi(head.c_str());
            if (literal || list) return tswheadcompare(state, left, offset, right, op);
            std::string r;
            const int rt = feature_ref_get(state, right, r, t);
            if (rt == kValueHead) return resemble_check(left, r, op);
            if (rt == kValueText) return tswheadcompare(state, left, offset, r, op);
            return -1;
        }
        case kValueChar: {
            // Character values compare only with character values; any other right side makes the
            // term false, not undetermined. An empty value is compared as the null character.
            if (literal || list) return 0;
            std::string r;
            if (feature_ref_get(state, right, r, t) != kValueChar) return 0;
            const int result =
                char_compare(op, left.empty() ? '\0' : left[0], r.empty() ? '\0' : r[0]);
            return result < 0 ? -1 : result;
        }
        case kValueKyokigo:
            return kyokigo_check(state, right, op);
        case kValueSuwChar:
            if (!literal && !list) return 0;
            return suw_char_check(left, right, op);
        default:
            return -1;
    }
}

// Where the term starting at `from` ends: the next '&' outside parentheses
// and double quotes.
std::size_t TermEnd(std::string_view text, std::size_t from) {
    // Quotes are handled before parentheses, so neither '&' nor a parenthesis inside a literal has
    // an effect: a="x&(y"&b is cut only before b. A surplus ')' is ignored, which keeps depth from
    // going negative and hiding later '&' signs.
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '(') ++depth;
        if (c == ')' && depth > 0) --depth;
        if (c == '&' && depth == 0) return i;
    }
    return text.size();
}

}  // namespace

int tsetmem(std::string_view text, std::vector<std::string>& elements, std::size_t tableSize) {
    elements.clear();
    // One place of tableSize is never filled: a size of 30 keeps 29 elements. Further elements are
    // dropped silently, and a size of 0 or 1 keeps none.
    const std::size_t keep = tableSize > 0 ? tableSize - 1 : 0;
    if (text.empty()) return 0;
    auto add = [&](std::string_view e) {
        if (elements.size() >= keep) return;
        elements.emplace_back(e.substr(0, swllen - 1));
    };
    // Text that does not open with '(' is a single element, uncut even if it contains ';'. A lone
    // "(" is an element too, not an empty set.
    if (text[0] != '(' || text.size() == 1) {
        add(text);
        return int(elements.size());
    }
    std::size_t i = 1;
    while (i < text.size()) {
        std::size_t end = text.find_first_of(";)", i);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view e = text.substr(i, end - i);
        // An empty element ends the set, as the end of the table does.
        if (e.empty()) break;
        add(e);
        if (end >= text.size() || text[end] == ')') break;
        i = end + 1;
    }
    return int(elements.size());
}

// Looks at one position only: callers repeat the call while it returns Operand, which moves pos on
// by one character. Every operator found leaves pos just behind it, and op is empty for the other
// results.
ScanResult op_scan(std::string_view text, std::size_t& pos, std::string& op) {
    op.clear();
    // Reaching the end of the term means that no operator was met on the way, so a ')' just before
    // it marks a call such as f(x). In 1.sem>(hum) the scan has already stopped at '>' and never
    // gets to the closing parenthesis.
    if (pos >= text.size() || text[pos] == '&')
        return pos > 0 && text[pos - 1] == ')' ? ScanResult::FunctionCall : ScanResult::Error;
    const char c = text[pos];
    const char next = pos + 1 < text.size() ? text[pos + 1] : '\0';
    if (c == '<' || c == '=' || c == '>') {
        op.assign(1, c);
        ++pos;
        return ScanResult::Operator;
    }
    if (c == '!') {
        if (next == '<' || next == '=' || next == '>') {
            op = text.substr(pos, 2);
            pos += 2;
            return ScanResult::Operator;
        }
        // The existence marks count only at the very end of a term. Elsewhere '!' and '?' are
        // ordinary operand characters, so "!x" and "?x" scan on.
        if (next == '?' && AtTermEnd(text, pos + 2)) {
            op = "!?";
            pos += 2;
            return ScanResult::NotExists;
        }
        if (AtTermEnd(text, pos + 1)) {
            op = "!";
            pos += 1;
            return ScanResult::NotExists;
        }
    }
    if (c == '?' && AtTermEnd(text, pos + 1)) {
        op = "?";
        pos += 1;
        return ScanResult::Exists;
    }
    ++pos;
    return ScanResult::Operand;
}

// The text must not be empty, because its first character is skipped as the opening quote. Without
// a closing quote the literal runs to the end of the text; anything after a closing quote is
// ignored.
std::string condition_literal(std::string_view text) {
    std::size_t end = text.find('"', 1);
    if (end == std::string_view::npos) end = text.size();
    std::string out(text.substr(1, end - 1));
    if (out.size() > kLiteralMax) out.resize(kLiteralMax);
    return out;
}

std::vector<std::string_view> condition_alternatives(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        // Only '|' at depth zero separates, so "(a|b)&c|d" gives "(a|b)&c" and "d". An empty text
        // still gives one empty alternative, which trcond then finds undetermined.
        int depth = 0;
        std::size_t i = start;
        for (; i < text.size(); ++i) {
            if (text[i] == '(') ++depth;
            if (text[i] == ')' && depth > 0) --depth;
            if (text[i] == '|' && depth == 0) break;
        }
        out.push_back(text.substr(start, i - start));
        if (i >= text.size()) return out;
        start = i + 1;
    }
}

std::vector<std::string_view> condition_terms(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = TermEnd(text, start);
        out.push_back(text.substr(start, end - start));
        if (end >= text.size()) return out;
        start = end + 1;
    }
}

bool condition_is_group(std::string_view term) {
    return term.starts_with("(") || term.starts_with("!(");
}

// Expects a term for which condition_is_group holds. Counting depth finds the parenthesis that
// matches the first one, so "!((a)|b)" gives "(a)|b"; if it is missing, the rest of the term is
// the inside.
std::string_view condition_group_inner(std::string_view term, bool& negated) {
    negated = term.starts_with("!(");
    const std::size_t i = negated ? 1 : 0;
    int depth = 0;
    std::size_t close = i;
    for (; close < term.size(); ++close) {
        if (term[close] == '(') ++depth;
        if (term[close] == ')' && --depth == 0) break;
    }
    return term.substr(i + 1, (close < term.size() ? close : term.size()) - i - 1);
}

ConditionTerm condition_term_parts(std::string_view term) {
    ConditionTerm parts;
    std::size_t pos = 0;
    while ((parts.kind = op_scan(term, pos, parts.op)) == ScanResult::Operand) {
    }
    // After the scan pos lies behind the operator, so the left side is what precedes it. For
    // "1.sem!>(abs)" pos is 7 and op has two characters, giving left "1.sem" and right "(abs)".
    parts.left = term.substr(0, pos - parts.op.size());
    if (parts.kind == ScanResult::FunctionCall) parts.left = term;
    parts.right = term.substr(pos);
    return parts;
}

// A true alternative settles the result at once, even after an undetermined one. If none is true,
// a single undetermined alternative makes the whole -1 instead of 0.
int tcond_or(TransferState& state, std::string_view text) {
    bool undetermined = false;
    for (const std::string_view alternative : condition_alternatives(text)) {
        const int r = trcond(state, alternative);
        if (r == 1) return 1;
        if (r == -1) undetermined = true;
    }
    return undetermined ? -1 : 0;
}

int torcond(TransferState& state, std::string_view text, std::size_t& pos, bool& end) {
    end = false;
    const std::string_view at = text.substr(std::min(pos, text.size()));
    if (!condition_is_group(at)) return -1;
    bool negated = false;
    const std::string_view inner = condition_group_inner(at, negated);
    const int r = tcond_or(state, inner);
    // This subtraction is valid only because condition_group_inner returns a view into the same
    // text. For "(a)&b" the inside starts at 1 with length 1, so the closing parenthesis is at 2
    // and pos becomes 3.
    const std::size_t close = std::size_t(inner.data() - text.data()) + inner.size();
    pos = close < text.size() ? close + 1 : text.size();
    end = pos >= text.size();
    // A group never passes on "undetermined": inside a plain group it counts as false, inside a
    // negated one as not holding, which makes the group true.
    if (negated) return r != 1 ? 1 : 0;
    return r == 1 ? 1 : 0;
}

int trcond(TransferState& state, std::string_view text) {
    bool undetermined = false;
    const TreeTables& t = state.tree.snap;
    for (const std::string_view term : condition_terms(text)) {
        if (condition_is_group(term)) {
            std::size_t p = 0;
            bool groupEnd = false;
            // The term is known to be a group, so the result here is 0 or 1 and no undetermined
            // case has to be recorded.
            if (torcond(state, term, p, groupEnd) == 0) return 0;
            continue;
        }
        const ConditionTerm parts = condition_term_parts(term);
        const std::string_view left = parts.left;
        const bool composite = left.find_first_of("^+") != std::string_view::npos;
        std::string value;
        switch (parts.kind) {
            case ScanResult::Exists:
            case ScanResult::NotExists: {
                const int type = composite ? set_expr_eval(state, left, value, t)
                                           : feature_ref_get(state, left, value, t);
                // A reference that cannot be resolved counts as absent, so "!?" holds for an
                // unbound variable instead of being undetermined.
                if (parts.kind == ScanResult::Exists && type <= 0) return 0;
                if (parts.kind == ScanResult::NotExists && type > 0) return 0;
                break;
            }
            case ScanResult::FunctionCall: {
                int result = 0;
                // The service gets the whole term, and only a result of 1 lets it hold. With no
                // service set, a function term is false.
                if (state.services.userFunction) result = state.services.userFunction(term, value);
                if (result != 1) return 0;
                break;
            }
            case ScanResult::Operator: {
                if (parts.right.empty()) {
                    undetermined = true;
                    break;
                }
                const int type = composite ? set_expr_eval(state, left, value, t)
                                           : feature_ref_get(state, left, value, t);
                const int r =
                    CompareTerm(state, left, type, value, composite, parts.op, parts.right);
                // A false term ends the conjunction even if an earlier one was undetermined; an
                // undetermined term does not stop the loop, as a later one may still be false.
                if (r == 0) return 0;
                if (r < 0) undetermined = true;
                break;
            }
            default:
                undetermined = true;
                break;
        }
    }
    return undetermined ? -1 : 1;
}

int number_compare(std::string_view op, int left, int right, int& error) {
    error = 0;
    // Both sides are compared as bytes: 300 < 5 becomes 44 < 5 and is false.
    left &= 0xFF, right &= 0xFF;
    if (op == "<") return left < right;
    if (op == "=") return left == right;
    if (op == ">") return left > right;
    if (op == "!<") return left >= right;
    if (op == "!=") return left != right;
    if (op == "!>") return left <= right;
    error = 1;
    return -1;
}

int char_compare(std::string_view op, char left, char right) {
    if (op == "=") return left == right;
    if (op == "!=") return left != right;
    return -1;
}

// Every pattern of the right set must match at least one element of the left set. With sameSize
// the element counts must agree as well, which turns "includes" into "equals": {hum, anim} covers
// (hum), but 2 against 1 fails when sizes must match. Order plays no part.
int set_cover(std::string_view left, std::string_view right, int /*mode*/, bool sameSize) {
    std::vector<std::string> l, r;
    tsetmem(left, l, 30);
    tsetmem(right, r, 30);
    // An empty right set is stood for by an element of two quote characters, so it is covered only
    // by a left set with an element matching that.
    if (r.empty()) r.push_back("\"\"");
    if (sameSize && l.size() != r.size()) return 0;
    for (const auto& pattern : r) {
        bool found = false;
        for (const auto& e : l) found = found || Matches(e, pattern);
        if (!found) return 0;
    }
    return 1;
}

// The right value comes before the left one in the parameters. error is set to 1 only for an
// unknown operator, and the result is then -1.
int tcond_text_compare(bool composite, std::string_view right, std::string_view left,
                       std::string_view op, int& error) {
    error = 0;
    // For a set expression a right side starting with '0' asks whether the resulting set is empty.
    // With operators other than "=" and "!=" it is an ordinary text.
    if (composite && !right.empty() && right[0] == '0') {
        if (op == "=") return left.empty();
        if (op == "!=") return !left.empty();
    }
    if (op == "=") {
        if ((IsList(left) && left.find(' ') == std::string_view::npos) || IsList(right))
            return set_cover(ListForm(left), ListForm(right), 2, true);
        return Matches(left, right);
    }
    if (op == "!=") {
        if (!IsList(left) && !IsList(right)) return !Matches(left, right);
        return !set_cover(ListForm(left), ListForm(right), 2, true);
    }
    // '>' and '<' look in opposite directions: includes() needs a left element for each right
    // pattern, included() a right pattern for each left element. The wildcards are on the right in
    // both. includes() does not pass the right side through ListForm, so a plain text is one
    // pattern there.
    auto includes = [&] { return set_cover(ListForm(left), right, 2, false); };
    auto included = [&] {
        std::vector<std::string> l, r;
        tsetmem(left, l, 30);
        tsetmem(ListForm(right), r, 30);
        for (const auto& e : l) {
            bool found = false;
            for (const auto& p : r) found = found || Matches(e, p);
            if (!found) return 0;
        }
        return 1;
    };
    if (op == ">") return includes();
    if (op == "!>") return !includes();
    if (op == "<") return included();
    if (op == "!<") return !included();
    error = 1;
    return -1;
}

int kyokigo_check(const TransferState& state, std::string_view right, std::string_view op) {
    if (op != ">" && op != "!>") return 0;
    const std::vector<std::string> patterns = Patterns(right, 30);
    bool found = false;
    for (const auto& word : state.services.sentenceWords) {
        // An empty word ends the sentence list, so words stored after it are never looked at.
        if (word.empty()) break;
        for (const auto& p : patterns) found = found || Matches(word, p);
        if (found) break;
    }
    return op == ">" ? found : !found;
}

// Each word of the right side is expanded into the spellings it allows, and the left text must
// equal one exactly. "abc" allows abc, Abc and ABC, while "Abc" allows Abc and ABC but not abc.
// The limit of 30 counts spellings, not words. Any operator not starting with '!' tests for
// equality.
int suw_char_check(std::string_view left, std::string_view right, std::string_view op) {
    std::vector<std::string> candidates;
    for (const auto& word : Patterns(right, 31)) {
        if (word.empty()) continue;
        auto add = [&](const std::string& c) {
            if (candidates.size() < 30) candidates.push_back(c);
        };
        if (std::islower(static_cast<unsigned char>(word[0]))) add(word);
        std::string first = word;
        first[0] = char(std::toupper(static_cast<unsigned char>(first[0])));
        add(first);
        std::string upper = word;
        for (auto& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        add(upper);
    }
    bool equal = false;
    for (const auto& c : candidates) equal = equal || c == left;
    return !op.empty() && op[0] == '!' ? !equal : equal;
}

int tswheadcompare(const TransferState& state, std::string_view left, int headOffset,
                   std::string_view right, std::string_view op) {
    if (op != "=" && op != "!=" && op != "<" && op != "!<") return 0;
    std::size_t i = 0;
    // Each round drops one word and the spaces after it: "take care of" with an offset of 1 leaves
    // "care of". An offset past the last word leaves an empty text, which has none of the endings.
    for (int n = 0; n < headOffset && i < left.size(); ++n) {
        while (i < left.size() && left[i] != ' ') ++i;
        while (i < left.size() && left[i] == ' ') ++i;
    }
    const std::string_view rest = left.substr(i);
    std::vector<std::string> endings;
    if (!right.empty() && right[0] == '"') {
        endings.push_back(LiteralText(right));
    } else if (right.starts_with("(#WN")) {
        // A list headed by #WN names a relation up to the first ';' and then its words.
        // "(#WNhype;buy;go)" looks up "buy" and "go" under "hype", and the values found serve as
        // endings. The '(' is put back so that tsetmem sees a list again.
        const std::size_t semi = right.find(';');
        if (semi != std::string_view::npos) {
            const std::string relation(right.substr(4, semi - 4));
            std::vector<std::string> words;
            tsetmem("(" + std::string(right.substr(semi + 1)), words, 1500);
            for (const auto& w : words)
                endings.push_back(state.services.wordNetValue
                                      ? state.services.wordNetValue(w, relation)
                                      : wn_relation_value(w, relation));
        }
    } else {
        tsetmem(right, endings, 1500);
    }
    bool ends = false;
    // Empty endings are skipped because every text ends with the empty one; a word whose lookup
    // gives nothing would otherwise match everything.
    for (const auto& e : endings) ends = ends || (!e.empty() && rest.ends_with(e));
    return op == "=" || op == "<" ? ends : !ends;
}

// "=" and "!=" each ask for a definite answer from same_ending, so a result other than 0 or 1
// satisfies neither.
int resemble_check(std::string_view left, std::string_view right, std::string_view op) {
    const int same = same_ending(left, right);
    if (op == "=") return same == 1;
    if (op == "!=") return same == 0;
    return 0;
}

}  // namespace je
