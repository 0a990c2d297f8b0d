// Node paths, anchors and the features of generation texts.
#include <algorithm>

#include "je-engine/base/wildcard.h"
#include "je-engine/generation/grammar/generation_run.h"
#include "je-engine/rules/target_word_line.h"

namespace je {

namespace {

// Resolves the path expressions of generation texts to a node, a yes/no test or a feature value,
// and writes features back through the same paths. gpath_get picks the starting point from the
// first characters, PathFrom and ArcStep walk the arcs, and a '.' hands the rest to ggetftr. On
// the way, trailing digits record anchors in st_ that later expressions can start from, so an
// anchor must be set before it is read. When a step finds no arc, gregant marks the labels further
// on as set to nothing, which keeps later reads of them from being errors. Arc conditions call
// back into the condition evaluator, so even a lookup can change state.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Cut(std::string text, std::size_t max) {
    if (text.size() > max) text.resize(max);
    return text;
}

}  // namespace

// The scanner that the splitting code relies on: the first `stop` outside quotes and brackets, or
// the text's size when there is none. Both kinds of bracket share one depth, and a closing one
// with nothing open is ignored.
std::size_t copy_until_stop(std::string_view text, std::size_t from, char stop) {
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '(' || c == '{') ++depth;
        // The depth drops before the comparison below, so a search for ')' that starts on its '('
        // finds the partner: in (a(b)c)x it returns 6, not 4.
        if ((c == ')' || c == '}') && depth > 0) --depth;
        if (depth == 0 && c == stop) return i;
    }
    return text.size();
}

// Splits a{x} into name a and condition x, matching nested braces. Text after the closing brace is
// dropped, and an unclosed brace takes everything to the end.
void split_name_cond(std::string_view text, std::string& name, std::string& cond) {
    const std::size_t open = text.find('{');
    name = std::string(text.substr(0, open));
    cond.clear();
    if (open == std::string_view::npos) return;
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '{') ++depth;
        if (text[i] == '}' && --depth == 0) {
            cond = std::string(text.substr(open + 1, i - open - 1));
            return;
        }
    }
    cond = std::string(text.substr(open + 1));
}

// The node wins when a reference has both; -1 means that it leads to no word.
int GenerationRun::WordOf(GenRef ref) const {
    if (ref.node >= 0 && std::size_t(ref.node) < tree_.nodes.size())
        return tree_.nodes[std::size_t(ref.node)].word;
    if (ref.word >= 0 && std::size_t(ref.word) < tree_.words.size()) return ref.word;
    return -1;
}

// Two negative answers with different meanings: -2 for a label never set, which gpath_get treats
// as an error in the text, and -1 for one that was set but found no node. Labels are compared as
// text, so 1 and 01 are different anchors.
int GenerationRun::Anchor(std::string_view name) const {
    for (const AnchorEntry& a : st_.anchors)
        if (a.name == name) return a.node;
    return -2;
}

// Setting a known label again replaces its node and takes no new slot. A new label beyond the
// limit raises error_ as well as returning false.
bool GenerationRun::SetAnchor(std::string_view name, int node) {
    for (AnchorEntry& a : st_.anchors)
        if (a.name == name) {
            a.node = node;
            return true;
        }
    if (int(st_.anchors.size()) >= kAnchorsUsable) {
        Verbose("\aANT overflow\n");
        error_ = true;
        return false;
    }
    st_.anchors.push_back({std::string(name), node});
    return true;
}

// The condition is evaluated from the child, and only once the name has matched, so its side
// effects are limited to arcs of the right name.
bool GenerationRun::ArcMatches(std::uint8_t arc, std::string_view name, std::string_view cond,
                               int child, bool pattern) {
    const std::string_view arcName = tree_.ArcName(arc);
    if (pattern ? !WildcardMatches(arcName, name) : arcName != name) return false;
    return cond.empty() || cond_eval(cond, child);
}

