/*
 * Decides whether a rule's pattern, a flat element list with "(" and ")" marks, fits the tree
 * around an anchor node, and binds variables on the way. pattern_match_at climbs from the element
 * named "1" to the pattern root, recording the path in state.upward, then descends from the root
 * through the child groups, where path elements must land on their recorded nodes. When the
 * descent fails, optional_backtrack switches off one optional element in the shared state.current
 * and the descent restarts. Those marks stay in the state, so a pattern must be restored before
 * its next match.
 */
#include "je-engine/transfer/source_match.h"

#include <array>
#include <cstdio>

#include "je-engine/base/wildcard.h"
#include "je-engine/rules/target_word_record.h"
#include "je-engine/transfer/compiled_condition.h"
#include "je-engine/transfer/condition_text.h"
#include "je-engine/transfer/transfer_state.h"

namespace je {

namespace {

// The copies supply terminated strings, which a string_view does not promise; 0 from
// wildcard_match means a match.
bool Matches(std::string_view text, std::string_view pattern) {
    return wildcard_match(std::string(text).c_str(), std::string(pattern).c_str()) == 0;
}

int FindElement(const Pattern& p, std::string_view name) {
    for (int i = 0; i < kPatternElements && !p[i].Empty(); ++i)
        if (!p[i].Opens() && !p[i].Closes() && p[i].name == name) return i;
    return -1;
}

// The element before the "(" that opens the group holding element i; -1 when none.
int GroupOwner(const Pattern& p, int i) {
    // Going left, a ")" starts a nested group to pass over and its "(" ends it. In "_=2 ( det=4 (
    // x=5 ) obj=1 )" obj is element 6: the marks at 5 and 3 cancel, and the "(" at 1 gives owner
    // 0.
    int depth = 0;
    for (int j = i - 1; j >= 0; --j) {
        if (p[j].Closes()) ++depth;
        if (p[j].Opens()) {
            if (depth == 0) return j - 1;
            --depth;
        }
    }
    return -1;
}

// Upward, Root and From must run in that order: Root reads the path Upward leaves, and From starts
// at the node Root stores. The pattern is held by reference, so state.current must be set before
// construction and stay the same, because optional_backtrack reads it again.
class Matcher {
  public:
    Matcher(TransferState& state, int mode) : s_(state), p_(*state.current), mode_(mode) {}

    // A negative index means no condition. Without a compiled table a set index also passes here,
    // whereas rule_condition_check lets it fail.
    bool ElementCondition(int condition) {
        if (condition < 0) return true;
        if (mode_ == kTextConditions) return tcond_or(s_, s_.ConditionText(condition)) == 1;
        if (s_.compiled == nullptr || s_.compiled->cndtbl2.empty()) return true;
        return tstr_cndchk_main(s_, condition) == 1;
    }

    // Climbs pattern and tree together, one group per round. Returns 1 at the root, 0 when a label
    // does not fit, -1 when "1", a parent or an owner is lacking, -2 when the path table is full.
    // The path may be used only after 1.
    int Upward(int node, int climb) {
        const TreeTables& t = s_.tree.snap;
        int i = FindElement(p_, "1");
        if (i < 0) return -1;
        int k = 0;
        while (true) {
            const PatternElement& e = p_[i];
            // The empty entry closes the list and hides the rest of a longer path from an earlier
            // match. It needs room too, so the root can sit at k = 13 at most.
            if (e.label == " ") {
                s_.upward[k] = {e.name, "", std::int16_t(node)};
                if (k + 1 > kUpwardEntries - 1) return -2;
                s_.upward[k + 1] = UpwardEntry();
                return 1;
            }
            if (node < 0 || node >= t.count || t.tnode[node].rnodep[0] == kNoNode) return -1;
            // Recorded before the coordination climb, so the variable keeps this node even if the
            // label is tested on a higher one.
            s_.upward[k] = {e.name, std::string(t.ParentLabel(node)), std::int16_t(node)};
            if (++k > kUpwardEntries - 1) return -2;
            // Steps from a conjunct to the head of its coordination. With verb -obj- head -cjand-
            // conj -suba- anchor and an element obj, node moves from anchor to head, whose label
            // obj fits. A head that itself hangs on suba is climbed from again.
            if (t.ParentLabel(node) == "suba") {
                for (int guard = 0; guard < nodeno; ++guard) {
                    const int p = t.tnode[node].rnodep[0];
                    if (p == kNoNode || !Matches(t.ParentLabel(p), "cja*")) break;
                    // An element that asks for suba or takes any label is tested on the arc
                    // directly above, without climbing.
                    if (e.label == "suba" || e.arcMode == 'w' || climb == 0) break;
                    node = t.tnode[p].rnodep[0];
                    if (node == kNoNode || t.ParentLabel(node) != "suba") break;
                }
            }
            if (node == kNoNode) return -1;
            const std::string_view label = t.ParentLabel(node);
            if (e.arcMode == 'w') {
                if (IsSentenceLevelLabel(label)) return 0;
            } else if (!Matches(label, e.label)) {
                return 0;
            }
            i = GroupOwner(p_, i);
            if (i < 0) return -1;
            node = t.tnode[node].rnodep[0];
        }
    }

