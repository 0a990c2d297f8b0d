/*
 * Walks a byte-coded tree of condition and action nodes for one lower and one upper link, and
 * returns 0 when it holds. kkr_eval follows 16-bit node offsets and hands the text of a leaf to
 * pvarc_condition or kkr_action, which parse it again on each visit. The links, arcs and score
 * variables are held by reference, so changes made by actions outlast the run. A nonzero result
 * means "does not hold" and steers the tree, while ErrorPoint and `skip` throw and leave all
 * nested levels at once. Leaves called directly need SetContext first, because they read the links
 * and pass from members.
 */
#include "je-engine/dependency/dependency_programs.h"

#include <cctype>

#include "je-engine/base/wildcard.h"
#include "je-engine/rules/pyacc.h"
#include "je-engine/structure/rule_values.h"

namespace {

// Bound ignores a new name once this many are held; a name already held can still be rebound.
constexpr std::size_t kBindSlots = 10;
// Nodes visited per outermost kkr_eval, with those of its nested calls included.
constexpr int kMaxSteps = 100000;
// Limits recursion alone: the last branch of a node is followed by looping, so a long chain costs
// steps and not depth.
constexpr int kMaxDepth = 200;

bool IsOperatorChar(std::string_view text, std::size_t i) {
    const char c = text[i];
    if (c == '&' || c == '<' || c == '=' || c == '>') return true;
    // '!' counts as an operator at the end of the text or before one of the characters below. So
    // "ume!" and "pos!<(N)" split at '!', while in "a!b" it stays part of the name.
    if (c != '!') return false;
    if (i + 1 >= text.size()) return true;
    const char n = text[i + 1];
    return n == '&' || n == '<' || n == '=' || n == '>' || n == '|';
}

// A signed run of leading digits; 0 when there is none.
int LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int value = 0;
    // The bound on value is tested before a digit is added, so the result stays at or below 999999
    // and cannot overflow an int. "12ab" gives 12, "-7" gives -7.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 100000;
         ++i)
        value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

// The argument between the first '(' and the next ')'; false when missing.
bool Argument(std::string_view text, std::string_view& argument) {
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos) return false;
    const std::size_t close = text.find(')', open);
    if (close == std::string_view::npos) return false;
    argument = text.substr(open + 1, close - open - 1);
    // Empty parentheses count as missing too, so "sva()" makes kkr_action return 4.
    return !argument.empty();
}

}  // namespace

bool split_operator(std::string_view text, std::string_view& name, std::string_view& op,
                    std::string_view& rest) {
    std::size_t i = 0;
    while (i < text.size() && !IsOperatorChar(text, i)) ++i;
    if (i == text.size()) return false;
    // The operator is the whole run of operator characters: "n>=5" gives name "n", op ">=" and
    // rest "5". With the operator last, as in "ume!", rest is empty. The three views point into
    // text, and they are left untouched when there is no operator.
    std::size_t j = i;
    while (j < text.size() && IsOperatorChar(text, j)) ++j;
    name = text.substr(0, i);
    op = text.substr(i, j - i);
    rest = text.substr(j);
    return true;
}

int ScoreVariables::Store(std::string_view name, std::int16_t value, int mode) {
    // Names are cut to kNameLimit here and in Get alike, so two names that share their first 19
    // characters are one variable.
    const std::string key(name.substr(0, kNameLimit));
    for (auto& [n, v] : vars_)
        if (n == key) {
            // The sum is formed as an int and narrowed back to 16 bits.
            v = mode == 0 ? value : static_cast<std::int16_t>(v + value);
            return 0;
        }
    // Reached only for an unknown name. Adding needs an existing variable, so `calc` before `setv`
    // is refused, and a full table still lets its existing variables change.
    if (mode != 0 || vars_.size() >= kCapacity) return 1;
    vars_.emplace_back(key, value);
    return 0;
}

bool ScoreVariables::Get(std::string_view name, std::int16_t& value) const {
    const std::string key(name.substr(0, kNameLimit));
    for (const auto& [n, v] : vars_)
        if (n == key) return value = v, true;
    // value keeps what the caller had in it.
    return false;
}

