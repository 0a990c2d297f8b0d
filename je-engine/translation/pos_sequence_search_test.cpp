/*
 * Checks the search on small hand-built lattices, where each expected path can be followed by eye.
 * Lattice builds the words, Search runs the levels as a driver would and records each sequence
 * handed to the translation, and Binary makes lattices with many equal paths. Some tests call the
 * sorting, history and retry steps directly to pin down their limits and order. The translations
 * are lambdas whose return value and blamed range decide which way the search turns.
 */
#include "je-engine/translation/pos_sequence_search.h"

#include <gtest/gtest.h>

namespace je {
namespace {

constexpr std::uint8_t kPlain8 = 0x08;  // an absolute arc of level 8

// An arc given by its target alone gets the plain score, so such arcs tie and only word length or
// input order ranks them.
struct Arc {
    int to;
    std::uint8_t score = kPlain8;
};

// Words by (start, length) with their arcs; word 0 the sentence start.
std::vector<SearchWord> Lattice(const std::vector<std::pair<int, int>>& spans,
                                const std::vector<std::vector<Arc>>& arcs) {
    std::vector<SearchWord> words(spans.size());
    for (std::size_t w = 0; w < spans.size(); ++w) {
        words[w].start = spans[w].first;
        words[w].length = spans[w].second;
        for (const Arc& arc : arcs[w]) {
            words[w].next.push_back(arc.to);
            words[w].score.push_back(arc.score);
        }
    }
    return words;
}

// Runs the driver's level loop; the sequences handed to the translation.
std::vector<std::vector<int>> Search(
    PosSequenceSearch& search,
    const std::function<int(const std::vector<int>&, BlamedRange&)>& translate, int& outcome) {
    std::vector<std::vector<int>> tried;
    // The lambda refers to locals of this function, so a test that searches again afterwards has
    // to set a translation of its own.
    search.SetTranslation([&](const std::vector<int>& sequence, BlamedRange& blamed) {
        tried.push_back(sequence);
        return translate(sequence, blamed);
    });
    // The levels must exist before the loop, as CurrentLevel is 0 without them and the loop would
    // not run. Coverage must be counted before a failure is blamed.
    search.prepare_arc_levels();
    search.count_char_coverage();
    search.BeginSearch();
    outcome = 0;
    while (search.CurrentLevel() != 0) {
        // Each level walks from the first arcs again, since the choices left by the level before
        // would skip paths.
        search.ClearChoices(0);
        int blamedStart = 0;
        outcome = search.try_pos_sequences(0, 0, blamedStart);
        // A result of 0 or more means this level is exhausted without a translation, and only then
        // is the next one tried.
        if (outcome == kSequenceTranslated || outcome < 0) break;
        search.NextLevel();
    }
    return tried;
}

TEST(PosSequenceSearch, ASinglePathIsTranslatedOnceAtTheFirstLevel) {
    PosSequenceSearch search;
    // start -> AB -> C -> end
    search.Reset(Lattice({{0, 0}, {1, 2}, {3, 1}, {0, 0}}, {{{1}}, {{2}}, {{3}}, {}}), 3);
    int outcome = 0;
    const auto tried = Search(
        search, [](const std::vector<int>&, BlamedRange&) { return 1; }, outcome);
    // The raw 8 becomes 8 + 15 = 23 and is compressed back to 8.
    EXPECT_EQ(search.Levels(), std::vector<std::uint8_t>{8});
    EXPECT_EQ(outcome, kSequenceTranslated);
    ASSERT_EQ(tried.size(), 1u);
    EXPECT_EQ(tried[0], (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(search.FirstSequence(), tried[0]);
}

// "ABC" as AB+C or A+B+C: the longer word comes first; a failure blamed on
// the ambiguous AB moves the search to A+B, and remembers AB.
TEST(PosSequenceSearch, AFailureBlamedOnAnAmbiguousWordTriesItsAlternative) {
    // Records: 1 is AB, 2 is A, 3 is B, 4 is C and 5 the end. The start lists A before AB, so
    // trying AB first shows that the sort has worked.
    const auto lattice = Lattice({{0, 0}, {1, 2}, {1, 1}, {2, 1}, {3, 1}, {0, 0}},
                                 {{{2}, {1}}, {{4}}, {{3}}, {{4}}, {{5}}, {}});
    PosSequenceSearch search;
    search.Reset(lattice, 5);
    int outcome = 0;
    auto tried = Search(
        search,
        [](const std::vector<int>& sequence, BlamedRange& blamed) {
            // Position 0 holds AB. Characters 1 and 2 are each covered by two words, so the blame
            // finds an ambiguous word and returns depth 0, where the arc to A is next.
            if (sequence.front() == 1) {
                blamed = {0, 0};
                return 0;
            }
            return 1;
        },
        outcome);
    EXPECT_EQ(outcome, kSequenceTranslated);
    ASSERT_EQ(tried.size(), 2u);
    EXPECT_EQ(tried[0], (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(tried[1], (std::vector<int>{2, 3, 4, 5}));
    ASSERT_EQ(search.HistoryCount(), 1);
    EXPECT_EQ(search.HistoryEntry(0), std::vector<int>{1});
    EXPECT_EQ(search.FirstSequence(), tried[0]);

    // Blamed on C, which nothing else covers: the search gives up.
    search.Reset(lattice, 5);
    tried = Search(
        search,
        [](const std::vector<int>&, BlamedRange& blamed) {
            // Position 1 of {1, 4, 5} is C. Character 3 has a coverage of 1, so no word in the
            // range is ambiguous.
            blamed = {1, 1};
            return 0;
        },
        outcome);
    EXPECT_EQ(outcome, kSearchGiveUp);
    EXPECT_EQ(tried.size(), 1u);
    // A start above the end: no further tries.
    search.Reset(lattice, 5);
    tried = Search(
        search,
        [](const std::vector<int>&, BlamedRange& blamed) {
            blamed = {kSequenceDepth, 0};
            return 0;
        },
        outcome);
    EXPECT_EQ(outcome, kSearchGiveUp);
    EXPECT_EQ(tried.size(), 1u);
}

TEST(PosSequenceSearch, ArcLevelsAreNormalisedAndCompressed) {
    const struct {
        std::uint8_t score;
        std::uint8_t level;
    } cases[] = {
        {0x01, 1},                    // absolute levels of a sentence with few pass through
        {0x05, 5},        {0x13, 5},  // lower by 3 than the plain maximum 8: 20
        {0x23, 11},                   // higher by 3: 26
        {0x30, 8},                    // neutral: 23
        {0x45, 0x40 | 5},             // marks are kept
    };
    for (const auto& c : cases) {
        PosSequenceSearch search;
        // Two words, so that both the scores of interest and level 1 and 5
        // are in the sentence.
        search.Reset(Lattice({{0, 0}, {1, 1}, {2, 1}, {0, 0}},
                             {{{1}}, {{2, c.score}, {3, 0x01}}, {{3, 0x05}}, {}}),
                     3);
        search.prepare_arc_levels();
        const SearchWord& word = search.Words()[1];
        // The sort may have moved the arc, so it is looked up by its target.
        const auto at = std::find(word.next.begin(), word.next.end(), 2) - word.next.begin();
        SCOPED_TRACE(int(c.score));
        EXPECT_EQ(int(word.score[static_cast<std::size_t>(at)]), int(c.level));
    }
}

TEST(PosSequenceSearch, EqualScoresPutTheLongerWordFirst) {
    std::vector<SearchWord> words =
        Lattice({{0, 0}, {1, 1}, {1, 3}, {1, 2}, {0, 0}}, {{{1}, {2}, {3}}, {}, {}, {}, {}});
    PosSequenceSearch::sort_arcs_by_level(words[0], words);
    EXPECT_EQ(words[0].next, (std::vector<int>{2, 3, 1}));
    // The score outranks the length: the arc of 9 stays ahead although its word is shorter.
    words = Lattice({{0, 0}, {1, 1}, {1, 3}, {0, 0}}, {{{1, 0x09}, {2, 0x08}}, {}, {}, {}});
    PosSequenceSearch::sort_arcs_by_level(words[0], words);
    EXPECT_EQ(words[0].next, (std::vector<int>{1, 2}));
}

// A level only the start's arcs use becomes 0 and is never tried.
TEST(PosSequenceSearch, ALevelOfTheStartAloneIsNeverTried) {
    PosSequenceSearch search;
    search.Reset(Lattice({{0, 0}, {1, 1}, {1, 1}, {0, 0}}, {{{1}, {2, 0x02}}, {{3}}, {{3}}, {}}),
                 3);
    search.prepare_arc_levels();
    // The raw 2 becomes 17, which no word with characters uses, so it has no mapping. The other
    // arcs share 23, which becomes 8, the one level listed.
    EXPECT_EQ(search.Words()[0].score[1], 0);
    EXPECT_EQ(search.Levels().size(), 1u);
}

// Marked arcs give more distinct scores than the list holds: the highest
// 31 stay.
TEST(PosSequenceSearch, TheLevelListHoldsThirtyOneScores) {
    std::vector<std::pair<int, int>> spans = {{0, 0}};
    std::vector<std::vector<Arc>> arcs = {{}};
    for (int w = 1; w <= 3; ++w) {
        spans.push_back({w, 1});
        arcs[0].push_back({w});
        std::vector<Arc> out;
        // The word number goes into the mark bits, giving 3 x 15 = 45 distinct scores.
        for (int level = 1; level <= 15; ++level)
            out.push_back({4, static_cast<std::uint8_t>((w << 6) | level)});
        arcs.push_back(out);
    }
    spans.push_back({0, 0});
    arcs.push_back({});
    PosSequenceSearch search;
    search.Reset(Lattice(spans, arcs), 4);
    search.prepare_arc_levels();
    // The fronts of words 1 and 2 add no level of their own, which leaves 43 candidates to cut to
    // 31.
    ASSERT_EQ(search.Levels().size(), static_cast<std::size_t>(kLevelListMax));
    EXPECT_TRUE(std::is_sorted(search.Levels().rbegin(), search.Levels().rend()));
    EXPECT_EQ(search.Levels().front(), 0xC0 | 15);
}

TEST(PosSequenceSearch, TheHistoryKeepsTheLastHundredRunsInItsArea) {
    PosSequenceSearch search;
    search.Reset({}, 0);
    // Each run takes 3 of the 1600 bytes, 300 for a hundred of them, so here the entry count is
    // the limit that bites.
    for (int k = 0; k < kHistoryEntries + 5; ++k) search.history_store({k, k + 1});
    EXPECT_EQ(search.HistoryCount(), kHistoryEntries);
    // Of 105 runs the five oldest are gone, so the first one left is the run stored for k = 5.
    EXPECT_EQ(search.HistoryEntry(0), (std::vector<int>{5, 6}));
    // Long runs: the oldest go until the new one fits in the bytes.
    search.BeginSearch();
    // A run of 99 records takes 100 bytes with its end mark, so here the byte limit acts before
    // the entry count.
    for (int k = 0; k < 20; ++k) search.history_store(std::vector<int>(99, k));
    EXPECT_EQ(search.HistoryCount(), kHistoryBytes / 100);
    // 16 of the 20 runs fit, so the oldest one left is number 4.
    EXPECT_EQ(search.HistoryEntry(0).front(), 20 - kHistoryBytes / 100);
}

// Eight places of two words each: 256 paths, none translating.
std::vector<SearchWord> Binary(int places) {
    std::vector<std::pair<int, int>> spans = {{0, 0}};
    std::vector<std::vector<Arc>> arcs = {{{1}, {2}}};
    for (int p = 0; p < places; ++p)
        for (int k = 0; k < 2; ++k) {
            spans.push_back({p + 1, 1});
            // Place p holds records 2p + 1 and 2p + 2, so the next place begins at 2p + 3. The end
            // record is 2 x places + 1, which is 17 for eight places.
            const int next = 2 * p + 3;
            arcs.push_back(p + 1 < places ? std::vector<Arc>{{next}, {next + 1}}
                                          : std::vector<Arc>{{2 * places + 1}});
        }
    spans.push_back({0, 0});
    arcs.push_back({});
    return Lattice(spans, arcs);
}

TEST(PosSequenceSearch, TheSearchStopsAtItsCountOfCompleteSequences) {
    PosSequenceSearch search;
    search.Reset(Binary(8), 17);
    int tried = 0;
    // A negative result blames nothing, so the search simply moves on to the next path.
    search.SetTranslation([&](const std::vector<int>&, BlamedRange&) { return ++tried, -1; });
    search.prepare_arc_levels();
    search.count_char_coverage();
    search.BeginSearch();
    int blamedStart = 0;
    // All arcs score alike, so every path is accepted at the first level and 256 paths are enough
    // to reach the limit of 200.
    EXPECT_THROW(search.try_pos_sequences(0, 0, blamedStart), SequenceSearchStop);
    // The 200th path throws before it reaches the translation.
    EXPECT_EQ(tried, kCompleteSequenceLimit - 1);
    EXPECT_TRUE(search.FirstStored());

    // Phrase mode takes the first accepted sequence.
    search.Reset(Binary(3), 7);
    search.SetPhraseMode(true);
    tried = 0;
    search.SetTranslation([&](const std::vector<int>&, BlamedRange&) { return ++tried, 1; });
    search.prepare_arc_levels();
    search.BeginSearch();
    EXPECT_THROW(search.try_pos_sequences(0, 0, blamedStart), SequenceSearchStop);
    // The sequence is stored before the throw, so the caller finds it in FirstSequence although
    // nothing was translated.
    EXPECT_EQ(tried, 0);
    EXPECT_EQ(search.FirstSequence(), (std::vector<int>{1, 3, 5, 7}));
}

TEST(PosSequenceSearch, ARetryAdvancesTheDeepestChoiceWithAFurtherArc) {
    PosSequenceSearch search;
    search.Reset(Binary(3), 7);
    int outcome = 0;
    Search(
        search, [](const std::vector<int>&, BlamedRange&) { return 1; }, outcome);
    ASSERT_EQ(outcome, kSequenceTranslated);
    int start = -1;
    ASSERT_TRUE(search.AdvanceForRetry(start));
    // The path was 1, 3, 5, 7. At depth 3 record 5 has only the end to go to, while at depth 2
    // record 3 can still go to 6, so the search restarts at depth 3.
    EXPECT_EQ(start, 3);
    search.ClearChoices(start);
    search.SetTranslation([](const std::vector<int>&, BlamedRange&) { return 1; });
    search.BeginSearch();
    int blamedStart = 0;
    EXPECT_EQ(search.try_pos_sequences(0, 0, blamedStart), kSequenceTranslated);
    // The choices at depths 0 and 1 were kept, and only record 5 gave way to 6.
    EXPECT_EQ(search.CurrentSequence(), (std::vector<int>{1, 3, 6, 7}));
    // At level 0 there is nothing to retry.
    search.Reset(Binary(1), 3);
    EXPECT_FALSE(search.AdvanceForRetry(start));
}

}  // namespace
}  // namespace je