    const UpwardEntry* Upward(std::string_view name) const {
        for (const auto& u : s_.upward) {
            if (u.name.empty()) break;
            if (u.name == name) return &u;
        }
        return nullptr;
    }
    bool IsUpwardNode(int node) const {
        for (const auto& u : s_.upward) {
            if (u.name.empty()) break;
            if (u.node == node) return true;
        }
        return false;
    }

    // Binds before testing, since the condition may read the root's variable; a failure clears the
    // slot again.
    bool Root() {
        const int root = [&] {
            int k = 0;
            while (k + 1 < kUpwardEntries && !s_.upward[k + 1].name.empty()) ++k;
            return int(s_.upward[k].node);
        }();
        const PatternElement& e = p_[0];
        var_bind(s_.tree, 1, e.name, 'n', root, -1, -1, e.target);
        if (!ElementCondition(e.condition)) {
            s_.tree.varlst[1].name.clear();
            s_.tree.bindings[1].parent = kNoNode;
            return false;
        }
        rootNode_ = root;
        return true;
    }

    // Repeats the whole descent after each dropped element. A successful backtrack switches off at
    // least one active element, so the loop ends. The tried marks are cleared each time because
    // they must describe the latest attempt only.
    bool From() {
        for (int attempt = 0; attempt <= kPatternElements; ++attempt) {
            for (auto& e : p_) e.tried = 0;
            int index = pattern_next_active(p_, 1);
            int slot = 2;
            if (Children(rootNode_, index, slot)) return true;
            if (optional_backtrack(s_, pattern_next_active(p_, 1)) == 0) return false;
        }
        return false;
    }

    // Matches one group below node and moves index and slot past what it used. No "(" at index
    // means a leaf, which matches. tries holds, for each position of this group, the arc in use,
    // so arcs are not shared within the group.
    bool Children(int node, int& index, int& slot) {
        if (index >= kPatternElements || !p_[index].Opens()) return true;
        std::array<std::int16_t, childlen> tries;
        tries.fill(-1);
        index = pattern_next_active(p_, index + 1);
        if (index > kPatternElements - 1) return false;
        for (int i = 0;; ++i) {
            if (index > kPatternElements - 1) return false;
            if (p_[index].Closes()) {
                index = pattern_next_active(p_, index + 1);
                return true;
            }
            if (p_[index].Empty()) return false;
            if (i > childlen - 1) {
                if (const RuleDiagnostics* d = s_.services.diagnostics; d && d->err)
                    std::fputs(d->japaneseMessages ? "*** childlen \xC9\xD4\xC2\xAD!!! ***\n"
                                                   : "*** constant 'childlen' not enough !!! ***\n",
                               d->err);
                return false;
            }
            bool ok = false, retry = false;
            // On retry the arc fitted but its subtree did not; the same position goes on to later
            // arcs until Arc finds none.
            do {
                ok = Element(node, index, tries, i, slot, retry);
            } while (retry);
            if (!ok) {
                index = group_skip(p_, index);
                return false;
            }
        }
    }