// Without a leading mark such as '*', a digit, '_' or '~', the whole expression is taken as a
// feature name. `start`, when not negative, replaces the current position for expressions that do
// not name their own starting point.
PathResult GenerationRun::gpath_get(std::string_view expression, int start) {
    PathResult result;
    if (expression.size() > kExpressionMax) {
        Verbose("Elemlng over:  Arc name = " + std::string(expression) + "\n");
        result.kind = PathResult::kError;
        return result;
    }
    const GenRef current = Current();
    GenRef ref = start >= 0 ? GenRef{start, -1} : current;
    std::size_t pos = 0;
    if (expression.empty()) {
        result.kind = PathResult::kError;
        return result;
    }
    const char c = expression[0];
    // '*' means the run's current position even when a start node was passed in, so a condition on
    // a child can still refer back to the node being processed.
    if (c == '*') {
        ref = current, pos = 1;
    } else if (c == '0' && (expression.size() == 1 || !IsDigit(expression[1]))) {
        // Only a lone 0 is the root; 01 or 05 are read as anchors by the next branch.
        ref = {tree_.root, -1}, pos = 1;
    } else if (IsDigit(c)) {
        while (pos < expression.size() && pos < 3 && IsDigit(expression[pos])) ++pos;
        const std::string_view name = expression.substr(0, pos);
        const int node = Anchor(name);
        if (node == -2) {
            Verbose("\aNot yet Set in ANT, node = " + std::string(name) + " (" +
                    std::string(expression) + ")\n");
            // Reading an unset label marks the whole run as failed, not just this lookup.
            error_ = true;
            result.kind = PathResult::kError;
            return result;
        }
        if (node < 0) {
            // The anchor exists but found no node, so the path leads nowhere. Labels later in the
            // path are still recorded as empty.
            if (gregant(expression, pos) == -2) result.kind = PathResult::kError;
            return result;
        }
        ref = {node, -1};
    } else if (expression.starts_with("(~)")) {
        if (current.node < 0 || tree_.nodes[std::size_t(current.node)].parent == kNoSlot)
            return result;
        ref = {tree_.nodes[std::size_t(current.node)].parent, -1}, pos = 3;
    } else if (expression.starts_with("(-)")) {
        if (st_.outLength == 0) return result;
        // (-) is the word most recently put out. It may have no node, in which case its features
        // can be read but no arc can be followed from it.
        const int word = out_[std::size_t(st_.outLength - 1)];
        const int node = tree_.words[std::size_t(word)].node;
        ref = node >= 0 ? GenRef{node, -1} : GenRef{-1, word}, pos = 3;
    } else if (c != '_' && c != '~') {
        result.kind = PathResult::kFeature;
        result.value = ggetftr(ref, expression, result.text, result.flagWord);
        return result;
    }
    return PathFrom(expression, pos, ref);
}

