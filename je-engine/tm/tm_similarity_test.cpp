/*
 * Checks the scores, byte marks, keywords and candidate search of the similarity code with short
 * EUC-JP sentences whose results can be worked out by hand. The search test uses a TmPairsSource
 * built from a few pairs, so no memory files are needed.
 */
#include "je-engine/tm/tm_similarity.h"

#include <gtest/gtest.h>

#include "je-engine/tm/tm_pairs_source.h"
#include "je-engine/tm/tm_status.h"
#include "platform/win32/codepage.h"

namespace je {
namespace {

std::string euc(const char16_t* text) { return WideToMultiByte(51932, text, InvalidText::Strict); }

// With four equal-weight characters a side and one differing, 6 of 8 remain, hence 75.
TEST(TmSimilarity, Scores) {
    const struct {
        const char16_t* first;
        const char16_t* second;
        int score;
    } cases[] = {
        {u"あいうえ", u"あいうえ", 100},
        {u"あいうえ", u"あいうお", 75},
        {u"あいう、", u"あいう。", 96},              // punctuation weighs a tenth
        {u"価格は１００円", u"価格は２００円", 99},  // only a number differs
        {u"価格は１，０００．５円", u"価格は７円", 99},
        {u"３月４日に", u"１２月３１日に", 99},  // dates normalise alike
        {u"あいう", u"かきく", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tm_similarity(euc(c.first), euc(c.second)), c.score) << c.score;
}

// Only the second character differs, so bytes 2 and 3 are unmatched and the matched bytes form one
// run on either side of them.
TEST(TmSimilarity, MarksAndSpansOfUnmatchedBytes) {
    const TmComparison comparison = tm_compare(euc(u"あいうえ"), euc(u"あかうえ"));
    EXPECT_EQ(tm_mark_spans(comparison.queryMarks, kTmUnmatched),
              (std::vector<std::pair<int, int>>{{2, 2}, {-1, -1}}));
    EXPECT_EQ(tm_mark_spans(comparison.storedMarks, kTmMatched),
              (std::vector<std::pair<int, int>>{{0, 2}, {4, 4}, {-1, -1}}));
}

TEST(TmSimilarity, PartialModeLeavesOutTheStoredEnds) {
    EXPECT_EQ(tm_compare(euc(u"いう"), euc(u"あいうえお"), true).score, 100);
    EXPECT_LT(tm_compare(euc(u"いう"), euc(u"あいうえお")).score, 100);
}

// The added byte opens a two-byte character that never ends.
TEST(TmSimilarity, HalfACharacterIsBadData) {
    EXPECT_THROW(tm_tokenize_japanese(euc(u"あ") + "\xA4", 3), TmFailure);
}

// The particle and the full stop give no keywords, and the prolonged mark stays part of its word.
TEST(TmKeywords, KanjiAndKatakanaByMode) {
    const std::string kanji = euc(u"漢字");
    const struct {
        int mode;
        std::vector<std::u16string> keywords;
    } cases[] = {
        {0, {u"漢", u"字", u"テスター"}},
        {1, {u"漢", u"字", u"テス", u"スタ", u"ター"}},
        {2, {u"漢", u"字", u"テスタ", u"スター"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> expected;
        for (const auto& k : c.keywords) expected.push_back(euc(k.c_str()));
        EXPECT_EQ(tm2_extract_keywords(euc(u"漢字のテスター。"), c.mode), expected) << c.mode;
    }
    EXPECT_TRUE(tm2_extract_keywords(euc(u"ひらがな、だけ。"), 1).empty());
    EXPECT_EQ(tm2_extract_keywords(euc(u"テスト"), 2).size(), 1u);  // exactly the piece length
    EXPECT_EQ(tm2_extract_keywords(euc(u"字と字"), 0).size(), 1u);
    // 100 different kanji: adding stops once the area reaches 256 bytes (3 each).
    std::string many;
    // The second byte runs through 90 values before the first moves on, so all 100 characters
    // differ and none is dropped as a duplicate.
    for (int i = 0; i < 100; ++i)
        many += std::string{static_cast<char>(0xB0 + i / 90), static_cast<char>(0xA1 + i % 90)};
    EXPECT_EQ(tm2_extract_keywords(many, 0).size(), 86u);
}

// b would score 83 but is never compared because of its length. d has more keyword hits than c,
// yet c ranks higher, since the final order goes by score. Thresholds 0 and 101 both act as 70.
TEST(TmSimilarSearch, RanksCandidatesInsideTheLengthWindow) {
    TmPairsSource source({
        {euc(u"漢字の試験"), "a"},      // 10 bytes: identical
        {euc(u"漢字の試験です"), "b"},  // 14 bytes: outside 7..13
        {euc(u"漢字の試"), "c"},        // 8 bytes: 88
        {euc(u"漢字で試験"), "d"},      // 10 bytes: 80
        {euc(u"別の文"), "e"},
    });
    const struct {
        int threshold;
        std::vector<std::string> targets;
    } cases[] = {{70, {"a", "c", "d"}},
                 {0, {"a", "c", "d"}},
                 {101, {"a", "c", "d"}},
                 {85, {"a", "c"}},
                 {90, {"a"}}};
    for (const auto& c : cases) {
        std::vector<std::string> targets;
        for (const TmSimilarResult& r :
             tm_similar_search(source, euc(u"漢字の試験"), {c.threshold, 5, 0}))
            targets.push_back(r.pair.target);
        EXPECT_EQ(targets, c.targets) << c.threshold;
    }
    // None of these kanji is stored, so the search ends before any scoring.
    EXPECT_TRUE(tm_similar_search(source, euc(u"無関係"), {}).empty());
    const auto best = tm_similar_search(source, euc(u"漢字の試験"), {70, 1, 0});
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0].score, 100);
}

}  // namespace
}  // namespace je
