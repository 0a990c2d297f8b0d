/*
 * Checks co-occurrence conditions from the parse of their text, through the test in a byte window
 * and the check of a whole pair, to the insertion into a result array from a dictionary file on
 * disk. Japanese literals are UTF-8 and pass through Euc before they reach the engine; Utf8 turns
 * results back for comparison. Offsets and window ends therefore count EUC-JP bytes, two for each
 * kana or kanji. The CooccurrenceApply fixture writes its pairs, loads them and applies them to an
 * array that already holds one result.
 */
#include "je-engine/lookup/cooccurrence_words.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "je-engine/lookup/cooccurrence_test_writer.h"
#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;
using testing::KyokiPairOf;
using testing::Utf8;

TEST(CooccurrenceConditions, ParsedIntoItems) {
    const KyokiCondition near = kyoki_cond_parse(Euc("する\tss|行く\t5k"), false);
    ASSERT_EQ(near.items.size(), 2u);
    EXPECT_EQ(Utf8(near.items[0].word), "する");
    EXPECT_EQ(near.items[1].cls, "5k");
    // Stars are dropped unless kept; "*|" at an alternative's start holds anywhere.
    EXPECT_EQ(kyoki_cond_parse("a*b", false).items[0].word, "ab");
    EXPECT_EQ(kyoki_cond_parse("a*b", true).items[0].word, "a*b");
    EXPECT_TRUE(kyoki_cond_parse("*|a", false).always);
    // The word read so far is "a|", so the star stands at the start of an alternative.
    EXPECT_TRUE(kyoki_cond_parse("a|*|b", false).always);
    // The star follows a letter here, so it is dropped and the word becomes "a|b".
    EXPECT_FALSE(kyoki_cond_parse("a*|b", false).always);
    // After an empty word form the next item takes its place.
    const KyokiCondition empty = kyoki_cond_parse("\tx|b\ty", false);
    ASSERT_EQ(empty.items.size(), 1u);
    EXPECT_EQ(empty.items[0].word, "b");
    // Word forms and classes keep 39 bytes.
    EXPECT_EQ(kyoki_cond_parse(std::string(50, 'a'), false).items[0].word.size(), 39u);
}

TEST(CooccurrenceConditions, TestedInTheirWindow) {
    const std::string sentence = Euc("雨が降ったにもかかわらず出かけた");
    // These five characters are 10 bytes. "ったに" begins at 6 and ends at 12, past the window, while
    // "出かけ" begins at 24.
    const std::size_t at = Euc("雨が降った").size();
    struct Case {
        const char* condition;
        std::size_t start;
        std::size_t end;
        bool holds;
    };
    const Case cases[] = {
        {"雨|雪", 0, at, true},
        {"雪|霧", 0, at, false},
        {"出かけ", 0, at, false},  // after the window
        {"降った", 4, at, true},   // at the window's start
        {"ったに", 0, at, true},   // running past the window's end
        {"する\tss", 0, sentence.size(), false},
        {"*|霧", 0, at, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kyoki_cond_test(Euc(c.condition), c.start, sentence, c.end), c.holds)
            << c.condition;
    }
    // "する" and "くる" stand for their other forms.
    EXPECT_TRUE(kyoki_cond_test(Euc("する\tss"), 0, Euc("勉強しながら"), 12));
    // き at offset 4 is one of the stems of くる. With class 5r the stems are not tried, and くる
    // itself is not in the text.
    EXPECT_TRUE(kyoki_cond_test(Euc("くる\tkk"), 0, Euc("来てきた"), 8));
    EXPECT_FALSE(kyoki_cond_test(Euc("くる\t5r"), 0, Euc("来てきた"), 8));
}

