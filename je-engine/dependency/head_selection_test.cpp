#include "je-engine/dependency/head_selection.h"

#include <gtest/gtest.h>

namespace {

HeadCandidate Arc(int modifier, int head, int score = 0) {
    HeadCandidate c;
    c.modifier = modifier;
    c.head = head;
    c.modifierPosition = modifier;
    c.headPosition = head;
    c.score = score;
    return c;
}

TEST(HeadSelectionTest, CrossingTest) {
    EXPECT_TRUE(arc_crosses(Arc(1, 3), Arc(2, 4)));
    EXPECT_TRUE(arc_crosses(Arc(2, 4), Arc(1, 3)));
    EXPECT_FALSE(arc_crosses(Arc(1, 4), Arc(2, 3)));
    EXPECT_FALSE(arc_crosses(Arc(1, 3), Arc(3, 5)));
    EXPECT_FALSE(arc_crosses(Arc(1, 3), Arc(4, 5)));
    HeadCandidate exempt = Arc(2, 4);
    exempt.headExempt = true;
    EXPECT_FALSE(arc_crosses(Arc(1, 3), exempt));
    HeadCandidate unplaced = Arc(2, 4);
    unplaced.modifierPosition = 0;
    EXPECT_FALSE(arc_crosses(Arc(1, 3), unplaced));
}

TEST(HeadSelectionTest, BestNonCrossingSelection) {
    // 1 prefers 3, but 1->3 crosses 2->4, which 2 needs: 1->4 wins overall.
    const std::vector<HeadCandidate> candidates = {Arc(1, 3, 10), Arc(1, 4, 5), Arc(2, 4, 20),
                                                   Arc(2, 3, 1), Arc(3, 4, 0)};
    const std::vector<int> chosen = arc_set_search(candidates, 3);
    ASSERT_EQ(chosen.size(), 3u);
    int total = 0;
    for (int i : chosen) total += candidates[std::size_t(i)].score;
    EXPECT_EQ(total, 25);
    for (std::size_t i = 0; i < chosen.size(); ++i)
        for (std::size_t j = i + 1; j < chosen.size(); ++j)
            EXPECT_FALSE(arc_crosses(candidates[std::size_t(chosen[i])],
                                     candidates[std::size_t(chosen[j])]));
}

TEST(HeadSelectionTest, TiesKeepTheFirstSelection) {
    const std::vector<HeadCandidate> candidates = {Arc(1, 2, 5), Arc(1, 3, 5), Arc(2, 3, 0)};
    const std::vector<int> chosen = arc_set_search(candidates, 2);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], 0);
}

TEST(HeadSelectionTest, SharedRuleGroupsConflictForPredicates) {
    HeadCandidate a = Arc(1, 4, 10), b = Arc(2, 4, 10), c = Arc(2, 3, 1);
    a.group = b.group = 7;
    a.firstList = true;
    const std::vector<int> chosen = arc_set_search({a, b, c, Arc(3, 4, 0)}, 3);
    ASSERT_EQ(chosen.size(), 3u);
    EXPECT_EQ(chosen[1], 2);                              // 2->3 instead of the same-group 2->4
    EXPECT_TRUE(arc_set_search({Arc(1, 2)}, 2).empty());  // too few to complete
}

TEST(HeadSelectionTest, SearchStopsWithinItsSteps) {
    std::vector<HeadCandidate> candidates;
    for (int m = 1; m <= 30; ++m)
        for (int h = m + 1; h <= 31; ++h) candidates.push_back(Arc(m, h, (m * 7 + h * 3) % 11));
    const std::vector<int> chosen = arc_set_search(candidates, 30);
    EXPECT_EQ(chosen.size(), 30u);
}

}  // namespace