// Follows the arcs from `ref` until the text ends, a feature is asked for, or a test gives an
// answer. Only a path that is used up entirely returns a node.
PathResult GenerationRun::PathFrom(std::string_view e, std::size_t pos, GenRef ref) {
    PathResult result;
    int direction = 0;
    while (pos < e.size()) {
        const char c = e[pos];
        if (c == '.') {
            result.kind = PathResult::kFeature;
            // Everything after the dot belongs to the feature name, which is how names with a dot
            // of their own, such as num.x, get through.
            result.value = ggetftr(ref, e.substr(pos + 1), result.text, result.flagWord);
            return result;
        }
        if (c != '_' && c != '~') {
            result.kind = PathResult::kError;
            return result;
        }
        const bool down = c == '_';
        // After its starting point a path goes either down or up. Turning round on the way is an
        // error, so a sibling cannot be reached within one expression.
        if (direction == (down ? -1 : 1)) {
            Verbose("\aArc traverse conflict(1) : " + std::string(e) + "\n");
            result.kind = PathResult::kError;
            return result;
        }
        direction = down ? 1 : -1;
        if (ref.node < 0) return result;
        const GenNode& node = tree_.nodes[std::size_t(ref.node)];
        const char next = pos + 1 < e.size() ? e[pos + 1] : '\0';
        if (down &&
            (next == '?' || next == '#' ||
             (next == '%' && pos + 2 < e.size() && (e[pos + 2] == '?' || e[pos + 2] == '#')))) {
            // A '%' limits the test to children whose bit in st_.used is still clear.
            const bool unusedOnly = next == '%';
            const std::size_t at = pos + 1 + (unusedOnly ? 1 : 0);
            const bool hash = e[at] == '#';
            std::vector<std::pair<std::string, std::string>> alternatives;
            if (at + 1 < e.size() && e[at + 1] == '(') {
                const std::size_t close = copy_until_stop(e, at + 1, ')');
                const std::string_view inner = e.substr(at + 2, close - at - 2);
                for (std::size_t from = 0; from <= inner.size();) {
                    const std::size_t bar = copy_until_stop(inner, from, '|');
                    std::string name, cond;
                    split_name_cond(inner.substr(from, bar - from), name, cond);
                    alternatives.emplace_back(name, cond);
                    from = bar + 1;
                }
            }
            bool any = false, unmatched = false;
            for (int k = 0; k < kGenChildSlots; ++k) {
                const std::uint8_t child = node.child[std::size_t(k)];
                if (child == kNoSlot) continue;
                if (unusedOnly && ((st_.used[std::size_t(ref.node)] >> k) & 1U)) continue;
                any = true;
                bool matched = false;
                // The short circuit stops at the first alternative that fits, so the conditions of
                // later alternatives are not evaluated for that child.
                for (const auto& [name, cond] : alternatives)
                    matched =
                        matched || ArcMatches(node.arc[std::size_t(k)], name, cond, child, true);
                unmatched = unmatched || !matched;
            }
            // Without a list the question is whether there is any child; with one, whether some
            // child matches none of the alternatives. With children a and c, _?(a|b) is 1 because
            // of c, and _#(a|b), the opposite question, is 0.
            const bool answer = alternatives.empty() ? any : unmatched;
            result.kind = PathResult::kTest;
            result.value = answer != hash ? 1 : 0;
            return result;
        }
        // A double '_' searches all arcs below the node at any depth. It is a test and not a step:
        // the rest of the text is its name and condition, and no node comes back.
        if (down && next == '_') {
            std::size_t at = pos + 2;
            const bool negate = at < e.size() && e[at] == '!';
            if (negate) ++at;
            std::string name, cond;
            split_name_cond(e.substr(at), name, cond);
            bool found = false;
            std::vector<int> stack{ref.node};
            while (!stack.empty() && !found) {
                const GenNode& n = tree_.nodes[std::size_t(stack.back())];
                stack.pop_back();
                // Children are pushed last slot first, so the first slot's subtree is visited
                // first. The order matters because arc conditions may set registers.
                for (int k = kGenChildSlots - 1; k >= 0; --k)
                    if (n.child[std::size_t(k)] != kNoSlot)
                        stack.push_back(n.child[std::size_t(k)]);
                for (int k = 0; k < kGenChildSlots && !found; ++k)
                    if (n.child[std::size_t(k)] != kNoSlot)
                        found = ArcMatches(n.arc[std::size_t(k)], name, cond,
                                           n.child[std::size_t(k)], true);
            }
            result.kind = PathResult::kTest;
            result.value = found != negate ? 1 : 0;
            return result;
        }
        if (!down && next == '#') {
            if (pos + 2 < e.size() && e[pos + 2] == '(')
                Always("*** unexpected syntax : " + std::string(e) + "\n");
            result.kind = PathResult::kTest;
            result.value = (pos + 2 < e.size() && e[pos + 2] == '(') || node.parent == kNoSlot;
            return result;
        }
        if (!down && next == '~') {
            std::size_t at = pos + 2;
            // Digits after ~~ make this a step: climb to the nearest ancestor whose word has one
            // of the listed pos patterns, and record it under the label. In ~~12(n*|v) the label
            // is 12 and the patterns are n* and v.
            if (at < e.size() && IsDigit(e[at])) {
                std::size_t end = at;
                while (end < e.size() && end - at < 3 && IsDigit(e[end])) ++end;
                const std::string label(e.substr(at, end - at));
                std::vector<std::string> names;
                if (end < e.size() && e[end] == '(') {
                    const std::size_t close = copy_until_stop(e, end, ')');
                    const std::string_view inner = e.substr(end + 1, close - end - 1);
                    for (std::size_t from = 0; from <= inner.size();) {
                        const std::size_t bar = copy_until_stop(inner, from, '|');
                        names.emplace_back(inner.substr(from, bar - from));
                        from = bar + 1;
                    }
                    end = close + 1;
                }
                int up = node.parent;
                while (up != kNoSlot) {
                    const std::string& p =
                        tree_.words[std::size_t(tree_.nodes[std::size_t(up)].word)].pos;
                    if (std::any_of(names.begin(), names.end(),
                                    [&](const std::string& n) { return WildcardMatches(p, n); }))
                        break;
                    up = tree_.nodes[std::size_t(up)].parent;
                }
                // The label is recorded even when the climb ran past the top, as -1, so that a
                // later expression starting from it finds nothing and does not fail the run.
                if (!SetAnchor(label, up == kNoSlot ? -1 : up)) {
                    result.kind = PathResult::kError;
                    return result;
                }
                if (up == kNoSlot) return result;
                // The walk goes on from the ancestor; the direction remains upward, so only '~'
                // steps or a feature can follow.
                ref = {up, -1};
                pos = end;
                continue;
            }
            // Without digits ~~ only tests whether an arc of that name lies anywhere between this
            // node and the root, the node's own arc included. The root has no arc above it, hence
            // the check for a parent before the name is compared.
            const bool negate = at < e.size() && e[at] == '!';
            if (negate) ++at;
            const std::string name(e.substr(at, copy_until_stop(e, at, '.') - at));
            bool found = false;
            for (int n = ref.node; n != kNoSlot && !found; n = tree_.nodes[std::size_t(n)].parent)
                found = tree_.nodes[std::size_t(n)].parent != kNoSlot &&
                        WildcardMatches(tree_.ArcName(tree_.nodes[std::size_t(n)].ownArc), name);
            result.kind = PathResult::kTest;
            result.value = found != negate ? 1 : 0;
            return result;
        }
        if (!ArcStep(e, pos, down, ref, result)) return result;
    }
    result.kind = PathResult::kNode;
    result.ref = ref;
    return result;
}

