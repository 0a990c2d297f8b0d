/*
 * Checks the target tree's functions on small trees built through the shared fixture. Nodes are
 * numbered from 0 in order of creation, so the first node of a test is 0 and its first child 1,
 * and the expected arc strings pair a label with such a number, as in "obj:1". Several tests write
 * tree fields directly to set up a state such as a deleted arc, then call the function under test.
 * Traversal and the label mask read the snapshot, so their tests call Snap() first.
 */
#include "je-engine/transfer/target_tree.h"

#include <gtest/gtest.h>

#include "je-engine/transfer/transfer_test_support.h"

namespace je {
namespace {

using transfer_test::TreeFixture;

class TargetTreeTest : public ::testing::Test, public TreeFixture {};

TEST_F(TargetTreeTest, NodeCreationStopsAt139Nodes) {
    for (int i = 0; i < kMaxTreeNodes; ++i) ASSERT_EQ(tndgene(Tree()), i);
    // The array has 140 items, but the last one stays free for the end mark, so a full tree holds
    // nodes 0 to 138.
    EXPECT_EQ(tndgene(Tree()), -1);
    EXPECT_EQ(Tree().work.count, 139);
    EXPECT_EQ(Tree().work.tnode[139].top, kNoNode);
    const NodeFeatures& f = Tree().work.nodeftr[138];
    EXPECT_EQ(f.spare, 255);
    EXPECT_EQ(f.props, -1);
    EXPECT_EQ(f.rules[srrule], -1);
}

TEST_F(TargetTreeTest, ConnectingAgainChangesOnlyTheLabel) {
    const int top = Top("v");
    const int child = Child(top, "obj", "a");
    // The arc is recognised by its child: the label is overwritten in place, no second arc
    // appears, and the child's back link takes the new label too.
    Connect(top, child, "subj");
    EXPECT_EQ(Arcs(top), "subj:1");
    EXPECT_EQ(Tree().work.ParentLabel(child), "subj");
    // A deleted arc to the same child comes back to life.
    Tree().work.tnode[top].arcf[0] = kDeletedArc;
    Connect(top, child, "obj");
    EXPECT_EQ(Arcs(top), "obj:1");
}

TEST_F(TargetTreeTest, FullNodeRefusesAChildAndReusesTheHighestDeletedSlot) {
    const int top = Top("v");
    for (int k = 0; k < arcpno; ++k) Child(top, "a", "w");
    const int extra = Node("x");
    // All 18 arc slots are live. The refusal must leave the child without a back link, or it would
    // name a parent that has no arc to it.
    EXPECT_EQ(tconnode(Tree(), top, extra, arc_label_index(Tree().work, "b")), -1);
    EXPECT_EQ(Tree().work.tnode[extra].rnodep[0], kNoNode);
    Tree().work.tnode[top].arcf[3] = kDeletedArc;
    Tree().work.tnode[top].arcf[7] = kDeletedArc;
    EXPECT_EQ(tconnode(Tree(), top, extra, arc_label_index(Tree().work, "b")), 0);
    // Slots 3 and 7 are both free for reuse; 7 is taken and 3 stays deleted.
    EXPECT_EQ(Tree().work.tnode[top].nodep[7], extra);
    EXPECT_EQ(Tree().work.tnode[top].arcf[3], kDeletedArc);
    EXPECT_EQ(Tree().work.tnode[extra].rnodep[0], top);
}

TEST_F(TargetTreeTest, CompactionDropsDeletedArcsAndStaleParentLinks) {
    const int top = Top("v");
    for (const char* l : {"a", "x", "b", "y", "c"}) Child(top, l, "w");
    // Slots 1 and 3 hold children 2 and 4, so a, b and c close up into slots 0 to 2 and slot 3
    // becomes the end of the list.
    Tree().work.tnode[top].arcf[1] = kDeletedArc;
    Tree().work.tnode[top].arcf[3] = kDeletedArc;
    Tree().arcsChanged[top] = 1;
    EXPECT_EQ(tree_arcs_compact(Tree()), 1);
    EXPECT_EQ(Arcs(top), "a:1 b:3 c:5");
    EXPECT_EQ(Tree().work.tnode[top].nodep[3], kNoNode);
    EXPECT_EQ(Tree().arcsChanged[top], 0);
    // Children whose arc went away have no parent any more.
    EXPECT_EQ(Tree().work.tnode[2].rnodep[0], kNoNode);
    EXPECT_EQ(Tree().work.tnode[3].rnodep[0], top);
}

TEST_F(TargetTreeTest, TraversalOrdersTakeChildrenFromTheLastArc) {
    const int top = Top("v");
    const int a = Child(top, "A", "a");
    const int b = Child(top, "B", "b");
    const int c = Child(a, "C", "c");
    Snap();
    std::vector<OrderEntry> order;
    tree_order_build(Tree(), 1, order);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0].node, top);
    // Node b has the later arc, so it comes before a. The bottom-up order is the exact reverse,
    // which puts c ahead of its parent a.
    EXPECT_EQ(order[1].node, b);
    EXPECT_EQ(order[2].node, a);
    EXPECT_EQ(order[3].node, c);
    EXPECT_EQ(order[3].parent, a);
    tree_order_build(Tree(), 0, order);
    EXPECT_EQ(order[0].node, c);
    EXPECT_EQ(order[1].node, a);
    EXPECT_EQ(order[2].node, b);
    EXPECT_EQ(order[3].node, top);
    // Order values other than 0 and 1 also give top-down.
    tree_order_build(Tree(), 7, order);
    EXPECT_EQ(order[0].node, top);
}