int pvget(std::string_view stored, std::vector<std::uint8_t>& program) {
    // The two bytes of the removed length prefix count towards the limit, so the longest program
    // accepted has kKkrMax - 3 bytes. A refused one leaves program as it was.
    if (stored.empty() || stored.size() + 2 >= kKkrMax) return 1;
    program.assign(stored.begin(), stored.end());
    return 0;
}

std::size_t KkrProgramRun::Read16(std::size_t at) const {
    if (at + 2 > code_.size()) ErrorPoint("program ends inside a node");
    // High byte first: bytes 1, 4 give 260.
    return std::size_t{code_[at]} << 8 | code_[at + 1];
}

std::string_view KkrProgramRun::Text(std::size_t node) const {
    // The copy supplies the bounds check and the length; the returned view points into code_, not
    // into this local string, and is valid as long as the caller's code buffer.
    std::string text;
    std::size_t used = 0;
    if (node + 1 > code_.size() ||
        !je::copy_counted_text(text, code_.data() + node + 1, code_.size() - node - 1, used))
        ErrorPoint("text runs past the program");
    // The text follows the tag and one length byte, or two further bytes when that byte is 0xFF:
    // for a node at 10 it starts at 12 or at 14.
    std::size_t start = node + 2;
    if (code_[node + 1] == 0xFF) start += 2;
    return {reinterpret_cast<const char*>(code_.data() + start), text.size()};
}

int KkrProgramRun::kkr_eval(std::size_t offset, int lower, int upper, int pass) {
    lower_ = lower, upper_ = upper, pass_ = pass;
    // Reset for the outermost call only, so that nested calls draw on one common budget.
    if (depth_ == 0) steps_ = 0;
    // A damaged program may nest or loop without end, or share nodes so
    // that a run would take exponentially many steps.
    if (depth_ >= kMaxDepth) ErrorPoint("program nests too deep");
    // Restores the depth on exceptions as well. Without that, a run left by ErrorPoint or KkrSkip
    // would leave depth_ above 0, and the next run on this object would neither reset its steps
    // nor have its full depth.
    struct Nested {
        int& depth;
        explicit Nested(int& d) : depth(d) { ++depth; }
        ~Nested() { --depth; }
    } nested(depth_);
    std::size_t node = offset;
    for (;;) {
        if (++steps_ > kMaxSteps) ErrorPoint("program runs too long");
        if (node >= code_.size()) ErrorPoint("node outside the program");
        switch (code_[node]) {
            // If a holds go on with b, otherwise with c. Offset 0 for c means there is no such
            // branch, and the failure code of a becomes the result.
            case 1: {
                binds_.clear();
                const std::size_t a = Read16(node + 1), b = Read16(node + 3), c = Read16(node + 5);
                const int held = kkr_eval(a, lower, upper, pass);
                if (held == 0) {
                    node = b;
                } else {
                    if (c == 0) return held;
                    node = c;
                }
                break;
            }
            case 2:
            // Both a and b must hold; the first failure is returned with its code. Kind 2 drops
            // the names bound so far, for enclosing nodes too as binds_ is shared, while kind 3
            // lets b and later nodes use names bound earlier.
            case 3: {
                if (code_[node] == 2) binds_.clear();
                const std::size_t a = Read16(node + 1), b = Read16(node + 3);
                const int held = kkr_eval(a, lower, upper, pass);
                if (held != 0) return held;
                node = b;
                break;
            }
            // Either a or b: b is tried only when a fails, so actions below b do not run after a
            // success.
            case 4: {
                const std::size_t a = Read16(node + 1), b = Read16(node + 3);
                if (kkr_eval(a, lower, upper, pass) == 0) return 0;
                node = b;
                break;
            }
            case 5:
                return pvarc_condition(Text(node));
            case 6:
                return kkr_action(Text(node));
            // Runs a for its effects and takes the result from b. An exception from a still ends
            // the run.
            case 7: {
                const std::size_t a = Read16(node + 1), b = Read16(node + 3);
                kkr_eval(a, lower, upper, pass);
                node = b;
                break;
            }
            default:
                ErrorPoint("unknown node");
        }
    }
}