// Takes one '_' or '~' segment: an optional '%' and '!', the name, a condition in braces and up to
// three digits of label. Returns true after moving `ref` and `pos` on; on false the answer is
// already in `result` and the walk is over.
bool GenerationRun::ArcStep(std::string_view e, std::size_t& pos, bool down, GenRef& ref,
                            PathResult& result) {
    std::size_t at = pos + 1;
    const bool unusedOnly = at < e.size() && e[at] == '%';
    if (unusedOnly) ++at;
    const bool negate = at < e.size() && e[at] == '!';
    if (negate) ++at;
    std::size_t end = at;
    int depth = 0;
    for (; end < e.size(); ++end) {
        if (e[end] == '{') ++depth;
        if (e[end] == '}' && depth > 0) --depth;
        // Separators inside braces belong to the arc's condition, which may hold paths of its own.
        if (depth == 0 && (e[end] == '.' || e[end] == '_' || e[end] == '~')) break;
    }
    std::string_view segment = e.substr(at, end - at);
    // The label is read from the end, at most three digits: a12 is name a with label 12, and a1234
    // is name a1 with label 234. An arc name that ends in a digit thus cannot be written without
    // part of it being taken as a label.
    std::size_t digits = 0;
    while (digits < 3 && digits < segment.size() && IsDigit(segment[segment.size() - 1 - digits]))
        ++digits;
    const std::string label(segment.substr(segment.size() - digits));
    segment.remove_suffix(digits);
    std::string name, cond;
    split_name_cond(segment, name, cond);
    const GenNode& node = tree_.nodes[std::size_t(ref.node)];
    // A dot with nothing after it turns the step into a test of whether the arc exists. No label
    // is set in this form.
    if (end + 1 == e.size() && e[end] == '.') {
        bool found = false;
        if (down) {
            for (int k = 0; k < kGenChildSlots && !found; ++k)
                found = node.child[std::size_t(k)] != kNoSlot &&
                        ArcMatches(node.arc[std::size_t(k)], name, cond, node.child[std::size_t(k)],
                                   false);
        } else {
            found = node.parent != kNoSlot && WildcardMatches(tree_.ArcName(node.ownArc), name);
        }
        result.kind = PathResult::kTest;
        result.value = found != negate ? 1 : 0;
        return false;
    }
    int reached = -1;
    if (down) {
        // The first fitting child in slot order wins. Going down, the name must be equal, while
        // going up it is a wildcard pattern.
        for (int k = 0; k < kGenChildSlots && reached < 0; ++k) {
            const std::uint8_t child = node.child[std::size_t(k)];
            if (child == kNoSlot) continue;
            if (unusedOnly && ((st_.used[std::size_t(ref.node)] >> k) & 1U)) continue;
            if (ArcMatches(node.arc[std::size_t(k)], name, cond, child, false)) reached = child;
        }
    } else if (node.parent != kNoSlot && WildcardMatches(tree_.ArcName(node.ownArc), name)) {
        reached = node.parent;
    }
    if (reached < 0) {
        // This step's own label and those further along the path are set to nothing, so that texts
        // may test them afterwards without an unset-label error.
        if (!label.empty() && !SetAnchor(label, -1)) result.kind = PathResult::kError;
        if (gregant(e, end) == -2) result.kind = PathResult::kError;
        return false;
    }
    if (!label.empty() && !SetAnchor(label, reached)) {
        result.kind = PathResult::kError;
        return false;
    }
    ref = {reached, -1};
    pos = end;
    return true;
}

