#include "ej-engine/japanese-forms/japanese_code.h"

#include <gtest/gtest.h>

#include "platform/win32/codepage.h"

namespace ej {

namespace {

std::string Sjis(std::u16string_view text) { return WideToMultiByte(kShiftJISCodePage, text); }
std::string Sjis(const char* utf8) { return Sjis(Utf8ToUtf16(utf8)); }
std::string Utf8(const std::string& sjis) {
    return Utf16ToUtf8(MultiByteToWide(kShiftJISCodePage, sjis));
}

TEST(JapaneseCode, SyllablesOfTheCodeBecomeHiragana) {
    const std::pair<const char*, const char*> cases[] = {
        {"kyo", "きょ"},  {"kiyo", "きよ"},       {"siN", "しん"},
        {"Qte", "って"},  {"huAiru", "ふぁいる"}, {"uIsuki:", "うぃすき:"},
        {"wo", "を"},     {"wi", "い"},           {"ryuu", "りゅう"},
        {"vu", "vう"},    {"kN", "kN"},           {"ka ra", "から"},
        {"本wo", "本を"}, {"書k", "書"},          {"書kk", "書"},
        {"(ga)", "(が)"},
    };
    for (auto [code, kana] : cases) EXPECT_EQ(Utf8(CodeToSjis(Sjis(code), false)), kana) << code;
    // A stem that ends in a consonant keeps it only when asked, and only one.
    EXPECT_EQ(Utf8(CodeToSjis(Sjis("書k"), true)), "書k");
    EXPECT_EQ(Utf8(CodeToSjis(Sjis("書kk"), true)), "書");
}

TEST(JapaneseCode, KanaBecomeTheirCode) {
    struct Case {
        const char* kana;
        const char* withoutPairs;
        const char* withPairs;
    };
    const Case cases[] = {
        {"きょう", "kiou", "kyou"},
        {"ふぁいる", "huAiru", "huAiru"},
        {"ファイル", "huAiru", "huAiru"},
        {"がっこう", "gaQkou", "gaQkou"},
        {"ちゃ", "tia", "tya"},
        {"あゃ", "aa", "aa"},
        {"コーヒー", "ko:hi:", "ko:hi:"},
        {"ヴァ", "vuA", "vuA"},
        {"ャヵヶヮ", "YAKAKEWA", "YAKAKEWA"},
        // Kana the tables lack, and everything else, stay Shift-JIS.
        {"ゐゑゎヲヰ", "ゐゑゎヲヰ", "ゐゑゎヲヰ"},
        {"本を読む", "本wo読mu", "本wo読mu"},
        {"ABC１", "ABC１", "ABC１"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kana);
        EXPECT_EQ(SjisToCode(Sjis(c.kana), false), Sjis(c.withoutPairs));
        EXPECT_EQ(SjisToCode(Sjis(c.kana), true), Sjis(c.withPairs));
    }
}

// RomajiToKana reads what KanaToRomaji writes, and the marked words of the
// conjugation tables and the postposition menus.
TEST(JapaneseCode, RomajiAndKanaRoundTripAndMarks) {
    std::u16string hiragana;
    for (char16_t c = u'ぁ'; c <= u'ん'; ++c) {
        if (c != u'ゃ' && c != u'ゅ' && c != u'ょ') hiragana.push_back(c);
    }
    EXPECT_EQ(RomajiToKana(KanaToRomaji(Sjis(hiragana))), Sjis(hiragana));
    // Katakana read back as the same hiragana, where the code is a syllable.
    std::u16string katakana, asHiragana;
    for (char16_t c = u'ァ'; c <= u'ン'; ++c) {
        if (std::u16string_view(u"ャュョヮヰヱヲ").find(c) != std::u16string_view::npos) continue;
        katakana.push_back(c);
        asHiragana.push_back(static_cast<char16_t>(c - (u'ァ' - u'ぁ')));
    }
    EXPECT_EQ(RomajiToKana(KanaToRomaji(Sjis(katakana))), Sjis(asHiragana));

    const std::pair<const char*, const char*> cases[] = {
        {"koto-wo", "ことを"},  {"koto-nituite", "ことについて"},
        {"kyouto", "きょうと"}, {"Qta", "った"},
        {"来}ru", "来る"},      {"tabe}-", "たべ"},
        {"急}ru", "急る"},  // the trail byte of 急 is "}"
    };
    for (auto [romaji, expected] : cases)
        EXPECT_EQ(Utf8(RomajiToKana(Sjis(romaji))), expected) << romaji;
    EXPECT_EQ(KanaToRomaji(Sjis("ことを")), "kotowo");
    EXPECT_EQ(KanaToRomaji(Sjis("本を")), Sjis("本") + "wo");
}

// The writer as a sentence meets it: braced foreign text, brackets, blanks.
TEST(JapaneseCode, KanaWriterTidiesBlanksBracesAndMarks) {
    struct Case {
        const char* code;
        bool skipLeadingBlanks;
        const char* text;
    };
    const Case cases[] = {
        {"{Windows}desu", false, "Windowsです"},
        {"{ Windows }", false, " Windows "},
        {"{ Windows }", true, "Windows "},
        // No blank after an opening mark, unless a closing one follows.
        {"({ a})", false, "(a)"},
        {"「{ a}」", false, "「a」"},
        {"({ )}", false, "( )"},
        // Blanks before a closing mark go.
        {"{a }）", false, "a）"},
        // Placeholder names write nothing; a double bar is written once.
        {"{zxjCR}desu", false, "です"},
        {"{ zxjDOT}", false, ""},
        {"a∥∥i", false, "あ∥い"},
        // A hyphen is not written; after one, a pending "wo" reads "o".
        {"kai-ta", false, "かいた"},
        {"kaw-ou", false, "かおう"},
        {"kawou", false, "かをう"},
        // A brace without its partner is an ordinary character.
        {"{ka", false, "{か"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        KanaWriter writer;
        writer.SetSkipLeadingBlanks(c.skipLeadingBlanks);
        EXPECT_EQ(writer.Append(Sjis(c.code)), Sjis(c.text).size());
        EXPECT_EQ(Utf8(writer.Finish(false)), c.text);
    }
}

TEST(JapaneseCode, TheOffsetMapPointsEachCharacterAtItsShiftJisOffset) {
    std::vector<std::size_t> offsets;
    const std::string code = SjisToCode(Sjis("書きょうA"), true, &offsets);
    EXPECT_EQ(code, Sjis("書") + "kyouA");
    EXPECT_EQ(offsets, (std::vector<std::size_t>{0, 0, 2, 0, 0, 6, 8}));
    offsets.assign({9});  // appended to what is there
    SjisToCode(Sjis("きょ"), false, &offsets);
    EXPECT_EQ(offsets, (std::vector<std::size_t>{9, 0, 0, 2}));
}

}  // namespace

}  // namespace ej
