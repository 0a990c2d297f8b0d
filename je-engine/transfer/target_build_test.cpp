/*
 * Exercises the rewriting steps as one sequence on small hand-built trees, then reads back arcs,
 * parents, variables and counts. Nodes are numbered in order of creation, so the expected strings
 * such as "a:2 b:3" give label and child number. Several tests compact the tree afterwards to
 * check that parent and child still agree once cut arcs are gone.
 */
#include "je-engine/transfer/target_build.h"

#include <gtest/gtest.h>

#include <string>

#include "je-engine/transfer/transfer_test_support.h"

namespace je {
namespace {

using transfer_test::MakeRule;
using transfer_test::TreeFixture;

class TargetBuildTest : public ::testing::Test, public TreeFixture {
  protected:
    // Matches at the anchor and runs the rewriting steps in their order.
    int Apply(const TransferRule& rule, int anchor) {
        Snap();
        Use(rule);
        EXPECT_EQ(pattern_match_at(State(), anchor, kTextConditions, 1), 0);
        target_root_takeover_prepare(State());
        tmkdl(State());
        tree_cut_unkept_arcs(State());
        // Build 1 with mode 0 makes the target pattern replace the source pattern in the state.
        // The result is kept and not asserted, so a test can expect a failed build.
        const int r = action_program_run(State(), rule.action, 1, 0);
        dltbl_move_children(State());
        return r;
    }
};

TEST_F(TargetBuildTest, DeletedNodeHandsChildrenAndPlaceToAFreshReplacement) {
    const int top = Top("kau");
    const int deleted = Child(top, "x", "d");
    const int a = Child(deleted, "a", "c1");
    const int b = Child(deleted, "b", "c2");
    TransferRule rule = MakeRule("_=1 ( x=2 )");
    rule.deletes = {{"2", '*', "3"}};
    ASSERT_EQ(Apply(rule, top), 0);
    const int replacement = Var("3");
    // The fixture's nodes take 0 to 3, so the replacement made by tmkdl is 4; the children 2 and 3
    // move under it with their labels.
    ASSERT_EQ(replacement, 4);
    EXPECT_EQ(var_node_deleted(State(), "2"), 0);
    EXPECT_EQ(var_node_deleted(State(), "3"), 1);
    EXPECT_EQ(Arcs(replacement), "a:2 b:3");
    EXPECT_EQ(Arcs(top), "x:4");
    EXPECT_EQ(Tree().work.tnode[replacement].rnodep[0], top);
    EXPECT_EQ(Tree().work.ParentLabel(replacement), "x");
    EXPECT_EQ(Tree().work.tnode[a].rnodep[0], replacement);
    EXPECT_EQ(Tree().work.tnode[b].rnodep[0], replacement);
}

TEST_F(TargetBuildTest, ReplacementTakesTheCutArcOfADeletedNodesParent) {
    const int top = Top("kau");
    const int deleted = Child(top, "x", "d");
    Child(deleted, "a", "c1");
    // 2 is left out of the target, so its parent's arc is cut before the move.
    TransferRule rule = MakeRule("_=1 ( x=2 )", "_=1");
    rule.deletes = {{"2", '*', "3"}};
    ASSERT_EQ(Apply(rule, top), 0);
    const int replacement = Var("3");
    ASSERT_GE(replacement, 0);
    EXPECT_EQ(Arcs(top), "x:" + std::to_string(replacement));
    EXPECT_EQ(Tree().cutMarks[top][0], 0);
    // Compaction removes marked arcs and clears a parent that has no arc back, so this shows that
    // the x arc was truly revived and not just relabelled.
    tree_arcs_compact(Tree());
    EXPECT_EQ(Arcs(top), "x:" + std::to_string(replacement));
    EXPECT_EQ(Tree().work.tnode[replacement].rnodep[0], top);
    EXPECT_EQ(Tree().work.ParentLabel(replacement), "x");
    EXPECT_EQ(Arcs(replacement), "a:2");
}

// The replacement exists before the build, so y=3 connects it under the parent. TakePlace then
// finds that live arc and leaves the cut x arc alone, which compaction drops.
TEST_F(TargetBuildTest, ReplacementTheTargetAlreadyHangsUnderTheParentGetsNoSecondArc) {
    const int top = Top("kau");
    Child(top, "x", "d");
    TransferRule rule = MakeRule("_=1 ( x=2 )", "_=1 ( y=3 )");
    rule.deletes = {{"2", '*', "3"}};
    ASSERT_EQ(Apply(rule, top), 0);
    const int replacement = Var("3");
    tree_arcs_compact(Tree());
    EXPECT_EQ(Arcs(top), "y:" + std::to_string(replacement));
    EXPECT_EQ(Tree().work.ParentLabel(replacement), "y");
}

// The top node has no parent arc to take over, so only its top flag and its unmentioned child move
// to the replacement.
TEST_F(TargetBuildTest, ReplacementOfTheTopNodeBecomesTheTop) {
    const int top = Top("kau");
    Child(top, "a", "c1");
    TransferRule rule = MakeRule("_=1");
    rule.deletes = {{"1", '*', "3"}};
    ASSERT_EQ(Apply(rule, top), 0);
    const int replacement = Var("3");
    EXPECT_EQ(Tree().work.tnode[replacement].top, 1);
    EXPECT_EQ(Tree().work.tnode[top].top, 0);
    EXPECT_EQ(Arcs(replacement), "a:1");
}

TEST_F(TargetBuildTest, ArcsOfElementsMissingFromTheTargetAreCut) {
    const int top = Top("kau");
    const int obj = Child(top, "obj", "hon");
    ASSERT_EQ(Apply(MakeRule("_=1 ( obj=2 )", "_=1"), top), 0);
    // Arcs() shows a cut arc as "-": the slot remains until compaction, after which the list is
    // empty.
    EXPECT_EQ(Arcs(top), "-");
    EXPECT_EQ(Tree().cutMarks[top][0], -1);
    EXPECT_EQ(Tree().work.tnode[obj].rnodep[0], kNoNode);
    tree_arcs_compact(Tree());
    EXPECT_EQ(Arcs(top), "");
}

TEST_F(TargetBuildTest, NewNodesAndPlusElementsThatStayEmpty) {
    const int top = Top("kau");
    Child(top, "obj", "hon");
    ASSERT_EQ(Apply(MakeRule("_=1 ( obj=2 )", "_=1 ( obj=2 ( det=5 ) )"), top), 0);
    EXPECT_EQ(Arcs(1), "det:2");
    EXPECT_EQ(Var("5"), 2);

    const int count = Tree().work.count;
    const std::string before = Arcs(top);
    // Element 7 is optional and unbound, so node 6 gets no child and is removed again together
    // with its variable and arc.
    ASSERT_EQ(Apply(MakeRule("_=1 ( obj=2 )", "_=1 ( obj=2 +adv=6 ( ?adj=7 ) )"), top), 0);
    EXPECT_EQ(Tree().work.count, count);
    EXPECT_EQ(Var("6"), -1);
    EXPECT_EQ(Arcs(top), before);
    // With something under it, the '+' node stays.
    ASSERT_EQ(Apply(MakeRule("_=1 ( obj=2 )", "_=1 ( obj=2 +adv=6 ( adj=7 ) )"), top), 0);
    // Elements 6 and 7 become nodes 3 and 4, two more than the three nodes before.
    EXPECT_EQ(Tree().work.count, count + 2);
    EXPECT_EQ(Arcs(top), before + " adv:3");
}

// The group under the skipped element must go with it, or 9 would be created without its intended
// parent.
TEST_F(TargetBuildTest, OptionalUnboundTargetElementIsSkippedWithItsGroup) {
    const int top = Top("kau");
    Child(top, "obj", "hon");
    ASSERT_EQ(Apply(MakeRule("_=1 ( obj=2 )", "_=1 ( obj=2 ?adj=8 ( det=9 ) )"), top), 0);
    EXPECT_EQ(Var("8"), -1);
    EXPECT_EQ(Var("9"), -1);
    EXPECT_EQ(Tree().work.count, 2);
}

TEST_F(TargetBuildTest, NewRootTakesSentenceLevelArcsOfTheOldRoot) {
    const int top = Top("kau");
    const int obj = Child(top, "obj", "hon");
    const int free = Child(top, "sent", "s1");
    const int bound = Child(top, "sent", "s2");
    TransferRule rule =
        MakeRule("_=1 ( obj=2 sent=3#1 )", "_=2 ( subj=1 sent=3 )", {"", "3.sw=\"s2\""});
    // The condition on sw binds 3 to the second sent arc, so node 3 is placed by the pattern. Node
    // 2 is unbound and follows as a saved arc, which is why it stands before subj and sent:3 under
    // the new root.
    ASSERT_EQ(Apply(rule, top), 0);
    EXPECT_EQ(Tree().work.tnode[obj].top, 1);
    EXPECT_EQ(Tree().work.tnode[top].top, 0);
    EXPECT_EQ(Arcs(obj), "sent:2 subj:0 sent:3");
    EXPECT_EQ(Tree().work.tnode[free].rnodep[0], obj);
    EXPECT_EQ(Tree().work.tnode[bound].rnodep[0], obj);
    // The moved object's and the bound sentence arc's old arcs are cut.
    EXPECT_EQ(Arcs(top), "- - -");
    // The old root is now an ordinary child, reached through the subj arc of the node that
    // replaced it.
    EXPECT_EQ(Tree().work.tnode[top].rnodep[0], obj);
}

TEST_F(TargetBuildTest, FullParentFailsTheBuild) {
    const int top = Top("kau");
    for (int k = 0; k < arcpno; ++k) Child(top, "a", "w");
    // With arcpno live arcs there is neither a free nor a cut slot, so tconnode refuses and the -1
    // travels up through tconnect and tlistact.
    EXPECT_EQ(Apply(MakeRule("_=1", "_=1 ( obj=5 )"), top), -1);
    EXPECT_EQ(target_pattern_create(State(), 0, 0), 0);
}

}  // namespace
}  // namespace je