TEST_F(TargetTreeTest, LabelTableHolds49Names) {
    for (int i = 0; i < kMaxArcLabels; ++i)
        ASSERT_EQ(arc_label_index(Tree().work, "l" + std::to_string(i)), i);
    // Labels 0 to 48 are taken. A new name gets -1, while a known one is still found in the full
    // table.
    EXPECT_EQ(arc_label_index(Tree().work, "new"), -1);
    EXPECT_EQ(arc_label_index(Tree().work, "l7"), 7);
}

TEST_F(TargetTreeTest, VariableList) {
    var_bind(Tree(), 0, "1", 'n', 5, -1, -1, 0);
    var_bind(Tree(), 1, "2", 'n', 6, 5, 0, -1);
    // Entries behind the first empty one are not in use.
    Tree().varlst[3] = {"9", 'n', 7};
    EXPECT_EQ(var_find(Tree(), "2"), 1);
    EXPECT_EQ(var_find(Tree(), "9"), -1);
    EXPECT_EQ(tregsvar(Tree(), "3", 'n', 8), 2);
    EXPECT_EQ(Tree().bindings[2].parent, -1);
    EXPECT_EQ(Tree().bindings[3].parent, kNoNode);
    // Removing "2" closes the gap, so "3" moves from position 2 to 1; a position kept from before
    // an unbind may be out of date.
    var_unbind_node(Tree(), 6);
    EXPECT_EQ(var_find(Tree(), "2"), -1);
    EXPECT_EQ(var_find(Tree(), "3"), 1);
    var_unbind_node(Tree(), 99);
    EXPECT_EQ(var_find(Tree(), "3"), 1);
    // Two names remain, so 48 more fill the 50 entries and the next one is refused.
    for (int i = 2; i < vltlen; ++i)
        ASSERT_GE(tregsvar(Tree(), "v" + std::to_string(i), 'n', 0), 0);
    EXPECT_EQ(tregsvar(Tree(), "full", 'n', 0), -1);
}

TEST_F(TargetTreeTest, ParentNormalisationKeepsARealParent) {
    const int top = Top("v");
    const int a = Child(top, "A", "a");
    const int b = Child(top, "B", "b");
    const int c = Child(b, "C", "c");
    Xnode& x = Tree().work.tnode[c];
    // Entry 0 names a node without an arc to c, entry 1 the real parent.
    x.rnodep[0] = std::uint8_t(a);
    // Label 0 cannot be "C", because A and B were named first. The expected "C" therefore has to
    // come from b's own arc.
    x.rarcf[1] = 0;
    x.rnodep[1] = std::uint8_t(b);
    // The top node has no parent, so a label left in its back link must be wiped.
    Tree().work.tnode[top].rarcf[0] = 3;
    tree_parent_normalize(Tree().work);
    EXPECT_EQ(x.rnodep[0], b);
    EXPECT_EQ(Tree().work.LabelName(x.rarcf[0]), "C");
    EXPECT_EQ(x.rarcf[1], kNoNode);
    EXPECT_EQ(Tree().work.tnode[top].rarcf[0], kNoNode);
}