void KkrProgramRun::Bound(char name, int link) {
    // Rebinding replaces the link in place, which lets PropertyTest move one name over a set of
    // links without using more slots.
    for (Bind& b : binds_)
        if (b.name == name) return void(b.link = link);
    if (binds_.size() < kBindSlots) binds_.push_back({name, link});
}

int KkrProgramRun::NodeReference(std::string_view text, std::size_t& used) const {
    if (text.empty()) ErrorPoint("no node reference");
    // The comma expression sets used and returns the link.
    if (text[0] == '@') return used = 1, upper_;
    if (text[0] != '*') ErrorPoint("no node reference");
    if (text.size() > 1 && std::isdigit(static_cast<unsigned char>(text[1]))) {
        used = 2;
        // A digit must be followed by the start of a property or path. -2 reports a badly formed
        // reference and -1 an unbound name: pvarc_condition lets both fail quietly, while Operand
        // takes both to the error point.
        if (text.size() < 3 || (text[2] != '.' && text[2] != '_' && text[2] != '~')) return -2;
        for (const Bind& b : binds_)
            if (b.name == text[1]) return b.link;
        return -1;
    }
    used = 1;
    return lower_;
}

bool KkrProgramRun::FollowPath(std::string_view& text, int link, std::vector<int>& set,
                               char& bind) {
    // text must start with '_' or '~' here. '_' follows arcs down to modifiers, '~' up to the
    // head, and the same character closes the label. Take "_x_1~obj~.sw" from A in the test tree:
    // "x" reaches B and C, "1" is bound to C, the last of them, then "~obj~" finds no arc and the
    // result is false. On success text is left at the property name, after the '.'.
    set = {link};
    bind = 0;
    char separator = text[0];
    text.remove_prefix(1);
    for (;;) {
        const std::size_t end = text.find(separator);
        if (end == std::string_view::npos) ErrorPoint("path without its end");
        set = links_.follow_labelled_arcs(set, text.substr(0, end), separator == '_' ? 0 : 1);
        text.remove_prefix(end + 1);
        bind = 0;
        // One character directly after a hop is its bind name, unless it starts the property or
        // another hop.
        if (!text.empty() && text[0] != '.' && text[0] != '_' && text[0] != '~') {
            bind = text[0];
            text.remove_prefix(1);
        }
        if (set.empty()) return false;
        if (bind) Bound(bind, set.back());
        if (text.empty()) ErrorPoint("path without a property");
        if (text[0] == '.') {
            text.remove_prefix(1);
            return true;
        }
        // Without a new separator here, the next label is read with the previous one.
        if (text[0] == '_' || text[0] == '~') separator = text[0], text.remove_prefix(1);
    }
}

std::vector<std::string> KkrProgramRun::Operand(std::string_view text) {
    if (text.empty()) ErrorPoint("no operand");
    if (text[0] == '"') {
        const std::size_t close = text.find('"', 1);
        // A missing closing quote takes the rest of the text.
        return {std::string(text.substr(1, close == std::string_view::npos ? close : close - 1))};
    }
    if (text[0] == '(') {
        const std::size_t close = text.find(')');
        if (close == std::string_view::npos) ErrorPoint("list without its end");
        // The list stays one value, parentheses included, and is passed to text_compare in that
        // form.
        return {std::string(text.substr(0, close + 1))};
    }
    if (text[0] != '*' && text[0] != '@') ErrorPoint("operand of no kind");
    std::size_t used = 0;
    const int link = NodeReference(text, used);
    if (link == -2) ErrorPoint("node reference without . _ or ~");
    if (link < 0) ErrorPoint("unbound node name");
    text.remove_prefix(used);
    if (text.empty()) ErrorPoint("node reference without a property");
    std::vector<int> set{link};
    if (text[0] == '_' || text[0] == '~') {
        char bind = 0;
        // A path that reaches nothing gives no values, so a comparison with it fails instead of
        // raising the error point.
        if (!FollowPath(text, link, set, bind)) return {};
    } else if (text[0] == '.') {
        text.remove_prefix(1);
    } else {
        ErrorPoint("node reference followed by something else");
    }
    std::vector<std::string> values;
    for (int l : set) {
        std::string value;
        // Links without the feature add no value, so the result may be shorter than the set.
        if (links_.Feature(l, text, value)) values.push_back(value);
    }
    return values;
}

