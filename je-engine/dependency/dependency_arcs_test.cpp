/*
 * Drives DependencyArcs directly, playing the part of the rule programs: each test names a pair
 * with BeginCandidate, calls the actions and reads the tables back. The tests cover the counters
 * and undo, each capacity with its refusal or throw, and the choice of a head. Arc and record
 * numbers in the checks follow from the order of the calls, since both tables fill from 0.
 */
#include "je-engine/dependency/dependency_arcs.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DependencyArcsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        arcs_->Reset(10);
        arcs_->SetLinkLabel(1, "kaku");
        arcs_->SetLinkLabel(2, "renyo");
    }
    std::unique_ptr<DependencyArcs> arcs_ = std::make_unique<DependencyArcs>();
};

// Link 1 has the label "kaku", which "asis" copies into record 0. The -20 reaches record 1 alone,
// the latest when it is added.
TEST_F(DependencyArcsTest, AsisTakesTheNetworkLabelAndScoresAddToTheLatestRecord) {
    arcs_->BeginCandidate(1, 5);
    EXPECT_EQ(arcs_->arc_score_add(7), 0);  // no action yet: nothing to score
    ASSERT_EQ(arcs_->arc_set_virtual("asis"), 0);
    ASSERT_EQ(arcs_->arc_add_alternative("skaku"), 0);
    arcs_->arc_score_add(-20);
    const VirtualArc& arc = arcs_->Arc(0);
    EXPECT_EQ(arc.alternatives, 2);
    EXPECT_EQ(arcs_->Score(0).name, "kaku");
    EXPECT_EQ(arcs_->Score(0).score, 0);
    EXPECT_EQ(arcs_->Score(1).name, "skaku");
    EXPECT_EQ(arcs_->Score(1).score, -20);
    EXPECT_EQ(arcs_->UpArcs(1), std::vector<int>{0});
    EXPECT_EQ(arcs_->DownArcs(5), std::vector<int>{0});
}

TEST_F(DependencyArcsTest, UndoRestoresTheCounters) {
    arcs_->BeginCandidate(1, 5);
    arcs_->arc_set_virtual("a");
    arcs_->arc_add_alternative("b");
    // Takes back the alternative only: the arc goes from 2 records to 1. The next undo removes the
    // arc itself from both link lists.
    arcs_->arc_undo();
    EXPECT_EQ(arcs_->Arc(0).alternatives, 1);
    EXPECT_EQ(arcs_->ScoreCount(), 1u);
    arcs_->arc_undo();
    EXPECT_EQ(arcs_->ArcCount(), 0u);
    EXPECT_TRUE(arcs_->UpArcs(1).empty());
    EXPECT_TRUE(arcs_->DownArcs(5).empty());
    EXPECT_EQ(arcs_->arc_undo(), 0);  // empty log
}

// Link 1's newest arc leads to 5, so an alternative for the pair (1, 6) has no arc to extend and
// throws.
TEST_F(DependencyArcsTest, AlternativeToAnotherHeadIsAnError) {
    arcs_->BeginCandidate(1, 5);
    arcs_->arc_set_virtual("a");
    arcs_->BeginCandidate(1, 6);
    EXPECT_THROW(arcs_->arc_add_alternative("b"), ArcSettingExit);
    EXPECT_TRUE(arcs_->Rescue());
}

TEST_F(DependencyArcsTest, NineteenthArcOfALinkSendsToRescue) {
    // Heads 2 to 19 give link 1 its 18 arcs, the most it can hold.
    for (int head = 0; head < 18; ++head) {
        arcs_->BeginCandidate(1, head + 2);
        ASSERT_EQ(arcs_->arc_set_virtual("a"), 0) << head;
    }
    arcs_->BeginCandidate(1, 30);
    EXPECT_THROW(arcs_->arc_set_virtual("a"), ArcSettingExit);
    EXPECT_TRUE(arcs_->Rescue());

    // Reset empties the arcs but leaves rescue mode on, which the last check of this test depends
    // on.
    arcs_->Reset(40);
    for (int lower = 0; lower < 18; ++lower) {
        arcs_->BeginCandidate(lower + 10, 3);
        ASSERT_EQ(arcs_->arc_set_virtual("a"), 0) << lower;
    }
    // In rescue mode a full head only refuses.
    arcs_->BeginCandidate(2, 3);
    // Link 2 has no arcs yet, so it is head 3, with 18, that refuses.
    EXPECT_EQ(arcs_->arc_set_virtual("a"), 1);
}