    // For a '!' element the outcome is reversed: no fitting arc is success, and an arc whose
    // subtree also matches is failure with the slot cleared.
    bool Element(int node, int& index, std::array<std::int16_t, childlen>& tries, int i, int& slot,
                 bool& retry) {
        retry = false;
        // Reached after a '!' element that found no arc: its group is still ahead and is passed
        // over, using up a position of its own.
        if (p_[index].Opens()) {
            index = group_skip(p_, index);
            return true;
        }
        if (p_[index].Closes()) return true;
        PatternElement& e = p_[index];
        e.tried = 1;
        const int savedIndex = index, savedSlot = slot;
        int label = 0, child = 0;
        if (!Arc(node, e, tries, i, slot, label, child)) {
            tries[i] = -1;
            if (e.nodeMode == '!') {
                index = pattern_next_active(p_, index + 1);
                return true;
            }
            return false;
        }
        // Here the label is a variable name, bound as kind 'a' to the arc's label, so the element
        // takes two slots.
        if (e.arcMode == 'v' || e.arcMode == 'w') {
            var_bind(s_.tree, slot + 1, e.label, 'a', label, -1, -1, -1);
            ++slot;
        }
        ++slot;
        if (slot < vltlen) s_.tree.varlst[slot].name.clear();
        s_.tree.bindings[std::min(slot, vltlen)].parent = kNoNode;
        index = pattern_next_active(p_, index + 1);
        const bool subtree = Children(child, index, slot);
        // Index and slot go back to this element, but tries[i] stays, which makes Arc continue
        // after the failed arc.
        if (!subtree) {
            index = savedIndex, slot = savedSlot;
            Unbind(slot);
            retry = true;
            return e.nodeMode == '!';
        }
        if (e.nodeMode == '!') {
            index = savedIndex, slot = savedSlot;
            Unbind(slot);
            return false;
        }
        return true;
    }

    void Unbind(int slot) {
        if (slot < vltlen) s_.tree.varlst[slot].name.clear();
        s_.tree.bindings[std::min(slot, vltlen)].parent = kNoNode;
    }

    bool Arc(int node, const PatternElement& e, std::array<std::int16_t, childlen>& tries, int i,
             int slot, int& labelOut, int& childOut) {
        const TreeTables& t = s_.tree.snap;
        if (node < 0 || node >= t.count || slot >= vltlen) return false;
        const Xnode& x = t.tnode[node];
        // The variable is bound first because the condition may refer to it. An arc with a cut
        // mark of -1 serves only elements that have a target index.
        auto accept = [&](int parent, int k) {
            const Xnode& px = t.tnode[parent];
            if (s_.tree.cutMarks[parent][k] == -1 && e.target == -1) return false;
            var_bind(s_.tree, slot, e.name, 'n', px.nodep[k], parent, k, e.target);
            if (!ElementCondition(e.condition)) return false;
            labelOut = px.arcf[k];
            childOut = px.nodep[k];
            tries[i] = std::int16_t(k);
            return true;
        };
        bool found = false;
        // A path element has just one possible node, so it is tried once; on a retry tries[i] is
        // no longer -1 and the search fails. Upward has already tested its label.
        if (const UpwardEntry* bound = Upward(e.name)) {
            if (tries[i] == -1) {
                int parent = -1, arc = -1;
                for (int k = 0; k < arcpno && x.arcf[k] != kNoNode && arc < 0; ++k)
                    if (x.nodep[k] == bound->node && x.arcf[k] != kDeletedArc)
                        parent = node, arc = k;
                // Looks for the path node below a child's conjunction, mirroring the climb in
                // Upward. The binding gets the real parent, the conjunction, and its arc 0.
                for (int k = 0; k < arcpno && x.arcf[k] != kNoNode && arc < 0; ++k) {
                    const int c = x.nodep[k];
                    if (c >= t.count) continue;
                    const Xnode& cx = t.tnode[c];
                    for (int j = 0; j < arcpno && cx.arcf[j] != kNoNode && arc < 0; ++j) {
                        const int m = cx.nodep[j];
                        if (m >= t.count || !Matches(t.LabelName(cx.arcf[j]), "cja*")) continue;
                        const Xnode& mx = t.tnode[m];
                        if (t.LabelName(mx.arcf[0]) == "suba" && mx.nodep[0] == bound->node)
                            parent = m, arc = 0;
                    }
                }
                found = arc >= 0 && accept(parent, arc);
            }
        } else {
            for (int k = tries[i] + 1; k < arcpno && x.arcf[k] != kNoNode; ++k) {
                bool taken = false;
                // Arcs held by earlier positions are barred, so two obj elements need two obj
                // arcs.
                for (int j = 0; j < i; ++j) taken = taken || tries[j] == k;
                if (taken || IsUpwardNode(x.nodep[k]) || x.arcf[k] == kDeletedArc) continue;
                const std::string_view label = t.LabelName(x.arcf[k]);
                bool ok = false;
                if (e.arcMode == 'w')
                    ok = !IsSentenceLevelLabel(label);
                else if (e.arcMode == 'o')
                    ok = tw_match_any(wildcard_match, std::string(label), e.label) == 0;
                else
                    ok = Matches(label, e.label);
                if (ok && accept(node, k)) {
                    found = true;
                    break;
                }
            }
        }
        // A candidate rejected by its condition has already been bound, so the slot is cleared
        // when none is accepted.
        if (!found) Unbind(slot);
        return found;
    }