// Marks the labels in the rest of a path that cannot be followed: for _a12_b3.sw it sets 12 and 3
// to -1 and stops at the dot. The ordinary return is -1; -2 reports an unclosed brace, a text that
// is too long or no room for an anchor.
int GenerationRun::gregant(std::string_view e, std::size_t pos) {
    while (pos < e.size()) {
        if (pos > kExpressionMax) {
            Verbose("Elemlng over:  String = " + std::string(e) + "\n");
            return -2;
        }
        const char c = e[pos];
        if (c == '.') return -1;
        if (c != '_' && c != '~') return -1;
        std::size_t end = pos + 1;
        // Tests of this kind carry no label, so nothing is left to mark from here on.
        if (end < e.size() && (e[end] == '?' || e[end] == '#')) return -1;
        int depth = 0;
        for (; end < e.size(); ++end) {
            if (e[end] == '{') ++depth;
            if (e[end] == '}' && depth > 0) --depth;
            if (depth == 0 && (e[end] == '.' || e[end] == '_' || e[end] == '~')) break;
        }
        if (depth > 0) {
            Verbose("gregant failed (in {..}) :  String = " + std::string(e) + "\n");
            return -2;
        }
        const std::string_view segment = e.substr(pos + 1, end - pos - 1);
        std::size_t digits = 0;
        while (digits < 3 && digits < segment.size() &&
               IsDigit(segment[segment.size() - 1 - digits]))
            ++digits;
        if (digits > 0 && !SetAnchor(segment.substr(segment.size() - digits), -1)) return -2;
        pos = end;
    }
    return -1;
}