TEST_F(DependencyArcsTest, FullLogRefusesFurtherActionsOfTheCandidate) {
    arcs_->BeginCandidate(1, 5);
    ASSERT_EQ(arcs_->arc_set_virtual("a"), 0);
    int added = 1;
    while (arcs_->arc_add_alternative("b") == 0) ++added;
    // One sva and 199 alternatives fill the 200 log entries. The score table still has room for
    // 400 records, hence no stop.
    EXPECT_EQ(added, 200);
    EXPECT_FALSE(arcs_->Stopped());
    arcs_->arc_undo();
    EXPECT_EQ(arcs_->Arc(0).alternatives, 199);
}

TEST_F(DependencyArcsTest, ScoreCapacityStops) {
    int made = 0;
    for (int lower = 0; lower < 3; ++lower) {
        for (int round = 0; round < 200 && !arcs_->Stopped(); ++round) {
            // Beginning the candidate anew each round empties the log, which would otherwise
            // refuse after 200 actions.
            arcs_->BeginCandidate(lower, 9 - lower);
            if (arcs_->arc_add_alternative("x") == 0) ++made;
        }
    }
    // Three arcs of 200 records each fill the score table exactly; the stop flag waits for the
    // next request.
    EXPECT_EQ(made, 600);
    arcs_->BeginCandidate(5, 6);
    // The first request beyond capacity returns 1 and sets the flag, the second one throws.
    EXPECT_EQ(arcs_->arc_set_virtual("x"), 1);
    EXPECT_TRUE(arcs_->Stopped());
    EXPECT_THROW(arcs_->arc_set_virtual("x"), ArcSettingExit);
}

TEST_F(DependencyArcsTest, HeadArcByScoreTiesKeepTheFirstAndGainOne) {
    auto cases = std::make_unique<CaseTables>();
    // Slot 1 can be marked only if slotCount is above 1.
    cases->slotCount = 2;
    arcs_->BeginCandidate(1, 5);
    arcs_->arc_set_virtual("a");
    arcs_->arc_score_add(3);
    arcs_->BeginCandidate(1, 6);
    arcs_->arc_set_virtual("b");
    arcs_->arc_add_alternative("c");
    arcs_->arc_score_add(3);
    arcs_->Score(2).caseEntry = 1;
    // Arc 0 has 3 points. Arc 1 moves from record 1 with 0 to record 2 with 3, which makes a tie;
    // arc 0 comes first, wins and rises to 4.
    EXPECT_EQ(arcs_->choose_head_arc(1, cases.get()), 0);
    EXPECT_EQ(arcs_->Score(0).score, 4);
    EXPECT_EQ(arcs_->Arc(1).selected, 2);  // the better alternative
    EXPECT_EQ(arcs_->Arc(0).flags & kArcChosen, kArcChosen);
    // Record 2 names slot 1, but its arc lost, so the slot stays free.
    EXPECT_EQ(cases->slots[1].used, 0);

    // 9 beats the 4 left by the first call, so arc 1 wins without a tie and its slot is taken.
    arcs_->Score(2).score = 9;
    EXPECT_EQ(arcs_->choose_head_arc(1, cases.get()), 1);
    EXPECT_EQ(cases->slots[1].used, 1);
    EXPECT_EQ(arcs_->choose_head_arc(7, cases.get()), -1);
    EXPECT_EQ(arcs_->AmbiguousLinks(10), std::vector<int>{1});
}

TEST_F(DependencyArcsTest, SelectLatestMovesTheMark) {
    arcs_->BeginCandidate(1, 5);
    arcs_->arc_set_virtual("a");
    arcs_->arc_select_latest();
    arcs_->BeginCandidate(1, 6);
    arcs_->arc_set_virtual("b");
    arcs_->arc_select_latest();
    // The second call clears all three flag bits of arc 0, the chosen bit included.
    EXPECT_EQ(arcs_->Arc(0).flags, 0);
    EXPECT_EQ(arcs_->Arc(1).flags, kArcChosen | kArcSldaKept | kArcSlda);
}

}  // namespace
