/*
 * Checks the reading code through its effects: spellings that must share a code, characters that
 * must survive encoding and decoding, and input that must be refused. Two helpers convert the
 * UTF-8 test strings to EUC-JP and wrap the calls, turning an encoding failure into "<error>".
 */
#include "je-engine/rules/reading_code.h"

#include <gtest/gtest.h>

#include <string>

#include "je-engine/rules/euc_text.h"

namespace {

std::string Encode(std::string_view utf8, const char* prefix = "") {
    std::string out;
    return reading_encode(EucText(utf8).c_str(), prefix, out) < 0 ? "<error>" : out;
}

std::string Decode(const std::string& coded, int expected = 0) {
    std::string out;
    EXPECT_EQ(
        tw_decode_text(out, reinterpret_cast<const std::uint8_t*>(coded.data()), coded.size()),
        expected);
    return out;
}

}  // namespace

TEST(ReadingCode, EncodesOneFormOfEachKana) {
    struct Case {
        std::string_view text, sameAs;
    } cases[] = {
        {"カタカナ", "かたかな"},
        {"ヴァイオリン", "ばいおりん"},
        {"ヴ", "ぶ"},
        {"う゛あ", "ぶあ"},
        {"う゛ぃ", "び"},
        {"ウ゛ェ", "べ"},
        {"ウ゛ぇ", "ぶぇ"},
        {"ヵヶ", "かか"},
    };
    // Comparing two encodings keeps the expected byte values out of the test.
    for (const auto& c : cases) EXPECT_EQ(Encode(c.text), Encode(c.sameAs)) << c.text;
}

TEST(ReadingCode, RoundTripsEveryCodedSymbolAndRefusesOthers) {
    const std::string_view coded[] = {"あいうえおん", "ＡＺａｂｃｚ０６７９", "αω",
                                      "．　・＆「」◎＝：ΔΣ←→“”！；＠‘’、○―？＊＋−％／（）ー，"};
    for (std::string_view text : coded) {
        std::string code = Encode(text);
        ASSERT_NE(code, "<error>") << text;
        // These samples use hiragana and full-width forms, since katakana and ASCII signs would
        // come back changed.
        EXPECT_EQ(Decode(code), EucText(text)) << text;
    }
    EXPECT_EQ(Decode(Encode("%*+,-./")), EucText("％＊＋，−．／"));
    // The last string fails on its voicing mark: "ｂ" has a code, but ゛ is accepted only behind う
    // or ウ.
    for (std::string_view bad : {"。", "a", "漢", "Ω", "ｂ゛"})
        EXPECT_EQ(Encode(bad), "<error>") << bad;
}

TEST(ReadingCode, PrefixAndLiteralForms) {
    std::string literal;
    // Eleven bytes: the prefix with its two marks is 4, the literal mark 1, 漢字 4, the comma 1 and
    // "x" 1.
    EXPECT_EQ(reading_literal_form(EucText("漢字").c_str(), "x", "ab", literal), 11);
    std::string prefix;
    ASSERT_EQ(tw_marked_prefix(prefix, reinterpret_cast<const std::uint8_t*>(literal.data()),
                               literal.size()),
              0);
    EXPECT_EQ(prefix, "ab");
    EXPECT_EQ(Decode(literal), EucText("漢字") + ",x");
    EXPECT_EQ(Decode(Encode("かな", "pr")), EucText("かな"));
    EXPECT_EQ(Decode("\x02pr\x02"), "");
    EXPECT_EQ(Decode(""), "");

    const std::string unclosed = "\x02pr\xa4";
    Decode(unclosed, -1);
    EXPECT_EQ(tw_marked_prefix(prefix, reinterpret_cast<const std::uint8_t*>(unclosed.data()),
                               unclosed.size()),
              -1);
    // 0xA4 decodes to い, 0x40 is no code, and 0xA5 is not reached.
    EXPECT_EQ(Decode("\xa4\x40\xa5", -1), EucText("い"));
}