TEST(CooccurrencePairs, ConditionsBeforeAndAfterTheKey) {
    const std::string sentence = Euc("彼は日本について長く話した");
    const std::size_t at = Euc("彼は日本").size();
    KyokiPair pair = KyokiPairOf("について", 1);
    EXPECT_TRUE(kyoki_pair_check(at, sentence, pair));
    EXPECT_FALSE(kyoki_pair_check(at + 2, sentence, pair));  // not written there
    // The third slot is tested although the two before it are empty.
    pair.after[2] = Euc("話す|話し");
    EXPECT_TRUE(kyoki_pair_check(at, sentence, pair));
    pair.before[0] = Euc("私");
    EXPECT_FALSE(kyoki_pair_check(at, sentence, pair));
    // The near-before window is 18 bytes and the key's length before it.
    pair.before[0].clear();
    pair.nearBefore = Euc("彼");
    // The key stands at 8, so the window is cut to [0, 8) and 彼 at 0 lies in it.
    EXPECT_TRUE(kyoki_pair_check(at, sentence, pair));
    const std::string far = Euc("彼は日本と中国と韓国と台湾と米国について");
    // The key stands at 32, so the window starts at 32 - 8 - 18 = 6, after 彼.
    EXPECT_FALSE(kyoki_pair_check(far.size() - pair.key.size(), far, pair));
    pair.nearBefore.clear();
    pair.nearAfter = Euc("長く");
    EXPECT_TRUE(kyoki_pair_check(at, sentence, pair));
    EXPECT_FALSE(kyoki_pair_check(at, Euc("彼は日本について話した"), pair));
    EXPECT_FALSE(kyoki_pair_check(0, sentence, KyokiPair{}));  // an empty key
}

class CooccurrenceApply : public ::testing::Test {
  protected:
    // One result, "old", is there before the call: the return value is one more than the number of
    // pairs added, and the tests can see where the old result went.
    int Apply(const std::vector<KyokiPair>& pairs, const char* sentence, std::size_t at) {
        testing::WriteCooccurrenceFile(folder_ / "test.jkd", pairs);
        const CooccurrenceDictionary dictionary(folder_ / "test.jkd");
        int count = 1;
        results_[0] = LookupResult{};
        std::strcpy(results_[0].word, "old");
        kyoki_apply(dictionary, Euc(sentence), at, results_.data(), count);
        return count;
    }
    testing::TemporaryFolder folder_;
    // Room for the results already present and for the kMaxLookupResults that kyoki_apply may put
    // in front of them.
    std::array<LookupResult, 2 * kMaxLookupResults> results_{};
};

TEST_F(CooccurrenceApply, AcceptedPairsGoInFrontLongestFirst) {
    KyokiPair form = KyokiPairOf("について", 0x1234);
    form.form = 3;
    // "にて" is not written at offset 4, so two pairs join the old result.
    ASSERT_EQ(Apply({KyokiPairOf("に", 2), form, KyokiPairOf("にて", 3)}, "日本について", 4), 3);
    EXPECT_EQ(Utf8(results_[0].word), "について");
    EXPECT_EQ(Utf8(results_[1].word), "に");
    EXPECT_STREQ(results_[2].word, "old");
    EXPECT_EQ(Utf8(results_[0].attribute), "共機");
    EXPECT_EQ(results_[0].length, 4);
    EXPECT_EQ(results_[0].connectionKind, '0');
    // Of 0x1234 the low byte 0x34 stays, and form 3 goes to bits 8-11: 0x10000334.
    EXPECT_EQ(results_[0].address, kCooccurrenceWord | 0x34 | 3 << 8);
    EXPECT_EQ(kyoki_form_name(results_[0].address), "TOINF");
    EXPECT_EQ(kyoki_form_name(results_[1].address), "");
}

TEST_F(CooccurrenceApply, EighteenPairsAreAddedNineteenNone) {
    for (const int n : {18, 19}) {
        std::vector<KyokiPair> pairs;
        // The pairs differ in their numbers alone, so all of them are accepted at offset 0.
        for (int i = 0; i < n; ++i) pairs.push_back(KyokiPairOf("に", i));
        // 18 new results and the old one make 19; with 19 pairs the old one stays alone.
        EXPECT_EQ(Apply(pairs, "にて", 0), n == 18 ? 19 : 1) << n;
    }
}

}  // namespace
}  // namespace je