// Sums the words of a node and its whole subtree. The depth limit makes the recursion end even if
// the links between nodes should form a loop.
int GenerationRun::WordCount(int node, bool traces, int depth) {
    if (node < 0 || depth > kGenNodesMax) return 0;
    const GenWord& w = tree_.words[std::size_t(tree_.nodes[std::size_t(node)].word)];
    int count = 0;
    std::string trace, nwt;
    prop_get(area_, w.props, "trace", trace);
    if (trace == "p") {
        count = 1;
    } else if (trace == "y") {
        count = traces ? 1 : 0;
    } else if (prop_get(area_, w.props, "nwt", nwt) != 0 || nwt != "0") {
        // A source text of several words counts by its blanks, so one with two blanks counts as 3.
        // Words whose nwt property is "0" add nothing themselves, but their children are still
        // counted.
        count = int(std::count(w.sw.begin(), w.sw.end(), ' ')) + 1;
    }
    for (std::uint8_t child : tree_.nodes[std::size_t(node)].child)
        if (child != kNoSlot) count += WordCount(child, traces, depth + 1);
    return count;
}

// Returns 0 for no value, 1 for text and 2 for a number, and eval_term_operand uses this directly
// as the operand's kind. Built-in names are tried first, so a property of the same name in the
// cells is not reached.
int GenerationRun::ggetftr(GenRef ref, std::string_view feature, std::string& out,
                           std::uint32_t& flag) {
    out.clear();
    const int index = WordOf(ref);
    if (index < 0) return 0;
    GenWord& w = tree_.words[std::size_t(index)];
    // A pos of "?" marks a word without a usable source side; its sw and pos are then taken from
    // the target text, whose word ends at the tab.
    const bool generated = w.pos == "?";
    const std::string word = w.tw.substr(0, w.tw.find('\t'));
    const std::string name(feature);
    if (name.starts_with("num.")) {
        std::string value;
        if (prop_get(area_, w.props, name.substr(4).c_str(), value) != 0) {
            out = "0";
        } else {
            // Counts the blank-separated values of a property: a b c gives 3, and a missing
            // property gives 0. The count comes back as text, not as a number.
            out = std::to_string(std::count(value.begin(), value.end(), ' ') + 1);
        }
        return 1;
    }
    if (name == "sw") {
        const std::string& text = generated ? word : w.sw;
        if (text.size() >= kFeatureValueMax)
            Verbose("<ggetftr> feature(length=" + std::to_string(text.size()) +
                    ") longer than the limit(" + std::to_string(kFeatureValueMax) + ")\n[" + text +
                    "]\n");
        out = Cut(text, kFeatureValueMax - 1);
        return 1;
    }
    if (name == "pos") {
        if (generated) {
            // Takes the run of small letters right after the tab, so v12 there gives v. Without a
            // tab the result is empty but still counts as present.
            const std::size_t tab = w.tw.find('\t');
            for (std::size_t i = tab == std::string::npos ? w.tw.size() : tab + 1;
                 i < w.tw.size() && w.tw[i] >= 'a' && w.tw[i] <= 'z'; ++i)
                out += w.tw[i];
        } else {
            out = w.pos;
        }
        return 1;
    }
    if (name == "gender") return out = w.gender, 1;
    if (name == "number") return out = w.number, 1;
    if (name == "fuzoku") return out = w.fuzoku, 1;
    if (name == "psn") {
        // A word with no person of its own is third person.
        if (prop_get(area_, w.props, "psn", out) != 0) out = "3";
        return 1;
    }
    if (name == "swnum") return out = std::to_string(w.swnum), 2;
    if (name == "NUMtr") {
        std::string value;
        if (prop_get(area_, w.props, "NUMtr", value) != 0) return 0;
        out = std::to_string(std::atoi(value.c_str()));
        return 2;
    }
    if (name == "pw" || name == "pwa") {
        // pwa includes the words whose trace property is "y" and pw leaves them out. A word
        // without a node has no subtree and counts as 1.
        out = std::to_string(ref.node >= 0 ? WordCount(ref.node, name == "pwa", 0) : 1);
        return 2;
    }
    if (name == "TWgrp" || name == "TWdadv") {
        // The flag is at least 1 even when the word's own flag is 0.
        flag = std::max<std::uint32_t>(w.flagWord, 1);
        return tw_tagged_field(w.tw, name == "TWgrp" ? '+' : '*', out) ? 1 : 0;
    }
    if (name == "TWchar") {
        auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
        auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
        const char a = word.empty() ? '\0' : word[0];
        const char b = word.size() > 1 ? word[1] : '\0';
        // Judged by the first two characters alone: Cat is uptop, CATs is upall, and a lone A or
        // B2 is upmix. An empty word or one starting with another character falls to else.
        out = upper(a) && upper(b)   ? "upall"
              : upper(a) && lower(b) ? "uptop"
              : upper(a)             ? "upmix"
              : lower(a)             ? "low"
              : IsDigit(a)           ? "dig"
                                     : "else";
        flag = std::max<std::uint32_t>(w.flagWord, 1);
        return 1;
    }
    // A prefix test, so it must come after the specific TW names above, which it would otherwise
    // swallow.
    if (name.starts_with("TW") || name.starts_with("cou") || name.starts_with("tcase")) {
        out = Cut(word, kTwMax);
        flag = std::max<std::uint32_t>(w.flagWord, 1);
        return 1;
    }
    if (prop_get(area_, w.props, name.c_str(), out) != 0) {
        out.clear();
        return 0;
    }
    return 1;
}