TEST_F(TargetTreeTest, ChildrenSortBySourcePosition) {
    const int top = Top("v");
    Child(top, "x", "c", "n", 5);
    Child(top, "y", "a", "n", 2);
    Child(top, "z", "b", "n", 5);
    tree_children_sort(Tree().work);
    // x and z share position 5 and keep their arc order. Sorting by word (a, b, c) would give y,
    // z, x instead.
    EXPECT_EQ(Arcs(top), "y:2 x:1 z:3");
}

TEST_F(TargetTreeTest, ArcLabelMaskOfASnapshotNode) {
    const int top = Top("v");
    const int a = Child(top, "obj", "a");
    Child(a, "det", "the");
    Child(a, "sent", "s");
    Snap();
    const LabelBitLookup bits = [](std::string_view l) {
        return l == "obj" ? 1 : l == "det" ? 2 : -1;
    };
    std::uint32_t mask = 0;
    node_arc_label_mask(Tree(), a, bits, mask);
    // Bit 1 comes from the arc leading into a, bit 2 from its child arc "det"; "sent" has no bit
    // and adds nothing. Bit 31 is set for a, which has a parent, but not for top.
    EXPECT_EQ(mask, (1u << 31) | (1u << 30) | (1u << 1) | (1u << 2));
    // The mask is written afresh: bits 31 and 2 from the call before are gone.
    node_arc_label_mask(Tree(), top, bits, mask);
    EXPECT_EQ(mask, (1u << 30) | (1u << 1));
    const std::uint8_t bytes[4] = {1, 2, 3, 4};
    std::uint32_t v = 0;
    get_be32(bytes, v);
    EXPECT_EQ(v, 0x01020304u);
}

TEST_F(TargetTreeTest, SnapshotHasCellsOfItsOwn) {
    const int top = Top("v");
    Prop(top, "sem", "hum");
    Snap();
    // This change comes after the snapshot, so it must not show there, and the restore must undo
    // it.
    Prop(top, "sem", "abs");
    std::string v;
    ASSERT_EQ(prop_get(Area(), Tree().snap.nodeftr[top].props, "sem", v), 0);
    EXPECT_EQ(v, "hum");
    tree_snapshot_restore(Tree(), Area());
    EXPECT_EQ(PropOf(top, "sem"), "hum");
    tree_clear(Tree(), Area());
    EXPECT_EQ(Tree().work.count, 0);
}

// A copy takes the items in use; an item a made node left when it was taken
// back (past the count) goes with it, since the next made node keeps its
// kkrprsp; a copy of a smaller tree leaves none of the larger one's items.
TEST_F(TargetTreeTest, ACopyTakesTheItemsInUseAndThoseOfANodeTakenBack) {
    const int top = Top("v");
    const int taken = Child(top, "obj", "a");
    Tree().work.nodeftr[taken].rules[kkrprsp] = 7;
    Tree().work.count = taken;  // taken back, as a failed build does
    TreeTables copy;
    // Assigned rather than initialised, because only the assignment operator limits itself to the
    // items in use; the copy constructor is the default one.
    copy = Tree().work;
    EXPECT_EQ(copy.count, 1);
    EXPECT_EQ(copy.nodeftr[top].sw, "v");
    EXPECT_EQ(copy.nodeftr[taken].rules[kkrprsp], 7);
    EXPECT_EQ(copy.nodeftr[taken].sw, "a");

    TreeTables small;
    small.count = 1;
    small.nodeftr[0].sw = "w";
    copy = small;
    EXPECT_EQ(copy.nodeftr[0].sw, "w");
    EXPECT_EQ(copy.nodeftr[taken].sw, "");
    EXPECT_EQ(copy.nodeftr[taken].rules[kkrprsp], -1);
    copy.Reset();
    EXPECT_EQ(copy.count, 0);
    EXPECT_EQ(copy.nodeftr[0].sw, "");
    EXPECT_EQ(copy.tnode[0].top, kNoNode);
}

}  // namespace
}  // namespace je
