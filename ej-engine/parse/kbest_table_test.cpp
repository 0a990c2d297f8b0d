/*
 * Checks the k best lists of an ambiguous sentence against all the trees of its forest, and the
 * record layout against worked figures. The expected scores come from TreeScores, a plain
 * recursion over the forest that does not read the table, so they are independent of the merging
 * under test.
 */
#include "ej-engine/parse/kbest_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ej-engine/parse/kbest_test_sentence.h"

namespace ej {
namespace {

using testing::kAmbiguous;
using testing::Ranked;
using testing::Scored;

// The score of every tree of the node, by enumeration.
std::vector<float> TreeScores(const ParseNode& node) {
    std::vector<float> all;
    for (const ParseDerivation* d = node.derivations; d; d = d->next) {
        // A missing daughter gives a single 0 rather than an empty list, so the loops below still
        // run once and the analysis is counted.
        const std::vector<float> lefts = d->left ? TreeScores(*d->left) : std::vector<float>{0};
        const std::vector<float> rights = d->right ? TreeScores(*d->right) : std::vector<float>{0};
        for (float l : lefts) {
            for (float r : rights) all.push_back(d->score + l + r);
        }
    }
    return all;
}

TEST(KBestTable, ReadingsComeBestFirstWithTheirTrees) {
    const Scored scored(kAmbiguous, 20);
    const Ranked list = scored.KBest();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].second,
              "(S[S] (NP[S] (N[S] dog)) (VP[S] (VP[S] (VI01[S] barks)) "
              "(PP[of] (PREP[of] of) (NP[S] (ART[C] the) (N[S] cat)))))");
    EXPECT_EQ(list[1].second,
              "(S (VP[S] (VT01[S] dog) (NP[S] (NP[S] (N[S] barks)) "
              "(PP[of] (PREP[of] of) (NP[S] (ART[C] the) (N[S] cat))))))");
    EXPECT_EQ(list[2].second,
              "(S (VP[S] (VP[S] (VT01[S] dog) (NP[S] (N[S] barks))) "
              "(PP[of] (PREP[of] of) (NP[S] (ART[C] the) (N[S] cat)))))");
    EXPECT_GT(list[0].first, list[1].first);
    EXPECT_EQ(list[1].first, list[2].first);

    // The scores are those of every tree of the forest, best first.
    std::vector<float> expected;
    for (const ParseNode* head : scored.state.forest.heads) {
        for (float score : TreeScores(*head)) expected.push_back(score);
    }
    std::sort(expected.rbegin(), expected.rend());
    std::vector<float> got;
    for (const auto& [score, tree] : list) got.push_back(score);
    // The floats must match exactly, though TreeScores adds them in another order than
    // ScoreAnalysis, so the test grammar's scores have to give the same sums either way.
    EXPECT_EQ(got, expected);
}

TEST(KBestTable, FewerReadingsThanTreesKeepTheBest) {
    const Ranked twenty = Scored(kAmbiguous, 20).KBest();
    const Ranked two = Scored(kAmbiguous, 2).KBest();
    // The second and third trees tie, so this also checks that a full list keeps the earlier of
    // two equal scores.
    EXPECT_EQ(two, Ranked(twenty.begin(), twenty.begin() + 2));
}

TEST(KBestTable, SingleBestModeBuildsNoTable) {
    EJAnalysisSession session{EJTranslationSettings()};
    session.flags = kSingleBestMode;
    EXPECT_EQ(SetUpScoreTable(session, ParseForest()), nullptr);
}

TEST(KBestTable, RecordGeometryAndLoweringKWhenBlocksRunOut) {
    struct Case {
        std::uint16_t k;
        std::uint32_t ids;
        KBestGeometry geometry;
    };
    // For k = 20 and 1000 ids: 6 * 20 + 12 = 132 bytes, scores at 2 * 20 + 4 = 44, 64000 / 132 =
    // 484 records to a block, and 1000 / 484 + 1 = 3 blocks.
    for (const Case& c :
         {Case{20, 1000, {20, 132, 44, 484, 3}}, Case{19, 1000, {19, 124, 40, 516, 2}},
          Case{20, 400000, {20, 132, 44, 484, 827}}}) {
        const KBestGeometry g = KBestGeometry::For(c.k, c.ids);
        EXPECT_EQ(std::tie(g.k, g.recordSize, g.scoreOffset, g.recordsPerBlock, g.blockCount),
                  std::tie(c.geometry.k, c.geometry.recordSize, c.geometry.scoreOffset,
                           c.geometry.recordsPerBlock, c.geometry.blockCount));
    }
    // 827 blocks are more than the 800 a table may hold: it keeps 799 and k 19.
    const KBestTable table(20, 400000);
    EXPECT_EQ(table.K(), 19);
    // With k = 19 a block takes 516 records, and 400000 / 516 + 1 = 776 is within the 799 blocks
    // kept.
    EXPECT_EQ(table.Geometry().blockCount, 776);
}

}  // namespace
}  // namespace ej