// Assigns a quoted value to a feature of the word that the path leads to. Mode 0 overwrites and
// mode 1 keeps a value already there. Paths are resolved from the current position, not from the
// child a condition is being tested on.
bool GenerationRun::gen_setf(std::string_view left, std::string_view right, int mode) {
    if (left.find("~~") != std::string_view::npos) {
        Verbose("'~~' is illegal.  string = " + std::string(left) + "\n");
        return false;
    }
    if (left.find("__") != std::string_view::npos) {
        Verbose("'__' is illegal.  string = " + std::string(left) + "\n");
        return false;
    }
    std::size_t dot = std::string_view::npos;
    for (std::size_t i = 0, depth = 0; i < left.size(); ++i) {
        if (left[i] == '{') ++depth;
        if (left[i] == '}' && depth > 0) --depth;
        // The last dot outside braces divides path from feature: _a.x sets x on the child reached
        // by a, and a plain x sets it on the current word.
        if (depth == 0 && left[i] == '.') dot = i;
    }
    const std::string_view path = dot == std::string_view::npos ? "*" : left.substr(0, dot);
    const std::string name(dot == std::string_view::npos ? left : left.substr(dot + 1));
    GenRef ref = Current();
    if (!path.empty() && path != "*") {
        const PathResult r = gpath_get(path);
        // Only a path that ends on a node can be written to; a test or a failed step leaves
        // everything unchanged.
        if (r.kind != PathResult::kNode) return false;
        ref = r.ref;
    }
    if (right.empty() || right[0] != '"') {
        Verbose("No quotation mark.  Left = " + std::string(left) +
                ", Right = " + std::string(right) + "\n");
        return false;
    }
    const std::size_t close = right.find('"', 1);
    const std::string value(
        right.substr(1, close == std::string_view::npos ? right.npos : close - 1));
    // The buffers these went through held 151-byte values and 31-byte names.
    if (value.size() >= kSetValueMax || name.size() >= kSetNameMax || name.empty()) {
        Verbose("Feature too long.  Left = " + std::string(left) + "\n");
        return false;
    }
    const int index = WordOf(ref);
    if (index < 0) return false;
    GenWord& w = tree_.words[std::size_t(index)];
    static constexpr std::pair<const char*, const char*> kFixed[] = {
        {"sw", "SW is unchangable"},
        {"pos", "POS is unchangable"},
        {"fuzoku", "FUZOKU is unchangable"},
        {"cou", "COUNT is unchangable"},
        {"tcase", "TCASE is unchangable"}};
    // Assigning to these names is reported and ignored, yet counts as handled, so the properties
    // never receive an entry that ggetftr's built-in names would hide.
    for (const auto& [fixed, message] : kFixed)
        if (name == fixed) {
            Verbose(std::string(message) + ". Right hand = " + std::string(right) + "\n");
            return true;
        }
    if (name.starts_with("TW")) {
        Verbose("TCASE is now unchangable. Right hand = " + std::string(right) + "\n");
        return true;
    }
    // These two are stored in the word itself and not in its property cells, so an empty field is
    // what counts as unset in mode 1.
    if (name == "number" || name == "gender") {
        std::string& field = name == "number" ? w.number : w.gender;
        if (mode == 0 || field.empty())
            field = Cut(value, name == "number" ? kNumberMax : kGenderMax);
        return true;
    }
    std::string existing;
    if (mode == 1 && prop_get(area_, w.props, name.c_str(), existing) == 0) return true;
    prop_update_guarded(&w.props, name, value, kPropReplace);
    return true;
}

