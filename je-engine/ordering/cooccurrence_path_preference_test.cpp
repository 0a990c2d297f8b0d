#include "je-engine/ordering/cooccurrence_path_preference.h"

#include <gtest/gtest.h>

#include "je-engine/ordering/arc_score.h"

namespace je {
namespace {

constexpr const char* kCooccurrence = "\xB6\xA6\xB5\xA1";  // 共機

std::uint8_t Level(int value) {
    return static_cast<std::uint8_t>(value > 0   ? kScoreHigher | value
                                     : value < 0 ? kScoreLower | -value
                                                 : 0);
}

// Word 0 the start, then words named w1, w2, … with the parts of speech given.
OrderLattice LatticeOf(int words) {
    OrderLattice lattice;
    lattice.words.resize(static_cast<std::size_t>(words));
    for (int i = 1; i < words; ++i) {
        lattice.words[i].surface = "w" + std::to_string(i);
        lattice.words[i].pos = "n";
    }
    return lattice;
}

void LinkWith(OrderLattice& lattice, int from, int to, int level) {
    ASSERT_TRUE(lattice.Link(from, to));
    lattice.words[from].scores.back() = Level(level);
}

TEST(CooccurrencePaths, LevelsAddWithSaturationAndKeepTheMarks) {
    const struct {
        int level, amount, sum;
    } cases[] = {{3, 4, 7}, {12, 5, 15}, {-3, 5, 2}, {2, -5, -3}, {-14, -4, -15}, {4, -4, 0}};
    for (const auto& c : cases) {
        std::uint8_t score = static_cast<std::uint8_t>(Level(c.level) | kScoreRuleMark);
        link_level_add(score, Level(c.amount));
        EXPECT_EQ(LinkLevelValue(score), c.sum) << c.level << " + " << c.amount;
        EXPECT_TRUE(score & kScoreRuleMark);
    }
}

TEST(CooccurrencePaths, SeparatingLevels) {
    const struct {
        std::vector<int> levels;
        std::vector<bool> marked;
        std::vector<int> after;
    } cases[] = {
        {{3, 5}, {true, false}, {7, 5}},   // raise 4
        {{5, 3}, {false, true}, {5, 10}},  // the marked extremes start at 0: raise 7
        {{10, 14, 12}, {true, true, false}, {11, 15, 9}},  // raise 1, lower 3
        {{8, 2}, {true, false}, {8, 2}},                   // already apart
        {{-15, 15}, {true, false}, {15, 13}},              // a raise of 30 goes in two steps
    };
    for (const auto& c : cases) {
        OrderLattice lattice = LatticeOf(static_cast<int>(c.levels.size()) + 2);
        for (std::size_t i = 0; i < c.levels.size(); ++i)
            LinkWith(lattice, 1, static_cast<int>(i) + 2, c.levels[i]);
        link_levels_separate(lattice, 1, c.marked);
        for (std::size_t i = 0; i < c.levels.size(); ++i)
            EXPECT_EQ(LinkLevelValue(lattice.words[1].scores[i]), c.after[i]) << i;
    }
}

TEST(CooccurrencePaths, SeparatingByLoweringTheOthers) {
    const struct {
        std::vector<int> levels;
        std::vector<bool> marked;
        std::vector<int> after;
    } cases[] = {
        {{3, 5}, {true, false}, {3, 1}},                   // lower 4
        {{5, 3}, {false, true}, {-2, 3}},                  // the marked extremes start at 0
        {{10, 14, 12}, {true, true, false}, {10, 14, 8}},  // no saturation on the way down
        {{8, 2}, {true, false}, {8, 2}},                   // already apart
        {{-15, 15}, {true, false}, {15, 13}},              // nothing below -15: raised as before
    };
    for (const auto& c : cases) {
        OrderLattice lattice = LatticeOf(static_cast<int>(c.levels.size()) + 2);
        for (std::size_t i = 0; i < c.levels.size(); ++i)
            LinkWith(lattice, 1, static_cast<int>(i) + 2, c.levels[i]);
        link_levels_separate(lattice, 1, c.marked, true);
        for (std::size_t i = 0; i < c.levels.size(); ++i)
            EXPECT_EQ(LinkLevelValue(lattice.words[1].scores[i]), c.after[i]) << i;
    }
}

// Two marked paths to a co-occurrence word, one crossing more forks than
// the other, gain the same: what the rules preferred between them stays.
TEST(CooccurrencePaths, MarkedPathsKeepTheirOrderWhateverTheForksTheyCross) {
    // start → 1 → 3 (共); start → 2 → 4 → 3; 1, 2 and 4 also lead to 5.
    OrderLattice lattice = LatticeOf(6);
    LinkWith(lattice, 0, 1, 4);
    LinkWith(lattice, 0, 2, 0);
    LinkWith(lattice, 1, 3, 0);
    LinkWith(lattice, 1, 5, 3);
    LinkWith(lattice, 2, 4, 0);
    LinkWith(lattice, 2, 5, 3);
    LinkWith(lattice, 4, 3, 0);
    LinkWith(lattice, 4, 5, 3);
    lattice.words[3].pos = kCooccurrence;
    kyoki_path_prefer(lattice);
    const auto level = [&](int from, int slot) {
        return LinkLevelValue(lattice.words[from].scores[slot]);
    };
    const int shorter = level(0, 0) + level(1, 0);
    const int longer = level(0, 1) + level(2, 0) + level(4, 0);
    EXPECT_EQ(shorter - longer, 4);
    for (const int fork : {1, 2, 4}) EXPECT_GE(level(fork, 0), level(fork, 1) + 2) << fork;
}

// start → 1 → {2, 3}; 2 → 4 (共), 3 → 5; both reach the end word 6.
OrderLattice Fork(bool cooccurrence) {
    OrderLattice lattice = LatticeOf(7);
    LinkWith(lattice, 0, 1, 0);
    LinkWith(lattice, 1, 2, 3);
    LinkWith(lattice, 1, 3, 5);
    LinkWith(lattice, 2, 4, 0);
    LinkWith(lattice, 3, 5, 0);
    LinkWith(lattice, 4, 6, 0);
    LinkWith(lattice, 5, 6, 0);
    if (cooccurrence) lattice.words[4].pos = kCooccurrence;
    return lattice;
}

TEST(CooccurrencePaths, TheLinksTowardsACooccurrenceWordWin) {
    OrderLattice plain = Fork(false);
    const OrderLattice before = plain;
    EXPECT_EQ(kyoki_order_step(plain), 1);
    for (int w = 0; w < plain.count(); ++w)
        EXPECT_EQ(plain.words[w].scores, before.words[w].scores);

    OrderLattice lattice = Fork(true);
    EXPECT_EQ(kyoki_path_prefer(lattice), 1);
    // The link off the path of word 4 goes down, the one onto it stays.
    EXPECT_EQ(LinkLevelValue(lattice.words[1].scores[0]), 3);
    EXPECT_EQ(LinkLevelValue(lattice.words[1].scores[1]), 1);
    // Words whose links are all on or all off the paths keep their levels.
    EXPECT_EQ(lattice.words[0].scores, before.words[0].scores);
    EXPECT_EQ(lattice.words[2].scores, before.words[2].scores);
}

TEST(CooccurrencePaths, ADenseLatticeIsWalkedOnceAWord) {
    // Nineteen columns of ten words, each linked to every word of the next
    // column: 10^19 paths from the start to the last column.
    constexpr int kColumns = 19;
    constexpr int kRows = 10;
    OrderLattice lattice = LatticeOf(1 + kColumns * kRows);
    const auto word = [](int column, int row) { return 1 + column * kRows + row; };
    for (int row = 0; row < kRows; ++row) LinkWith(lattice, 0, word(0, row), 0);
    for (int column = 0; column + 1 < kColumns; ++column)
        for (int row = 0; row < kRows; ++row)
            for (int next = 0; next < kRows; ++next)
                LinkWith(lattice, word(column, row), word(column + 1, next), next);
    lattice.words[word(kColumns - 1, 0)].pos = kCooccurrence;
    // A walk of every path would not end.
    kyoki_path_prefer(lattice);
    // Every word of the second-last column now prefers the co-occurrence word.
    for (int row = 0; row < kRows; ++row) {
        const auto& scores = lattice.words[word(kColumns - 2, row)].scores;
        for (int next = 1; next < kRows; ++next)
            EXPECT_GE(LinkLevelValue(scores[0]), LinkLevelValue(scores[next]) + 2);
    }
}

}  // namespace
}  // namespace je