    // Returns 0 for a match and 1 for none. records[0] is read unchecked, so callers test
    // HasCompiled first.
    int UserFunctionScan() {
        const auto& records = s_.compiled->cndtbl2;
        const std::uint8_t firstConnector = records[0].connector;
        for (std::size_t j = 0; j < records.size(); ++j) {
            if (records[j].owner != kOwnerUserFunction) continue;
            const bool holds = tstr_cndchk_main(s_, int(j)) == 1;
            if (holds && (firstConnector == 0 || firstConnector == 2)) return 0;
            if (!holds && (records[j].connector == 0 || records[j].connector == 1)) return 1;
        }
        return 1;
    }

    bool HasCompiled() const { return s_.compiled != nullptr && !s_.compiled->cndtbl2.empty(); }
    bool GlobalCompiled() const {
        return HasCompiled() && (s_.compiled->cndtbl2[0].owner == kOwnerCustomSetting ||
                                 s_.compiled->cndtbl2[0].owner == kOwnerBlackboard);
    }
    bool GlobalText() {
        if (s_.rule == nullptr || s_.rule->conditions[0].label != "$") return true;
        return tcond_or(s_, s_.rule->conditions[0].text) == 1;
    }

    TransferState& s_;
    Pattern& p_;
    int mode_;
    int rootNode_ = -1;
};

}  // namespace

bool IsSentenceLevelLabel(std::string_view label) {
    static constexpr std::array<std::string_view, 10> kLabels = {
        "sent", "parag", "segm", "ins", "ins0", "insc", "insp", "parl", "parr", "fix"};
    for (auto l : kLabels)
        if (l == label) return true;
    return false;
}

// Stops at the end mark whatever its active flag. The result can be kPatternElements, which
// callers must test before indexing.
int pattern_next_active(const Pattern& pattern, int index) {
    while (index < kPatternElements && !pattern[index].Empty() && pattern[index].active != 1)
        ++index;
    return index;
}

// From a "(" this gives the next active element after its partner: in "_=1 ( obj=2 ( det=3 ) mod=4
// )" index 3 gives 6. An unclosed group gives kPatternElements.
int group_skip(const Pattern& p, int index) {
    int depth = 0;
    for (int j = index; j < kPatternElements && !p[j].Empty(); ++j) {
        if (p[j].Opens()) ++depth;
        if (p[j].Closes()) {
            if (depth <= 1) return pattern_next_active(p, j + 1);
            --depth;
        }
    }
    return kPatternElements;
}

// Switches off the element's own group with both marks, or its "(" would be taken for a member of
// the parent group. In "_=1 ( ?iobj=4 ( det=5 ) obj=2 )" index 2 switches off 2 to 5.
void optional_drop(Pattern& p, int index) {
    if (index < 0 || index >= kPatternElements) return;
    p[index].active = 0;
    if (index + 1 < kPatternElements && p[index + 1].Opens()) {
        int depth = 0;
        for (int j = index + 1; j < kPatternElements && !p[j].Empty(); ++j) {
            p[j].active = 0;
            if (p[j].Opens()) ++depth;
            if (p[j].Closes() && --depth == 0) break;
        }
    }
}

// Matching runs from left to right, so the last tried member of the group is where it stopped.
// That member's own group is searched first: in "_=1 ( obj=2 ( ?det=3 ) )" last is obj at 2, and
// the inner call drops det at 4. Returns 1 only if something was dropped.
int optional_backtrack(TransferState& state, int index) {
    Pattern& p = *state.current;
    if (index < 0 || index >= kPatternElements || !p[index].Opens()) return 0;
    int last = -1;
    int j = pattern_next_active(p, index + 1);
    while (j < kPatternElements && !p[j].Empty() && !p[j].Closes()) {
        if (p[j].Opens()) {
            j = group_skip(p, j);
            continue;
        }
        if (!p[j].tried) break;
        last = j;
        j = pattern_next_active(p, j + 1);
    }
    if (last < 0 || p[last].nodeMode == '!') return 0;
    const int below = pattern_next_active(p, last + 1);
    if (below < kPatternElements && p[below].Opens() && optional_backtrack(state, below) == 1)
        return 1;
    if (p[last].nodeMode == '?') {
        optional_drop(p, last);
        return 1;
    }
    return 0;
}

int pattern_match_at(TransferState& state, int node, int mode, int climb) {
    Matcher m(state, mode);
    // The anchor is bound as "1" ahead of all checks, since a global condition may refer to it.
    var_bind(state.tree, 0, "1", 'n', node, -1, -1, 0);
    if (mode == kTextConditions) {
        if (!m.GlobalText()) return 2;
    } else if (m.GlobalCompiled() && tstr_cndchk_main(state, 0) != 1) {
        return 2;
    }
    const Pattern& p = *state.current;
    // Rejects early on the anchor's own condition, before any climb, if its record has connector 0
    // and either a constant right side or one of the two operators named here. An anchor that is
    // the root is left to Root.
    if (mode == kCompiledWithUser && m.HasCompiled() && p[0].name != "1") {
        const int anchor = FindElement(p, "1");
        const int c = anchor >= 0 ? p[anchor].condition : -1;
        if (c >= 0 && std::size_t(c) < state.compiled->cndtbl2.size()) {
            const ConditionRecord& r = state.compiled->cndtbl2[std::size_t(c)];
            const bool constant = r.rightKind == kRightLiteral || r.rightKind == kRightList ||
                                  r.rightKind == kRightNumber || r.Operator() == "?" ||
                                  r.Operator() == "!?";
            if (r.connector == 0 && constant && tstr_cndchk_main(state, c) != 1) return 2;
        }
    }
    if (m.Upward(node, climb) <= 0) return 1;
    if (!m.Root()) return 1;
    if (!m.From()) return 1;
    if (mode == kCompiledWithUser && m.HasCompiled() &&
        state.compiled->cndtbl2[0].owner == kOwnerUserFunction)
        return m.UserFunctionScan();
    return 0;
}

// Tests conditions on the node alone, without walking the tree. In the compiled modes one kind
// decides: a global condition, else user functions if the mode includes them, else the first
// element's own.
bool rule_condition_check(TransferState& state, int node, int mode) {
    Matcher m(state, mode);
    const PatternElement& first = (*state.current)[0];
    var_bind(state.tree, 0, first.name, 'n', node, -1, -1, first.target);
    if (mode == kTextConditions) {
        if (!m.GlobalText()) return false;
        return m.ElementCondition(first.condition);
    }
    if (!m.HasCompiled()) return first.condition < 0;
    if (m.GlobalCompiled()) return tstr_cndchk_main(state, 0) == 1;
    if (mode == kCompiledWithUser && state.compiled->cndtbl2[0].owner == kOwnerUserFunction)
        return m.UserFunctionScan() == 0;
    return first.condition < 0 || tstr_cndchk_main(state, first.condition) == 1;
}

namespace {

// The variable of the element owning the group that holds "1"; false when
// the pattern has no "1".
bool AnchorParent(const Pattern& p, std::string& out) {
    const int i = FindElement(p, "1");
    if (i < 0) return false;
    out.clear();
    if (i == 0) return true;
    const int owner = GroupOwner(p, i);
    if (owner >= 0) out = p[owner].name;
    return true;
}

}  // namespace

// Compares only the names of the owning elements, so a different arc label above "1" gives 0. A
// pattern lacking "1" counts as changed.
int anchor_parent_changed(const TransferState& state) {
    std::string target, source;
    if (!AnchorParent(state.target, target)) return 1;
    if (!AnchorParent(state.source, source)) return 1;
    return target == source ? 0 : 1;
}

// state is written only for kinds 16 to 19 and otherwise keeps the caller's value. Kind 16 with
// "#" gives flag 1, state 0, selector -1.
void rule_kind_decode(int kind, std::string_view text, int& flag, int& state, int& selector) {
    flag = kind == 16 || kind == 18 ? 1 : 0;
    if (kind == 18 || kind == 19) state = -1;
    if (kind == 16 || kind == 17) state = text != "#" ? 1 : 0;
    selector = kind == 64 ? 0 : kind == 68 ? 1 : -1;
}

std::string default_lex_rule_for_pos(const std::vector<DefaultLexRule>& entries,
                                     std::string_view pos) {
    // The first fitting entry wins, and only the first 20 are considered.
    for (std::size_t i = 0; i < entries.size() && i < 20; ++i)
        if (Matches(pos, entries[i].posPattern)) return entries[i].ruleText;
    return {};
}

}  // namespace je