// Replaces each 'expression' by the feature it yields: with sw at cat, (x 'sw') becomes (x cat). A
// path that yields no feature leaves nothing in its place, and an opening quote without a partner
// ends the result there.
std::string GenerationRun::expand_quoted_features(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\'') {
            out += text[i];
            continue;
        }
        const std::size_t close = text.find('\'', i + 1);
        if (close == std::string_view::npos) break;
        const PathResult r = gpath_get(text.substr(i + 1, close - i - 1));
        std::string value = r.kind == PathResult::kFeature ? r.text : "";
        if (value.size() >= kFeatureValueMax) {
            Verbose("Featlng over:  Feature = " + value + "\n");
            value.resize(kFeatureValueMax - 1);
        }
        out += value;
        // Continues behind the closing quote, so the inserted value is not itself expanded.
        i = close;
    }
    if (out.size() >= 500) {
        Verbose("Proplen over:  Property = " + out + "\n");
        out.resize(499);
    }
    return out;
}

// Reads groups such as (number pl)(x a b) and stores each on the given word; only the first blank
// divides name from value, so x gets a b. Groups without a value are skipped, which means a group
// cannot be used to clear a property.
void GenerationRun::apply_prop_list(int word, std::string_view text) {
    if (word < 0 || std::size_t(word) >= tree_.words.size()) return;
    // Quoted features are read at the run's current position, which need not be the word being
    // written to. All are expanded before the first group is stored, so a group does not see the
    // changes of an earlier one.
    const std::string expanded = expand_quoted_features(text);
    GenWord& w = tree_.words[std::size_t(word)];
    for (std::size_t i = expanded.find('('); i != std::string::npos; i = expanded.find('(', i)) {
        const std::size_t close = copy_until_stop(expanded, i, ')');
        const std::string group = expanded.substr(i + 1, close - i - 1);
        // The search goes on from the closing parenthesis, so one nested inside a value does not
        // start a group of its own.
        i = close;
        const std::size_t blank = group.find(' ');
        const std::string name = group.substr(0, blank);
        const std::string value = blank == std::string::npos ? "" : group.substr(blank + 1);
        if (value.empty() || name.empty()) continue;
        if (name == "number")
            w.number = Cut(value, kNumberMax);
        else if (name == "gender")
            w.gender = Cut(value, kGenderMax);
        else
            prop_update_guarded(&w.props, name, value, kPropReplace);
    }
}

}  // namespace je
