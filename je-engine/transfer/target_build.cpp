/*
 * Turns a matched source pattern into the target shape on the work tree, with the steps sharing
 * their notes through TransferState. The old root and the deletes are recorded first, while the
 * arcs are intact; then unkept arcs are cut, the target pattern is walked recursively to connect
 * or create nodes, and last the deleted nodes' children and places go to their replacements. Cut
 * arcs are only marked, so arc numbers noted early stay usable until tree_arcs_compact runs. A
 * failed build returns a negative value and leaves the work tree partly changed.
 */
#include "je-engine/transfer/target_build.h"

#include "je-engine/base/wildcard.h"
#include "je-engine/transfer/action_program.h"
#include "je-engine/transfer/transfer_state.h"

namespace je {

namespace {

bool ValidNode(const TreeTables& t, int node) { return node >= 0 && node < t.count; }

// Cut arcs count too, so the result is the slot where the next arc is appended; arcpno means the
// node is full.
int ArcCount(const Xnode& x) {
    int n = 0;
    while (n < arcpno && x.arcf[n] != kNoNode) ++n;
    return n;
}

// A full list carries no end mark, which is why the loops over arcs test the slot number before
// the label.
void EndList(Xnode& x, int at) {
    if (at < arcpno) x.arcf[at] = x.nodep[at] = kNoNode;
}

// Points the parent's arc that leads to `from` at `to`; the arc's label, or
// -1 when the parent has none. An arc already cut stays cut and leads nowhere new.
int Redirect(TreeTables& t, int parent, int from, int to) {
    if (!ValidNode(t, parent)) return -1;
    Xnode& p = t.tnode[parent];
    for (int k = 0; k < arcpno && p.arcf[k] != kNoNode; ++k)
        if (p.nodep[k] == from && p.arcf[k] != kDeletedArc) {
            p.nodep[k] = std::uint8_t(to);
            return p.arcf[k];
        }
    return -1;
}

// The label of a live arc from x to child, -1 when there is none.
int LiveArcTo(const Xnode& x, int child) {
    for (int k = 0; k < arcpno && x.arcf[k] != kNoNode; ++k)
        if (x.nodep[k] == child && x.arcf[k] != kDeletedArc) return x.arcf[k];
    return -1;
}

// The old parent's arc to a deleted node leads to its replacement from now
// on, with the label it had, also when the rule cut it: otherwise the
// replacement would name a parent that has no arc to it and compaction would
// orphan it. A target pattern that already put the replacement under the old
// parent keeps that arc alone. The label, or -1 when no arc leads there.
int TakePlace(TargetTree& tree, const DeleteTableEntry& e) {
    TreeTables& t = tree.work;
    if (!ValidNode(t, e.oldParent)) return -1;
    Xnode& p = t.tnode[e.oldParent];
    if (const int label = LiveArcTo(p, e.replacement); label >= 0) return label;
    if (const int label = Redirect(t, e.oldParent, e.node, e.replacement); label >= 0) return label;
    const int k = e.oldArc;
    // tconnode may have given the cut slot of a full parent to another child, so the slot is
    // revived only while it is still marked and still leads to the deleted node.
    if (k < 0 || k >= arcpno || p.nodep[k] != e.node || p.arcf[k] != kDeletedArc) return -1;
    p.arcf[k] = std::uint8_t(e.oldLabel);
    p.nodep[k] = std::uint8_t(e.replacement);
    tree.cutMarks[e.oldParent][k] = 0;
    return e.oldLabel;
}

// Index after an element and the group that follows it.
int SkipElement(const Pattern& p, int i) {
    // In `_=1 ( obj=2 ?adj=8 ( det=9 ) )` brackets are elements too, so ?adj=8 is 3 and its group
    // runs from 4 to 6: the result is 7, the outer closing bracket. A group that never closes
    // gives kPatternElements, which ends the caller's walk.
    if (i + 1 < kPatternElements && p[i + 1].Opens()) {
        int depth = 0;
        for (int j = i + 1; j < kPatternElements && !p[j].Empty(); ++j) {
            if (p[j].Opens()) ++depth;
            if (p[j].Closes() && --depth == 0) return j + 1;
        }
        return kPatternElements;
    }
    return i + 1;
}

}  // namespace

// Unless source and target name different roots, handOver keeps its default, whose oldTop of 255
// tells the later steps that there is nothing to hand over.
void target_root_takeover_prepare(TransferState& state) {
    state.handOver = RootHandOver();
    const std::string& sourceRoot = state.source[0].name;
    const std::string& targetRoot = state.target[0].name;
    if (sourceRoot == targetRoot) return;
    // A root on the delete list is left to the delete table, whose replacement can take over its
    // top flag and its parent.
    if (state.rule != nullptr)
        for (const auto& d : state.rule->deletes)
            if (d.deleted == sourceRoot) return;
    const int node = var_node(state.tree, sourceRoot);
    if (!ValidNode(state.tree.work, node)) return;
    const Xnode& x = state.tree.work.tnode[node];
    state.handOver.oldRoot = std::int16_t(node);
    // Either value differs from 255, so from here on the hand-over counts as pending even for a
    // root that is not the top node.
    state.handOver.oldTop = x.top == 1 ? 1 : 0;
    state.handOver.oldParent = x.top == 1 ? kNoNode : x.rnodep[0];
}

// Resolves the rule's deletes to node numbers, then notes the children each deleted node has to
// pass on. It must run before tree_cut_unkept_arcs, because the search for oldArc passes over cut
// arcs.
void tmkdl(TransferState& state) {
    state.dltbl.clear();
    if (state.rule == nullptr) return;
    TargetTree& tree = state.tree;
    for (const auto& d : state.rule->deletes) {
        if (d.deleted.empty()) break;
        const int node = var_node(tree, d.deleted);
        if (node < 0) continue;
        if (int(state.dltbl.size()) >= kDeleteEntries) break;
        DeleteTableEntry e;
        e.node = std::int16_t(node);
        if (d.replacement.empty()) {
            e.replacement = -1;
        } else if (const int r = var_node(tree, d.replacement); r >= 0) {
            e.replacement = std::int16_t(r);
        } else {
            // The replacement is registered before the target is built, so a target pattern that
            // names it finds this node instead of creating a second one. If no node is left, the
            // entry ends up with -1, the same as a delete without replacement.
            const int created = tndgene(tree);
            if (created >= 0) tregsvar(tree, d.replacement, 'n', created);
            e.replacement = std::int16_t(created);
        }
        // -1 means the replacement gets the children but not the place. A node without parent
        // yields kNoNode instead, so the top flag can still be passed on.
        e.oldParent = d.takePlace == '*' ? tree.work.tnode[node].rnodep[0] : -1;
        if (e.oldParent >= 0 && ValidNode(tree.work, e.oldParent)) {
            const Xnode& p = tree.work.tnode[e.oldParent];
            for (int k = 0; k < arcpno && p.arcf[k] != kNoNode; ++k)
                if (p.nodep[k] == node && p.arcf[k] != kDeletedArc) {
                    e.oldArc = std::int16_t(k);
                    e.oldLabel = p.arcf[k];
                    break;
                }
        }
        state.dltbl.push_back(std::move(e));
    }
    for (auto& e : state.dltbl) {
        if (!ValidNode(tree.work, e.node)) continue;
        const Xnode& x = tree.work.tnode[e.node];
        for (int k = 0; k < arcpno && x.arcf[k] != kNoNode; ++k) {
            bool matched = false;
            // An arc the source pattern bound is the target pattern's business; only arcs the rule
            // did not mention are noted for the move. The bindings have one slot more than the
            // variables, for the end mark, hence the <=.
            for (int b = 0; b <= vltlen && tree.bindings[b].parent != kNoNode; ++b)
                matched =
                    matched || (tree.bindings[b].parent == e.node && tree.bindings[b].arc == k);
            if (matched) continue;
            e.childLabels.push_back(x.arcf[k]);
            e.childNodes.push_back(x.nodep[k]);
        }
    }
}

// Cuts each arc that was matched but has target -1 in its binding. The arc is marked and not
// removed, because other bindings and the delete table refer to arcs by slot number. Variables
// without an arc have parent -1 and are passed over.
void tree_cut_unkept_arcs(TransferState& state) {
    TargetTree& tree = state.tree;
    TreeTables& t = tree.work;
    for (int b = 0; b <= vltlen && tree.bindings[b].parent != kNoNode; ++b) {
        const VariableBinding& r = tree.bindings[b];
        if (r.parent < 0 || r.target != -1) continue;
        if (!ValidNode(t, r.parent) || r.arc < 0 || r.arc >= arcpno) continue;
        Xnode& p = t.tnode[r.parent];
        if (p.arcf[r.arc] == kNoNode) continue;
        tree.cutMarks[r.parent][r.arc] = -1;
        p.arcf[r.arc] = kDeletedArc;
        tree.arcsChanged[r.parent] = 1;
        const int child = p.nodep[r.arc];
        // The child loses its parent, but the cut arc still holds the child's number, which is how
        // TakePlace recognises the slot later.
        if (ValidNode(t, child)) t.tnode[child].rarcf[0] = t.tnode[child].rnodep[0] = kNoNode;
    }
}

// The result is 0 for a node in the delete table and 1 otherwise, also for a name that is not
// bound to a node.
int var_node_deleted(const TransferState& state, std::string_view name) {
    const int node = var_node(state.tree, name);
    if (node < 0) return 1;
    for (const auto& e : state.dltbl)
        if (e.node == node) return 0;
    return 1;
}

// Notes the old root's arcs that must follow a root change, picks the pattern to build and builds
// it. With build 0 nothing is touched and the result is 0.
int target_pattern_create(TransferState& state, int build, int mode) {
    if (build == 0) return 0;
    state.savedArcs.clear();
    TargetTree& tree = state.tree;
    if (state.handOver.oldTop != 255) {
        const int node = var_node(tree, state.source[0].name);
        if (ValidNode(tree.work, node)) {
            const Xnode& x = tree.work.tnode[node];
            for (int k = 0; k < arcpno && x.arcf[k] != kNoNode; ++k) {
                if (x.arcf[k] == kDeletedArc) continue;
                if (!IsSentenceLevelLabel(tree.snap.LabelName(x.arcf[k]))) continue;
                bool bound = false;
                // An arc whose child is bound to a variable is placed by the pattern itself;
                // saving it as well would hang the child under the new root twice.
                for (int v = 0; v < vltlen && !tree.varlst[v].name.empty(); ++v)
                    bound =
                        bound || (tree.varlst[v].kind == 'n' && tree.varlst[v].value == x.nodep[k]);
                if (!bound) state.savedArcs.push_back({std::int16_t(k), x.nodep[k], x.arcf[k]});
            }
        }
    }
    if (mode == 0) {
        // The old root's name had to be read from the source pattern above, since this copy
        // overwrites it.
        state.source = state.target;
        state.current = &state.source;
    } else {
        state.current = &state.target;
    }
    return target_pattern_build(state) < 0 ? -1 : 0;
}

int action_program_run(TransferState& state, std::string_view action, int build, int mode) {
    if (target_pattern_create(state, build, mode) < 0) return -1;
    if (!action.empty()) tlistact_program(state, action);
    return 0;
}

// Finds or creates the target's root, moves the old root's role to it and then connects the rest
// of the pattern. The saved arcs go in first, so they precede the arcs the pattern adds.
int target_pattern_build(TransferState& state) {
    TargetTree& tree = state.tree;
    TreeTables& t = tree.work;
    const Pattern& p = *state.current;
    int root = var_node(tree, p[0].name);
    if (root < 0) {
        root = tndgene(tree);
        if (root < 0) return root;
        tregsvar(tree, p[0].name, 'n', root);
    }
    const RootHandOver& h = state.handOver;
    if (h.oldTop != 255 && ValidNode(t, h.oldRoot) && h.oldRoot != root) {
        Xnode& r = t.tnode[root];
        Xnode& old = t.tnode[h.oldRoot];
        if (h.oldTop == 1) {
            r.top = 1;
            // One top node: the old root gives its flag up.
            old.top = 0;
        }
        int n = ArcCount(r);
        for (const SavedArc& a : state.savedArcs) {
            // When the new root is full, the arcs not yet moved stay live on the old root, as each
            // one is cut there only after its move.
            if (n >= arcpno) break;
            r.arcf[n] = std::uint8_t(a.label);
            r.nodep[n] = std::uint8_t(a.child);
            ++n;
            if (ValidNode(t, a.child)) {
                t.tnode[a.child].rarcf[0] = std::uint8_t(a.label);
                t.tnode[a.child].rnodep[0] = std::uint8_t(root);
            }
            old.arcf[a.arc] = kDeletedArc;
            tree.arcsChanged[h.oldRoot] = 1;
        }
        EndList(r, n);
        // The old parent's arc now leads to the new root and keeps its label, so the old root's
        // parent label is copied to match.
        if (h.oldParent != kNoNode) {
            Redirect(t, h.oldParent, h.oldRoot, root);
            r.rnodep[0] = std::uint8_t(h.oldParent);
            r.rarcf[0] = old.rarcf[0];
        }
    }
    int next = 0;
    return tlistact(state, root, 1, next);
}

// Handles the bracketed group at index, calling itself for the group under each element. next
// receives the index after the closing bracket, or index itself when no group starts there. The
// result is 0, or -1 when a bracket opens without an element before it or a connection fails.
int tlistact(TransferState& state, int parent, int index, int& next) {
    TargetTree& tree = state.tree;
    const Pattern& p = *state.current;
    next = index;
    if (index >= kPatternElements || !p[index].Opens()) return 0;
    int i = index + 1;
    while (i < kPatternElements && !p[i].Empty() && !p[i].Closes()) {
        if (p[i].Opens()) return -1;
        const PatternElement& e = p[i];
        int node = -1;
        // A new node's number equals the count before its creation, so node == remembered later
        // tells that this element made the node.
        const int remembered = tree.work.count;
        // Target -1 marks an element that still needs its arc; any other element already hangs in
        // place, and only its group is worked through.
        if (e.target == -1) {
            const int r = tconnect(state, i, parent);
            if (r == -2) {
                i = SkipElement(p, i);
                continue;
            }
            if (r < 0) return -1;
            node = r;
        } else {
            node = var_node(tree, e.name);
            if (node < 0) {
                i = SkipElement(p, i);
                continue;
            }
        }
        int after = i + 1;
        if (const int r = tlistact(state, node, i + 1, after); r != 0) return r;
        // A '+' node made here that got no children is taken back. In `+adv=6 ( ?adj=7 )` with 7
        // unbound, the inner element is skipped, node 6 stays empty, and the arc, the variable and
        // the count return to what they were. Nothing made under it remains, so it is the last
        // node and lowering the count is enough.
        if (e.target == -1 && e.nodeMode == '+' && node == remembered &&
            tree.work.tnode[node].arcf[0] == kNoNode) {
            Xnode& x = tree.work.tnode[node];
            x.rarcf[0] = x.rnodep[0] = kNoNode;
            Xnode& px = tree.work.tnode[parent];
            for (int k = 0; k < arcpno && px.arcf[k] != kNoNode; ++k)
                if (px.nodep[k] == node) {
                    px.arcf[k] = px.nodep[k] = kNoNode;
                    break;
                }
            var_unbind_node(tree, node);
            tree.work.count = remembered;
            tree.work.tnode[remembered].top = kNoNode;
        }
        i = after;
    }
    next = i < kPatternElements && p[i].Closes() ? i + 1 : i;
    return 0;
}

// Returns the node it hung under parent, -1 when the build must fail, or -2 when the element is
// optional ('?' or '&') and unbound, which the caller answers by skipping its group.
int tconnect(TransferState& state, int index, int parent) {
    TargetTree& tree = state.tree;
    const PatternElement& e = (*state.current)[index];
    int node = var_node(tree, e.name);
    if (node < 0) {
        if (e.nodeMode == '?' || e.nodeMode == '&') return -2;
        node = tndgene(tree);
        if (node < 0) return -1;
        tregsvar(tree, e.name, 'n', node);
    }
    int label = -1;
    // The label comes from an arc variable the match has bound; a name that is unbound or stands
    // for a node fails the build. A literal label is added to the table when it is new.
    if (e.arcMode == 'v' || e.arcMode == 'w') {
        const int v = var_find(tree, e.label);
        if (v < 0 || tree.varlst[v].kind != 'a') return -1;
        label = tree.varlst[v].value;
    } else {
        label = arc_label_index(tree.work, e.label);
        if (label < 0) return -1;
    }
    if (tconnode(tree, parent, node, label) < 0) return -1;
    return node;
}

// Appends the noted children to each replacement and, where the entry asks for it, gives it the
// deleted node's place. It runs after the build, so that TakePlace can see whether the pattern
// already connected the replacement.
void dltbl_move_children(TransferState& state) {
    TreeTables& t = state.tree.work;
    for (const auto& e : state.dltbl) {
        if (e.replacement < 0 || !ValidNode(t, e.replacement) || !ValidNode(t, e.node)) continue;
        Xnode& r = t.tnode[e.replacement];
        int n = ArcCount(r);
        for (std::size_t c = 0; c < e.childNodes.size(); ++c) {
            if (e.childLabels[c] == kDeletedArc) continue;
            if (n >= arcpno) break;
            const int child = e.childNodes[c];
            r.arcf[n] = std::uint8_t(e.childLabels[c]);
            r.nodep[n] = std::uint8_t(child);
            ++n;
            if (ValidNode(t, child)) {
                t.tnode[child].rarcf[0] = std::uint8_t(e.childLabels[c]);
                t.tnode[child].rnodep[0] = std::uint8_t(e.replacement);
            }
        }
        EndList(r, n);
        if (e.oldParent == -1) continue;
        Xnode& deleted = t.tnode[e.node];
        // The flag moves instead of being copied, so the tree keeps a single top node.
        if (deleted.top == 1) {
            r.top = 1;
            deleted.top = 0;
        }
        if (e.oldParent != kNoNode) {
            const int label = TakePlace(state.tree, e);
            r.rnodep[0] = std::uint8_t(e.oldParent);
            if (label >= 0) r.rarcf[0] = std::uint8_t(label);
        }
    }
}

}  // namespace je
