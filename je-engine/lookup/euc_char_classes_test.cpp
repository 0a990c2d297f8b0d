/*
 * Checks the EUC-JP predicates at the edges of their ranges and on whole texts. Literals are
 * written in UTF-8 and pass through Euc first, while raw byte values stand for codes that are
 * easier to name by number. Conditions with a common signature share one table, and the one-pass
 * euc_text_kinds is compared with the four separate functions it must agree with. Functions that
 * take several arguments or write a result are tested last.
 */
#include "je-engine/lookup/euc_char_classes.h"

#include <gtest/gtest.h>

#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;

// Reads only the first character of the converted text, which must hold at least two bytes.
std::uint16_t CodeOf(const char* utf8) {
    const std::string euc = Euc(utf8);
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(euc[0]) << 8 |
                                      static_cast<std::uint8_t>(euc[1]));
}

TEST(EucCharClasses, CharacterPredicates) {
    EXPECT_TRUE(euc_is_kanji(0xF4, 0xFE));  // no kanji assigned there
    EXPECT_TRUE(euc_is_kanji(0xA1, 0xB9));  // 々
    EXPECT_FALSE(euc_is_kanji(0xA4, 0xA2));
    EXPECT_TRUE(euc_is_hiragana(0xA4, 0xF3));
    // One past the last accepted trail byte, 0xF3.
    EXPECT_FALSE(euc_is_hiragana(0xA4, 0xF4));
    EXPECT_TRUE(euc_is_text_symbol(0xA1, 0xBF));  // ／
    EXPECT_TRUE(euc_is_operator_symbol(CodeOf("＋")));
    EXPECT_FALSE(euc_is_operator_symbol(CodeOf("／")));
    EXPECT_TRUE(euc_is_bullet_symbol(CodeOf("●")));
    EXPECT_TRUE(euc_is_bullet_symbol(0x2D64));  // the telephone sign, top bits forced
    EXPECT_FALSE(euc_is_bullet_symbol(CodeOf("△")));
    EXPECT_TRUE(euc_is_numbered_symbol(0xADA1));
    EXPECT_TRUE(euc_is_numbered_symbol(0xADBE));
    // One past the upper end of the accepted range.
    EXPECT_FALSE(euc_is_numbered_symbol(0xADBF));
}

TEST(EucCharClasses, TextPredicates) {
    struct Case {
        bool (*test)(std::string_view);
        const char* text;
        bool expected;
    };
    // The rejected clock times each fail at a different step: "２５：００" at the hour limit, "１２３：００"
    // at the third digit, "１：２３：４５：００" at the third colon, and "１２：５" and "１２" only after the
    // scan, for a short last group and a missing colon.
    const Case cases[] = {
        {euc_all_hiragana, "ひらがな", true},
        {euc_all_hiragana, "ひらカ", false},
        {euc_all_hiragana, "", true},
        {euc_all_kanji, "漢字々", true},
        {euc_long_kanji, "漢字", false},
        {euc_long_kanji, "漢字語", false},
        {euc_all_latin, "ＡＢ　Ｃ", true},
        {euc_all_latin, "　ＡＢ", false},
        {euc_all_latin, "Ａα", true},
        {euc_alnum_text, "Ａ１－", true},
        {euc_alnum_text, "Ａカ", false},
        {euc_symbol_text, "／＋", true},
        {euc_symbol_text, "／（", false},
        {euc_digits_kana_symbols, "１カ・", true},
        {euc_digits_kana_symbols, "１Ａ", false},
        {euc_signed_number, "−１２．", true},
        {euc_signed_number, "１Ａ", false},
        {euc_signed_number, "", false},
        {euc_signed_number, "．１", false},
        {euc_clock_time, "９：０５", true},
        {euc_clock_time, "２４：００：５９", true},
        {euc_clock_time, "２５：００", false},
        {euc_clock_time, "１２：５", false},
        {euc_clock_time, "１：２３：４５：００", false},
        {euc_clock_time, "１２３：００", false},
        {euc_clock_time, "１２", false},
        {euc_katakana_word, "ユーザー・ガイド", true},
        {euc_katakana_word, "ー・", false},
        {euc_katakana_word, "カナかな", false},
        {euc_katakana_word, "", false},
    };
    // The string made by Euc lives until the end of the full expression, so the view passed to the
    // test stays valid during the call.
    for (const auto& c : cases) EXPECT_EQ(c.test(Euc(c.text)), c.expected) << c.text;
    // Three characters and one more byte make a long kanji text.
    EXPECT_TRUE(euc_long_kanji(Euc("漢字語") + "\xB0"));
}

TEST(EucCharClasses, TextKindsInOnePassAgreeWithEachCondition) {
    // Texts that stop the pass early, hold several kinds at once, or carry a NUL.
    const std::string texts[] = {Euc(""),         Euc("ＡＢ　Ｃ"),
                                 Euc("　ＡＢ"),   Euc("Ａ１－"),
                                 Euc("ひらがな"), Euc("漢字々"),
                                 Euc("ひら字"),   Euc("カナ"),
                                 Euc("Ａα"),      Euc("ひ") + std::string(1, '\0') + Euc("字")};
    for (const std::string& text : texts) {
        const EucTextKinds kinds = euc_text_kinds(text);
        EXPECT_EQ(kinds.latin, euc_all_latin(text)) << text;
        EXPECT_EQ(kinds.alnum, euc_alnum_text(text)) << text;
        EXPECT_EQ(kinds.hiragana, euc_all_hiragana(text)) << text;
        EXPECT_EQ(kinds.kanji, euc_all_kanji(text)) << text;
    }
}

TEST(EucCharClasses, YearsNumbersAndSpaces) {
    EXPECT_TRUE(euc_short_year(Euc("’"), Euc("０４"), Euc("年度")));
    // Four digits take 8 bytes where exactly 4 are required.
    EXPECT_FALSE(euc_short_year(Euc("’"), Euc("２００４"), Euc("年")));
    EXPECT_FALSE(euc_short_year(Euc("・"), Euc("０４"), Euc("年")));
    // Starts at a value no digits can give, so the 0 expected below proves that the function
    // resets it even for an empty text.
    long long value = -1;
    EXPECT_TRUE(euc_number_value("", value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(euc_number_value(Euc("１２Ａ３"), value));
    EXPECT_EQ(value, 12);
    char out[3];
    euc_code_to_text(0xB4C1, out);
    // The string comparison also depends on the terminating zero, as out starts uninitialized.
    EXPECT_STREQ(out, "\xB4\xC1");
    // Two spaces take two rounds of the loop, which then stops at the kanji.
    std::string text = Euc("語　　");
    euc_trim_spaces(text);
    EXPECT_EQ(text, Euc("語"));
    // A lone byte with a space's value must survive, because trimming works on pairs.
    std::string one = "\xA1";
    euc_trim_spaces(one);
    EXPECT_EQ(one, "\xA1");
}

}  // namespace
}  // namespace je
