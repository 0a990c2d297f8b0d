/*
 * Keeps the tree tables and the variable list that the transfer rules work on. Rules change the
 * work tables, while the traversal order and the label masks are read from the snapshot, so they
 * stay steady during a rewrite. Arc lists end at kNoNode, cut arcs stay in them as kDeletedArc
 * until compaction, and the node and variable lists carry end marks that each insertion renews.
 * Node features can own property cells, so copying or clearing whole trees goes through the
 * snapshot functions and tree_clear, which handle the cells.
 */
#include "je-engine/transfer/target_tree.h"

#include <algorithm>

namespace je {

std::string_view TreeTables::LabelName(std::uint8_t label) const {
    if (label >= arcfno) return {};
    return tarcftr[label];
}

bool TreeTables::HasArc(int node, std::string_view label) const {
    if (node < 0 || node >= nodeno) return false;
    const Xnode& x = tnode[std::size_t(node)];
    for (int k = 0; k < arcpno && x.arcf[std::size_t(k)] != kNoNode; ++k)
        if (x.arcf[std::size_t(k)] != kDeletedArc && LabelName(x.arcf[std::size_t(k)]) == label)
            return true;
    return false;
}

// The count can drop when a node is taken back, while its feature record still holds data. The
// mark remembers the highest count reached, so copying and clearing reach such records too.
int TreeTables::ItemExtent() const { return std::clamp(std::max(count, itemMark), 0, nodeno); }

// Copies only the feature records in use and resets the rest of its own: with 5 used in the source
// and 8 here, 0 to 4 are copied and 5 to 7 are reset. Property handles are copied as plain
// numbers, so afterwards both tables name the same cells; CopyTables puts that right.
TreeTables& TreeTables::operator=(const TreeTables& from) {
    if (this == &from) return *this;
    const int used = from.ItemExtent();
    const int old = ItemExtent();
    tnode = from.tnode;
    for (int i = 0; i < used; ++i) nodeftr[std::size_t(i)] = from.nodeftr[std::size_t(i)];
    for (int i = used; i < old; ++i) nodeftr[std::size_t(i)] = NodeFeatures();
    tarcftr = from.tarcftr;
    count = from.count;
    labelCount = from.labelCount;
    itemMark = from.itemMark;
    return *this;
}

// Property handles are simply overwritten, so their cells have to be given up before this is
// called, as tree_clear does.
void TreeTables::Reset() {
    for (int i = 0, used = ItemExtent(); i < used; ++i) nodeftr[std::size_t(i)] = NodeFeatures();
    tnode.fill(Xnode());
    tnode[0].top = kNoNode;
    for (std::string& label : tarcftr) label.clear();
    count = labelCount = itemMark = 0;
}

std::string_view TreeTables::ParentLabel(int node) const {
    if (node < 0 || node >= nodeno || tnode[node].rnodep[0] == kNoNode) return {};
    return LabelName(tnode[node].rarcf[0]);
}

// Appends a blank node to the work tree and returns its number, which is the old count, or -1 when
// the tree is full. The node has no arc or parent yet; tconnode supplies them.
int tndgene(TargetTree& tree) {
    TreeTables& t = tree.work;
    if (t.count >= kMaxTreeNodes) return -1;
    const int n = t.count;
    Xnode& x = t.tnode[n];
    x = Xnode();
    x.top = 0;
    x.feature = std::uint8_t(n);
    NodeFeatures& f = t.nodeftr[n];
    // This one rule value outlives the reset of the feature record, so a new node starts with what
    // the record held there before.
    const std::int32_t keep = f.rules[kkrprsp];
    f = NodeFeatures();
    f.rules[kkrprsp] = keep;
    tree.arcsChanged[n] = 0;
    tree.cutMarks[n].fill(0);
    // The node after the last one carries the end mark that tree_parent_normalize stops at, so the
    // table needs a slot beyond kMaxTreeNodes nodes.
    t.tnode[n + 1].top = kNoNode;
    t.count = n + 1;
    t.itemMark = std::max(t.itemMark, t.count);
    return n;
}

namespace {

// The child ends up with this one parent and is no longer top. An arc that a former parent has to
// the child is left as it is.
void AttachParent(Xnode& child, int parent, int label) {
    child.rarcf[0] = std::uint8_t(label);
    child.rnodep[0] = std::uint8_t(parent);
    child.rarcf[1] = child.rnodep[1] = kNoNode;
    child.top = 0;
}

}  // namespace

// Looks for a slot in three steps: an arc that already leads to the child, cut or not, which is
// relabelled; else the first free slot; else, in a full list, the last cut arc. Connecting a pair
// again therefore makes no second arc.
int tconnode(TargetTree& tree, int parent, int child, int label) {
    TreeTables& t = tree.work;
    if (parent < 0 || parent >= t.count || child < 0 || child >= t.count) return -1;
    Xnode& p = t.tnode[parent];
    int slot = -1;
    int k = 0;
    for (; k < arcpno && p.arcf[k] != kNoNode; ++k)
        if (p.nodep[k] == child) {
            slot = k;
            break;
        }
    if (slot < 0) {
        if (k < arcpno) {
            slot = k;
            // Slots past the end may hold old values, so the end mark has to move along with the
            // appended arc.
            if (k + 1 < arcpno) p.arcf[k + 1] = p.nodep[k + 1] = kNoNode;
        } else {
            for (int j = arcpno - 1; j >= 0; --j)
                if (p.arcf[j] == kDeletedArc) {
                    slot = j;
                    break;
                }
        }
    }
    // A full node would lose the child while the rule went on as if it had
    // been connected: refuse, so that the rule's building fails.
    if (slot < 0) return -1;
    p.arcf[slot] = std::uint8_t(label);
    p.nodep[slot] = std::uint8_t(child);
    AttachParent(t.tnode[child], parent, label);
    return 0;
}

int arc_label_index(TreeTables& t, std::string_view name) {
    for (int i = 0; i < t.labelCount; ++i)
        if (t.tarcftr[i] == name) return i;
    if (t.labelCount >= kMaxArcLabels) return -1;
    const int i = t.labelCount++;
    t.tarcftr[i] = std::string(name.substr(0, kArcLabelTextMax));
    if (i + 1 < arcfno) t.tarcftr[i + 1].clear();
    return i;
}

// Writes the variable and its binding at index and ends both lists right after it, so binding
// below the current end drops the later variables. Names are cut to 9 characters, and an index
// outside the list is ignored.
void var_bind(TargetTree& tree, int index, std::string_view name, char kind, int value, int parent,
              int arc, int target) {
    if (index < 0 || index >= vltlen) return;
    tree.varlst[index] = {std::string(name.substr(0, 9)), kind, std::int16_t(value)};
    tree.bindings[index] = {std::int16_t(parent), std::int16_t(arc), std::int16_t(target)};
    if (index + 1 < vltlen) tree.varlst[index + 1].name.clear();
    // This also holds for the last variable, because bindings has one entry more than varlst.
    tree.bindings[index + 1].parent = kNoNode;
}

int var_find(const TargetTree& tree, std::string_view name) {
    for (int i = 0; i < vltlen && !tree.varlst[i].name.empty(); ++i)
        if (tree.varlst[i].name == name) return i;
    return -1;
}

// A variable that holds an arc label also gives -1, so a label number is never taken for a node.
int var_node(const TargetTree& tree, std::string_view name) {
    const int i = var_find(tree, name);
    if (i < 0 || tree.varlst[i].kind != 'n') return -1;
    return tree.varlst[i].value;
}

void var_unbind_node(TargetTree& tree, int node) {
    int used = 0;
    while (used < vltlen && !tree.varlst[used].name.empty()) ++used;
    for (int i = 0; i < used; ++i) {
        if (tree.varlst[i].value != node) continue;
        // The later entries move down because an empty name ends the list: with four in use and
        // the second removed, the third and fourth shift and the fourth slot is cleared. Variables
        // and bindings shift together, since they share their index.
        for (int j = i; j + 1 < used; ++j) {
            tree.varlst[j] = tree.varlst[j + 1];
            tree.bindings[j] = tree.bindings[j + 1];
        }
        tree.varlst[used - 1] = TreeVariable();
        tree.bindings[used - 1].parent = kNoNode;
        return;
    }
}

int tregsvar(TargetTree& tree, std::string_view name, char kind, int value) {
    int i = 0;
    while (i < vltlen && !tree.varlst[i].name.empty()) ++i;
    if (i >= vltlen) return -1;
    // Parent -1 means no arc belongs to the variable. It differs from kNoNode, so the binding list
    // does not end here, and tree_cut_unkept_arcs skips the entry.
    var_bind(tree, i, name, kind, value, -1, -1, 0);
    return i;
}

void var_clear(TargetTree& tree) {
    // Cleared in place: the names keep their storage for the next rule.
    for (TreeVariable& v : tree.varlst) v.name.clear(), v.kind = 0, v.value = 0;
    tree.bindings.fill(VariableBinding());
}

// Lists the snapshot's nodes level by level from the top node, children last to first; order 0
// reverses the whole. If 0 has children 1 and 2, and 1 has 3 and 4, the list is 0 2 1 4 3,
// reversed 3 4 1 2 0, so children precede their parent. Without a top node it is empty.
void tree_order_build(const TargetTree& tree, int order, std::vector<OrderEntry>& out) {
    const TreeTables& t = tree.snap;
    out.clear();
    int top = -1;
    for (int i = 0; i < t.count && i < nodeno; ++i)
        if (t.tnode[i].top == 1) {
            top = i;
            break;
        }
    if (top < 0) return;
    out.push_back({std::int16_t(top), std::int16_t(top)});
    // The output doubles as the queue and grows during the loop, so entries are addressed by index
    // and not by reference.
    for (std::size_t e = 0; e < out.size() && out.size() < std::size_t(nodeno); ++e) {
        const Xnode& x = t.tnode[out[e].node];
        int last = 0;
        while (last < arcpno && x.arcf[last] != kNoNode) ++last;
        for (int k = last - 1; k >= 0 && out.size() < std::size_t(nodeno); --k) {
            const int child = x.nodep[k];
            if (child == kNoNode || child >= t.count || child == out[e].parent) continue;
            // A damaged tree may hold a cycle: never list a node twice.
            bool seen = false;
            for (const auto& o : out) seen = seen || o.node == child;
            if (!seen) out.push_back({std::int16_t(child), out[e].node});
        }
    }
    if (order == 0) std::reverse(out.begin(), out.end());
}

// Squeezes the cut arcs out of changed nodes, moving each cut mark with its arc, and then clears
// the parent of a node when that parent has no arc to it. Slot numbers noted before this call no
// longer hold.
int tree_arcs_compact(TargetTree& tree) {
    TreeTables& t = tree.work;
    for (int n = 0; n < t.count; ++n) {
        Xnode& x = t.tnode[n];
        if (tree.arcsChanged[n]) {
            int w = 0;
            for (int k = 0; k < arcpno && x.arcf[k] != kNoNode; ++k) {
                if (x.arcf[k] == kDeletedArc) continue;
                x.arcf[w] = x.arcf[k];
                x.nodep[w] = x.nodep[k];
                tree.cutMarks[n][w] = tree.cutMarks[n][k];
                ++w;
            }
            for (int k = w; k < arcpno; ++k) x.arcf[k] = x.nodep[k] = kNoNode;
            tree.arcsChanged[n] = 0;
        }
        const int parent = x.rnodep[0];
        if (parent == kNoNode) continue;
        bool found = false;
        if (parent < t.count) {
            const Xnode& p = t.tnode[parent];
            for (int k = 0; k < arcpno && p.arcf[k] != kNoNode && !found; ++k)
                found = p.nodep[k] == n;
        }
        if (!found) x.rarcf[0] = x.rnodep[0] = kNoNode;
    }
    return 1;
}

// Brings each node down to one parent and makes its label agree with the parent's arc. It walks to
// the end mark and not to the count, so the mark must be in place.
void tree_parent_normalize(TreeTables& t) {
    for (int n = 0; n < kMaxTreeNodes && t.tnode[n].top != kNoNode; ++n) {
        Xnode& x = t.tnode[n];
        for (int k = 0; k < arcpno; ++k)
            if (x.nodep[k] == kNoNode) {
                x.arcf[k] = kNoNode;
                break;
            }
        if (x.top == 1) {
            x.rarcf[0] = kNoNode;
            continue;
        }
        if (x.rarcf[0] == kNoNode) continue;
        if (x.rnodep[0] == kNoNode) {
            x.rarcf[0] = kNoNode;
            continue;
        }
        if (x.rarcf[1] == kNoNode) continue;
        int chosen = -1;
        std::uint8_t label = kNoNode;
        // The first listed parent that really has an arc to the node wins: with parents 4 and 7
        // where only 7 has the arc, 7 moves to the front with that arc's label. If none has one,
        // the first parent stays.
        for (int j = 0; j < kTreeParentSlots && chosen < 0 && x.rnodep[j] != kNoNode; ++j) {
            const int p = x.rnodep[j];
            if (p >= nodeno) continue;
            const Xnode& px = t.tnode[p];
            for (int k = 0; k < arcpno && px.arcf[k] != kNoNode; ++k)
                if (px.nodep[k] == n) {
                    chosen = j;
                    label = px.arcf[k];
                    break;
                }
        }
        if (chosen >= 0) {
            x.rnodep[0] = x.rnodep[chosen];
            x.rarcf[0] = label;
        }
        x.rarcf[1] = x.rnodep[1] = kNoNode;
    }
}

// Orders each node's arcs by the swnum of the child's feature record. Only a strictly greater
// number is swapped, so equal children keep their order; a child number outside the table counts
// as 255.
void tree_children_sort(TreeTables& t) {
    for (int n = 0; n < t.count; ++n) {
        Xnode& x = t.tnode[n];
        int last = 0;
        while (last < arcpno && x.arcf[last] != kNoNode) ++last;
        auto swnumOf = [&](int k) {
            const int c = x.nodep[k];
            if (c >= nodeno) return 255;
            return int(t.nodeftr[t.tnode[c].feature].swnum);
        };
        for (int i = 0; i + 1 < last; ++i)
            for (int k = 0; k + 1 < last - i; ++k)
                if (swnumOf(k) > swnumOf(k + 1)) {
                    std::swap(x.arcf[k], x.arcf[k + 1]);
                    std::swap(x.nodep[k], x.nodep[k + 1]);
                }
    }
}

// Bit 31 tells that the node has a parent, bit 30 that its arc list is not empty, and bits 0 to 29
// stand for labels as the lookup numbers them. A parent label numbered 5 and a child label
// numbered 3 give 0xC0000028. Labels numbered outside 0 to 29 set nothing.
void node_arc_label_mask(const TargetTree& tree, int node, const LabelBitLookup& bits,
                         std::uint32_t& mask) {
    mask = 0;
    const TreeTables& t = tree.snap;
    if (node < 0 || node >= t.count) return;
    const Xnode& x = t.tnode[node];
    auto add = [&](std::uint8_t label) {
        if (!bits) return;
        const int b = bits(t.LabelName(label));
        if (b >= 0 && b < 30) mask |= 1u << b;
    };
    if (x.rnodep[0] != kNoNode) {
        mask |= 1u << 31;
        add(x.rarcf[0]);
    }
    if (x.arcf[0] != kNoNode) mask |= 1u << 30;
    for (int k = 0; k < arcpno && x.arcf[k] != kNoNode; ++k)
        if (x.arcf[k] != kDeletedArc) add(x.arcf[k]);
}

void get_be32(const std::uint8_t bytes[4], std::uint32_t& out) {
    // Most significant byte first: 00 00 01 02 gives 258. The casts come before the shifts because
    // a byte would otherwise be widened to a signed int, which a high first byte overflows.
    out = std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 |
          std::uint32_t(bytes[2]) << 8 | std::uint32_t(bytes[3]);
}

namespace {

void GiveUpCells(TreeTables& t, PropArea& area) {
    for (int i = 0, used = t.ItemExtent(); i < used; ++i)
        if (NodeFeatures& f = t.nodeftr[std::size_t(i)]; f.props != -1)
            prop_delete_current(area, &f.props);
}

// The order matters: the destination's own cells are given up while its handles are still there,
// then the tables are copied, and then each record gets its own copy of the source's cells.
void CopyTables(TreeTables& to, const TreeTables& from, PropArea& area) {
    GiveUpCells(to, area);
    to = from;
    for (int i = 0, used = to.ItemExtent(); i < used; ++i) {
        NodeFeatures& f = to.nodeftr[std::size_t(i)];
        const std::int16_t source = f.props;
        // The handle just copied belongs to the source tables, so it is cleared before the field
        // receives one of its own.
        f.props = -1;
        if (source != -1) prop_handle_copy(area, &f.props, &source);
    }
}

}  // namespace

void tree_snapshot_take(TargetTree& tree, PropArea& area) {
    CopyTables(tree.snap, tree.work, area);
}

// Only the tables return to the snapshot; variables, bindings, cut marks and change flags keep
// their present values.
void tree_snapshot_restore(TargetTree& tree, PropArea& area) {
    CopyTables(tree.work, tree.snap, area);
}

void tree_clear(TargetTree& tree, PropArea& area) {
    // Both trees give up their cells before Reset, which wipes the handles and the extent needed
    // to find them.
    GiveUpCells(tree.work, area);
    GiveUpCells(tree.snap, area);
    tree.work.Reset();
    tree.snap.Reset();
    tree.arcsChanged.fill(0);
    for (auto& c : tree.cutMarks) c.fill(0);
    var_clear(tree);
}

void tree_text_set(std::string& field, std::string_view value, std::size_t max) {
    if (value.size() <= max) {
        field.assign(value);
        return;
    }
    // Cut before a two-byte character that would not fit whole.
    std::size_t i = 0;
    // A byte with its high bit set starts a two-byte character. With max 5 and three such
    // characters, the loop stops at 4, because the third would end at 6.
    while (i < max) {
        const std::size_t width = (static_cast<unsigned char>(value[i]) & 0x80) ? 2 : 1;
        if (i + width > max) break;
        i += width;
    }
    field.assign(value.substr(0, i));
}

}  // namespace je
