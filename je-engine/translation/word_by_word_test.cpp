// The deletion list as its compiler writes it, damaged files, and the
// word-by-word output kinds.
#include "je-engine/translation/word_by_word.h"

#include <gtest/gtest.h>

#include "je-engine/translation/ykdel_format.h"

namespace je {
namespace {

const std::string kNoun = "\xCC\xBE";          // 名
const std::string kKoto = "\xA4\xB3\xA4\xC8";  // こと
const std::string kToki = "\xA4\xC8\xA4\xAD";  // とき

TEST(DeletionList, FindsExactlyTheListedPairs) {
    TargetWordDeletionList list;
    // Out of order and repeated: the writer sorts by bytes.
    ASSERT_TRUE(list.Load(ykdel::WriteYkdel(
        {ykdel::Key(kToki, kNoun), ykdel::Key(kKoto, kNoun), ykdel::Key(kKoto, kNoun), "a;b"})));
    EXPECT_EQ(list.ykdel_contains(kKoto, kNoun), 1);
    EXPECT_EQ(list.ykdel_contains(kToki, kNoun), 1);
    // The raw key "a;b" is found as word "a" with part of speech "b", because Key joins the two
    // with a semicolon.
    EXPECT_EQ(list.ykdel_contains("a", "b"), 1);
    // The same word of another part of speech, a prefix, a longer key.
    EXPECT_EQ(list.ykdel_contains(kKoto, "\xB8\xC7"), 0);
    EXPECT_EQ(list.ykdel_contains("\xA4\xB3", kNoun), 0);
    EXPECT_EQ(list.ykdel_contains(kKoto + kKoto, kNoun), 0);
    // The key has 203 bytes, over the limit of 139, so it is turned away before the search.
    EXPECT_EQ(list.ykdel_contains(std::string(200, 'a'), kNoun), 0);
}

TEST(DeletionList, DamagedFilesLoadNothing) {
    const std::string good = ykdel::WriteYkdel({ykdel::Key(kKoto, kNoun)});
    std::string offsetOut = good;
    // The string area holds 4 + 1 + 2 + 1 = 8 bytes, so an offset of 100 lies outside it.
    offsetOut[ykdel::kHeaderSize] = 100;
    std::string countHuge = good;
    // Sets the top byte of the count, turning 1 into 0x7F000001, whose table could not fit in the
    // file.
    countHuge[ykdel::kCountAt + 3] = 0x7F;
    std::string unended = good;
    // The last byte is at position 7 of the string area, where 7 % 7 adds nothing, so it reads
    // back as 'x' and not as the closing NUL.
    unended.back() = 'x';
    for (const std::string& bytes :
         {std::string(), good.substr(0, ykdel::kHeaderSize - 1), good.substr(0, good.size() - 1),
          offsetOut, countHuge, unended}) {
        TargetWordDeletionList list;
        // A good list goes in first, to show that a failed load also discards what was there
        // before.
        ASSERT_TRUE(list.Load(good));
        EXPECT_FALSE(list.Load(bytes));
        EXPECT_FALSE(list.Loaded());
        EXPECT_EQ(list.ykdel_contains(kKoto, kNoun), 0);
    }
}

TEST(WordByWordOutput, CallValuesSetFormatAndPropertyDecision) {
    const struct {
        std::vector<int> calls;
        int format;
        bool propertyDecision;
    } cases[] = {
        {{0}, 0, false}, {{1}, 0, true},    {{2}, 1, false},
        {{3}, 2, true},  {{2, 1}, 1, true}, {{3, 0}, 0, false},
    };
    for (const auto& c : cases) {
        WordByWordOutput output;
        // Each case starts from a fresh object, so the calls in a row act on the defaults and then
        // on one another.
        for (const int call : c.calls) EXPECT_EQ(output.wbw_mode_set(call), call);
        EXPECT_EQ(output.Format(), c.format);
        EXPECT_EQ(output.PropertyDecision(), c.propertyDecision);
    }
}

TEST(WordByWordOutput, ShowsTargetsOfContentWordsNotOnTheList) {
    WordByWordOutput output;
    ASSERT_TRUE(output.DeletionList().Load(ykdel::WriteYkdel({ykdel::Key(kKoto, kNoun)})));
    EXPECT_EQ(output.wbw_show_target(kNoun, kToki, nullptr, -1), 1);
    EXPECT_EQ(output.wbw_show_target(kNoun, kKoto, nullptr, -1), 0);
    EXPECT_EQ(output.wbw_show_target("\xC9\xFB", kKoto, nullptr, -1), 0);          // 副
    // The word is listed only under the plain noun, so the same word under this longer name still
    // shows its target.
    EXPECT_EQ(output.wbw_show_target("\xCC\xBE\xB8\xC7", kKoto, nullptr, -1), 1);  // 名固
    EXPECT_EQ(output.wbw_show_target("\xB8\xDE\xA4\xAB", kKoto, nullptr, -1), 1);  // 五か
    EXPECT_EQ(output.wbw_show_target("\xB7\xC1", kKoto, nullptr, -1), 1);          // 形
    EXPECT_EQ(output.wbw_show_target("\xB5\xA1\xC7\xBD", kKoto, nullptr, -1), 0);  // 機能
    // The property decision without properties shows nothing.
    output.wbw_mode_set(1);
    // The same word and part of speech gave 1 above, so the change comes from the mode alone.
    EXPECT_EQ(output.wbw_show_target(kNoun, kToki, nullptr, -1), 0);
}

TEST(FullwidthToAscii, ConvertsUntilACharacterWithoutOne) {
    EXPECT_EQ(fullwidth_to_ascii_text("\xA3\xC1\xA3\xD0\xA3\xD4"), "APT");
    EXPECT_EQ(fullwidth_to_ascii_text("\xA3\xB1\xA1\xA5x"), "1.x");
    // The second full-width A is not converted, because the kana before it ends the conversion.
    EXPECT_EQ(fullwidth_to_ascii_text("\xA3\xC1\xA4\xB3\xA3\xC1"), "A");
    // A lead byte without its second byte yields nothing.
    EXPECT_EQ(fullwidth_to_ascii_text("\xA3"), "");
}

}  // namespace
}  // namespace je
