/*
 * Pins the exact results of the key comparison, kana variant and digit template helpers. Literals
 * are written in UTF-8 and turned into EUC-JP by Euc, and keys given to Compare lack the input's
 * first character, as they do when the lookup scans a run. The tests share no state and can run in
 * any order.
 */
#include "je-engine/lookup/dictionary_key_compare.h"

#include <gtest/gtest.h>

#include <tuple>

#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;
using testing::Utf8;

// A comma joins digits only in groups of three: "１，２３４" is five characters, ten bytes, while
// "１２，３４" stops after "１２". A second point ends the number, and a trailing point stays outside it.
TEST(DigitGroup, LengthOfTheLeadingNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"１，２３４円", "１，２３４"},
        {"１２，３４円", "１２"},
        {"１２３４，５６７", "１２３４"},
        {"３．１４．５", "３．１４"},
        {"５", "５"},
        {"１，０００，０００人", "１，０００，０００"},
        {"７．", "７"},
    };
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(digit_group_length(Euc(text)), Euc(number).size()) << text;
    }
}

TEST(SokuonMode, OnlyTheExactValuesCount) {
    EXPECT_EQ(sokuon_mode_read(std::nullopt), 0);
    EXPECT_EQ(sokuon_mode_read("ON1"), 1);
    EXPECT_EQ(sokuon_mode_read("ON3"), 3);
    EXPECT_EQ(sokuon_mode_read("on1"), 0);
}

TEST(KeyComparer, LooseKanaForgivesTheEntrysSmallKanaOnly) {
    KeyComparer loose(1, false);
    // Keys without their first character: キャ against キヤ and the reverse.
    EXPECT_EQ(loose.Compare(Euc("ヤンプ"), Euc("ャンプ"), true).result, 0);
    EXPECT_NE(loose.Compare(Euc("ャンプ"), Euc("ヤンプ"), true).result, 0);
    // Mode 0 overrides the loose argument, so the pair that matches under mode 1 differs here.
    EXPECT_NE(KeyComparer(0, false).Compare(Euc("ヤンプ"), Euc("ャンプ"), true).result, 0);
}

TEST(KeyComparer, PlaceholderConsumesAWholeNumberWithTheSwitchOn) {
    const std::string entry = std::string("\xA3\xAF") + Euc("円");
    const auto on = KeyComparer(0, true).Compare(Euc("１，２３４円"), entry, false);
    EXPECT_EQ(on.result, 0);
    // The number takes five characters against the entry's single placeholder, leaving four extra.
    // tdic_add_hit adds them to the hit's length, which must count input characters.
    EXPECT_EQ(on.extraCharacters, 4);
    EXPECT_EQ(on.digitGroups, Euc("１，２３４"));
    EXPECT_NE(KeyComparer(0, false).Compare(Euc("１円"), entry, false).result, 0);
}

TEST(KeyComparer, MarkTolerantModesSkipLongVowelsAndSeparators) {
    KeyComparer marks(3, false);
    const std::uint16_t ko = 0xA5B3;  // コ, the input's first character
    EXPECT_EQ(marks.Compare(Euc("ンピューター"), Euc("ンピュータ"), true, ko).result, 0);
    EXPECT_EQ(marks.Compare(Euc("ン・ビル"), Euc("ンビル"), true, ko).result, 0);
    // A separator is forgiven in the key but not in the entry. A loose scan treats a nonzero
    // result as a mismatch and goes on to the next record.
    EXPECT_EQ(marks.Compare(Euc("ンビル"), Euc("ン・ビル"), true, ko).result, 22);
    // A katakana entry of two characters only gets the kana table.
    EXPECT_NE(marks.Compare(Euc("・ン"), Euc("ン"), true, ko).result, 0);
}

TEST(KanaVariants, SpellingAndLongVowel) {
    std::string marks;
    EXPECT_EQ(Utf8(kana_variant(Euc("ヴァイオリン"), &marks)), "バイオリン");
    // ヴァ became バ, so a length counted in the variant is one short of the input's; the mark
    // restores it.
    EXPECT_EQ(marks[0], 1);
    EXPECT_EQ(Utf8(kana_variant(Euc("チーム"), &marks)), "ティーム");
    EXPECT_EQ(marks[0], -1);
    // Only the second character is replaced; the final イ stays.
    EXPECT_EQ(Utf8(long_vowel_variant(Euc("コウヒイ"))), "コーヒイ");
    // ッ has no vowel for ア to continue.
    EXPECT_EQ(Utf8(long_vowel_variant(Euc("ッア"))), "ッア");
    EXPECT_EQ(Utf8(long_vowel_variant(Euc("カア"))), "カー");
}

TEST(DigitTemplate, References) {
    const std::string groups = Euc("３") + "\t" + Euc("１２");
    // References count groups from 1, so <2m> reads "１２" as December. <3> names no group and stays
    // as written.
    const std::pair<const char*, const char*> cases[] = {
        {"<1> yen", "3 yen"}, {"<2m>", "December"}, {"<2m.>", "Dec."},
        {"<1ms>", "Mar"},     {"<1M>", "MARCH"},    {"<1th>", "3rd"},
        {"<2TH>", "12TH"},    {"<3>", "<3>"},       {"\\<1>", "<1>"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(expand_digit_template(0, text, "", groups), expected) << text;
    }
    // May is already its own short form and takes no point.
    EXPECT_EQ(expand_digit_template(0, "<1m.>", "", Euc("５")), "May");
    EXPECT_EQ(expand_digit_template(0, "<1th>", "", Euc("１１")), "11th");
}

TEST(DigitTemplate, PrefixFromText) {
    const std::string groups = Euc("３");
    // The prefix is cut at count bytes and never runs past 19 or past the text.
    const std::tuple<std::size_t, const char*, const char*> cases[] = {
        {3, "abcdef", "abc3 yen"},
        {0, "abcdef", "3 yen"},
        {40, "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrs3 yen"},
        {10, "ab", "ab3 yen"},
    };
    // Count 40 gives 19 bytes, a to s.
    for (const auto& [count, text, expected] : cases) {
        EXPECT_EQ(expand_digit_template(count, "<1> yen", text, groups), expected) << count;
    }
}

}  // namespace
}  // namespace je
