/*
 * Checks that error codes are masked and classified correctly and that placeholders survive the
 * conversion to a narrow code page. Most results are decoded back to UTF-8 by a helper so that
 * they can be compared with the literals written here.
 */
#include "framework/desktop_error_texts.h"

#include <gtest/gtest.h>

#include "platform/win32/codepage.h"

namespace {

// Reverses the table conversion, using code page 932 for Japanese and 1252 for the other
// languages. A character lost on the way to the narrow text would show up as a mismatch.
std::string Utf8(const std::string& narrow, TextLanguage language) {
    return Utf16ToUtf8(MultiByteToWide(language == TextLanguage::Japanese ? 932 : 1252, narrow));
}

}  // namespace

TEST(DesktopErrorTexts, ErrorCodesUseTheirLow16Bits) {
    using Kind = ErrorCodeReport::Kind;
    struct Case {
        unsigned long code;
        TextLanguage language;
        Kind kind;
        const char* text;  // UTF-8 start of the text
    };
    // The rows cover all three outcomes; 0x20051 masks to 81, and 205 is a number the table skips.
    const Case cases[] = {
        {0x00010005, TextLanguage::English, Kind::Text, "This file was created by an incompatible"},
        {5, TextLanguage::Japanese, Kind::Text, "ファイルを作成したプログラム"},
        {5, TextLanguage::Spanish, Kind::Text, "Este archivo fue creado"},
        {19, TextLanguage::English, Kind::Text,
         "There is no space left on the disk where the file "
         "is being written.  Delete"},
        {311, TextLanguage::Spanish, Kind::Text, "ASCII inválido"},
        {81, TextLanguage::English, Kind::Nothing, ""},
        {0x20051, TextLanguage::English, Kind::Nothing, ""},
        {205, TextLanguage::English, Kind::UnknownException, ""},
    };
    for (const auto& c : cases) {
        const auto report = ErrorCodeReportFor(c.code, c.language);
        EXPECT_EQ(report.kind, c.kind) << c.code;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(Utf8(report.text, c.language).rfind(c.text, 0), 0u) << c.code;
    }
}

TEST(DesktopErrorTexts, LoopTextsKeepTheirPlaceholders) {
    EXPECT_NE(LoopErrorTextIn(LoopErrorText::EngineNotStartedWithCode, TextLanguage::English)
                  .find("(Error code %d)"),
              std::string::npos);
    EXPECT_EQ(Utf8(LoopErrorTextIn(LoopErrorText::InvalidCharacter, TextLanguage::Japanese),
                   TextLanguage::Japanese),
              "不正な文字（0x%x）が含まれています。入力できません。");
    EXPECT_EQ(Utf8(LoopErrorTextIn(LoopErrorText::CodePageNotInstalled, TextLanguage::Spanish),
                   TextLanguage::Spanish),
              "La página de código requerida, %s, no está instalada.");
    EXPECT_EQ(Utf8(FileAssociationQuestion(TextLanguage::Spanish), TextLanguage::Spanish)
                  .rfind("'%s' archivos ya están", 0),
              0u);
}