int KkrProgramRun::PropertyTest(const std::vector<int>& set, char bind, std::string_view name,
                                std::string_view op, std::string_view rhs) {
    // One link matching one right-hand value is enough. For "*_x_.swnum=\"5\"" the links have 3
    // and 5, and the second makes it hold.
    for (const int l : set) {
        // A right-hand reference to the bound name reads the link at hand.
        if (bind) Bound(bind, l);
        std::string value;
        bool present = links_.Feature(l, name, value);
        if (op == "!") {
            if (!present) return 0;
            continue;
        }
        // Evaluated again for each link, since the operand may refer to the name just rebound.
        const std::vector<std::string> values = Operand(rhs);
        // Compared as numbers, so 10 ranks above 9. Several right-hand values fall through to the
        // text comparison.
        if (name == "swnum" && values.size() == 1) {
            if (je::num_compare(LeadingNumber(value), LeadingNumber(values[0]), op) == 0) return 0;
            continue;
        }
        // For these two operators an empty value is treated like an absent feature.
        if (name == "fuzoku" && value.empty() && (op == "<" || op == "!<")) present = false;
        for (const std::string& v : values)
            if (je::text_compare(value, v, op, present) == 0) return 0;
    }
    return 1;
}

int KkrProgramRun::ScoreCompare(std::string_view text) const {
    std::string_view name, op, rest;
    if (!split_operator(text, name, op, rest)) return 1;
    std::int16_t left = 0, right = 0;
    if (!variables_.Get(name, left)) return 1;
    // The right side is tried as a number first and as a variable name second; an unknown variable
    // on either side makes the condition fail.
    if (je::read_score_value(right, rest) != 0 && !variables_.Get(rest, right)) return 1;
    return je::num_compare(left, right, op);
}

int KkrProgramRun::pvarc_condition(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text == "init") {
        // Values are cleared in pass 0 alone, so later passes still see what earlier ones stored.
        if (pass_ != 0) return 1;
        variables_.Clear();
        return 0;
    }
    if (!text.empty() && text[0] == '$') {
        // Settings and the blackboard are not read by this engine's programs.
        return 1;
    }
    if (text.empty() || (text[0] != '*' && text[0] != '@')) return ScoreCompare(text);
    std::size_t used = 0;
    const int link = NodeReference(text, used);
    if (link < 0) return 1;
    text.remove_prefix(used);
    if (text.empty()) ErrorPoint("condition ends after its node");
    if (text[0] == '.') {
        std::string_view name, op, rest;
        if (!split_operator(text.substr(1), name, op, rest)) ErrorPoint("no operator");
        return PropertyTest({link}, 0, name, op, rest);
    }
    if (text[0] != '_' && text[0] != '~') ErrorPoint("condition of no kind");
    const char separator = text[0];
    // The first of these characters after the label decides the kind of test: '.' asks that such
    // an arc exists, '!' that none does, and the opening separator starts a path ending in a
    // property comparison. For the first two, nothing after that character is read.
    const std::size_t end = text.find_first_of(".!_~", 1);
    if (end == std::string_view::npos) ErrorPoint("arc test without its end");
    const char ending = text[end];
    if (ending == '.' || ending == '!') {
        const bool has =
            !links_.follow_labelled_arcs({link}, text.substr(1, end - 1), separator == '_' ? 0 : 1)
                 .empty();
        // Holds when existence agrees with the ending: with an "obj" arc upwards "*~obj." gives 0
        // and "*~obj!" gives 1.
        return (ending == '.') == has ? 0 : 1;
    }
    if (ending != separator) ErrorPoint("arc test ends with the other separator");
    std::vector<int> set;
    char bind = 0;
    // FollowPath parses from the opening separator again, so text must still be whole here.
    if (!FollowPath(text, link, set, bind)) return 1;
    std::string_view name, op, rest;
    if (!split_operator(text, name, op, rest)) ErrorPoint("no operator");
    return PropertyTest(set, bind, name, op, rest);
}

