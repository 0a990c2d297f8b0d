/*
 * Checks the condition text helpers, the conversion of source words to target text, and a merged
 * record read back from dictionaries written to a temporary folder. The last test goes through
 * real files, so it covers opening, reading and merging together.
 */
#include "je-engine/analysis/dictionary_entry_reader.h"

#include <gtest/gtest.h>

#include "je-engine/analysis/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;

// The last argument decides what happens when a group of the same name is present: false keeps the
// old one, true replaces it. Nested groups belong to their outer group, so replacing b also
// removes (x y).
TEST(ConditionText, GroupsAreKeptReplacedOrDropped) {
    std::string text;
    cond_text_put(text, "(gender f)", false);
    cond_text_put(text, "(gender m)", false);
    EXPECT_EQ(text, "(gender f)");
    cond_text_put(text, "(gender m)", true);
    EXPECT_EQ(text, "(gender m)");
    cond_text_merge(text, "(a 1)(b (x y))", false);
    EXPECT_EQ(text, "(gender m)(a 1)(b (x y))");
    cond_text_put(text, "(b z)", true);
    EXPECT_EQ(text, "(gender m)(a 1)(b z)");
    // A group that would make the text reach 200 bytes is dropped.
    std::string full(190, 'x');
    // The group has 12 characters, and 190 + 12 = 202 passes the limit.
    const std::string before = full;
    cond_text_put(full, "(long value)", false);
    EXPECT_EQ(full, before);
}

TEST(SourceToTarget, FullWidthBecomesAscii) {
    EXPECT_EQ(sw_to_tw("\x03"), "");
    EXPECT_EQ(sw_to_tw(Euc("ＡＢＣ")), "ABC");
    EXPECT_EQ(sw_to_tw(Euc("Ｖｅｒ．２")), "Ver.2");
    // Kanji have no ASCII form and come back unchanged.
    EXPECT_EQ(sw_to_tw(Euc("東京")), Euc("東京"));
}

TEST(TranslationRecord, ConditionsAndTheirOrigin) {
    testing::TemporaryFolder folder;
    auto word = testing::Word("花子", "名固", "Hanako\tnam\n");
    word.codedWord = "\x02(gender f)\x02";
    TranslationDictionaryLayout functionWords;
    functionWords.functionWordDictionary = true;
    const auto fw = testing::WriteDictionary(
        folder, "jefzk.dic", {testing::Word("は", "機能", "\tpre\n")}, functionWords);
    const auto com = testing::WriteDictionary(folder, "jecom.dic", {word});
    TranslationDictionaries dictionaries;
    ASSERT_EQ(dictionaries.open_translation_dics(fw, com, std::nullopt, std::nullopt, nullptr), 0);
    // The entry's address: the first and only record of the data area.
    const std::uint32_t address = 1u << 22;
    TranslationRecord record;
    std::string buffer;
    const int served = trbuf_merge_entries(
        dictionaries, address, {}, 0x40 | kRequestConditions | kRequestTrailingText | (1 << 2),
        record, buffer);
    // A result of -1 means an entry could not be read, so the record is not worth checking
    // further.
    ASSERT_GE(served, 0);
    EXPECT_EQ(record.condition, "(gender f)(frd (fr c)(or c)(mn c))");
    EXPECT_TRUE(served & kRequestConditions);
    // Category 2 is absent: offset -2 and its bit cleared.
    EXPECT_EQ(record.offsets[2], -2);
    EXPECT_FALSE(served & (1 << 2));
    // Category 0 was not requested, so it keeps the default -1 rather than the -2 of a requested
    // but absent one.
    EXPECT_EQ(record.offsets[0], -1);
    EXPECT_GE(record.offsets[7], 0);
    EXPECT_EQ(record.category6, "Hanako\tnam\n");
}

}  // namespace
}  // namespace je