int KkrProgramRun::ScoreAssign(std::string_view text, int mode) {
    // Expects "(NAME,VALUE)" and returns 4 for any other shape. Other failures pass on the code of
    // read_score_value, or 1 when Store refuses.
    const std::size_t open = text.find('('), comma = text.find(','), close = text.rfind(')');
    if (open == std::string_view::npos || comma == std::string_view::npos || comma < open ||
        close == std::string_view::npos || close < comma)
        return 4;
    std::int16_t value = 0;
    if (const int r = je::read_score_value(value, text.substr(comma + 1, close - comma - 1)))
        return r;
    return variables_.Store(text.substr(open + 1, comma - open - 1), value, mode);
}

bool KkrProgramRun::node_distance(int a, int b, int& distance) const {
    const int pa = links_.WordPosition(a), pb = links_.WordPosition(b);
    // Position 0 marks a link without a word position.
    if (pa == 0 || pb == 0) return false;
    if (pa == pb) return distance = 0, true;
    const int low = std::min(pa, pb), high = std::max(pa, pb);
    int between = 0;
    // Counting ends at the first link with an empty surface.
    for (int l = 0; l < links_.Count() && !links_.Surface(l).empty(); ++l) {
        const int p = links_.WordPosition(l);
        if (p > low && p < high) ++between;
    }
    // Negative when a comes after b. With words at 2, 3, 4 and 5, from 2 to 4 there is one
    // between, giving 2, and from 4 to 2 it gives -2.
    distance = pa > pb ? -(1 + between) : 1 + between;
    return true;
}

int KkrProgramRun::SetFeatures(std::string_view text, int mode) {
    // setf(TARGET;(NAME;VALUE)...): the action interpreter's modification
    // command on the arc, '*' the lower link and '@' the upper one.
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos) return 1;
    return links_.ModifyFeatures(text.substr(open + 1), mode, lower_, upper_) == 1 ? 0 : 1;
}

int KkrProgramRun::kkr_action(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    std::string_view argument;
    auto starts = [&](std::string_view word) { return text.starts_with(word); };
    // Actions are recognised by prefix, so a new action name must not begin with one tested
    // earlier.
    if (starts("sva") || starts("ava") || starts("svs")) {
        if (!Argument(text, argument)) return 4;
        if (starts("sva")) {
            arcs_.arc_set_virtual(argument);
        } else if (starts("ava")) {
            arcs_.arc_add_alternative(argument);
        } else {
            std::int16_t value = 0;
            if (const int r = je::read_score_value(value, argument)) return r;
            arcs_.arc_score_add(value);
        }
        return 0;
    }
    if (starts("setf") || starts("modf") || starts("apnf")) {
        // The result is dropped on purpose of the rule language: a target that cannot be changed
        // still lets the action hold.
        SetFeatures(text, starts("setf") ? 0 : starts("modf") ? 1 : 2);
        return 0;
    }
    if (starts("abort")) {
        // Set before the throw, so that Aborted() tells this exit from other error points, which
        // throw the same type.
        abort_ = true;
        ErrorPoint("abort");
    }
    if (starts("skip")) throw KkrSkip();
    if (starts("setv")) return ScoreAssign(text, 0);
    if (starts("calc")) return ScoreAssign(text, 1);
    if (starts("sdst")) {
        const std::size_t open = text.find('(');
        const std::size_t c1 = text.find(',', open), c2 = text.find(',', c1 + 1);
        const std::size_t close = text.find(')', c2 == std::string_view::npos ? 0 : c2);
        if (open == std::string_view::npos || c1 == std::string_view::npos ||
            c2 == std::string_view::npos || close == std::string_view::npos)
            return 4;
        // Any other end, spaces included, gives -1 and makes the action return 1 without storing
        // anything.
        auto end = [&](std::string_view e) { return e == "*" ? lower_ : e == "@" ? upper_ : -1; };
        const int a = end(text.substr(c1 + 1, c2 - c1 - 1)),
                  b = end(text.substr(c2 + 1, close - c2 - 1));
        int distance = 0;
        if (a < 0 || b < 0 || !node_distance(a, b, distance)) return 1;
        return variables_.Store(text.substr(open + 1, c1 - open - 1),
                                static_cast<std::int16_t>(distance), 0);
    }
    if (starts("dva")) return arcs_.arc_undo(), 0;
    if (starts("slda")) return arcs_.arc_select_latest(), 0;
    ErrorPoint("unknown action");
}
