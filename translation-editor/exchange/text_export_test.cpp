/*
 * Checks the exported bytes against literal strings for each layout, the counting of lost
 * characters, the written file and the list of code pages offered to the user. Most tests fill a
 * small database first and compare what WriteExportText returns; one also reads a real file back.
 */
#include "translation-editor/exchange/text_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/win32/codepage.h"
#include "translation-editor/exchange/code_page_choices.h"
#include "translation-editor/sentences/sentence_test_support.h"

namespace {

// The first pair has an inner TAB and trailing LFs, the second a leading blank, an inner LF and no
// line end, so the layouts must treat each of them differently.
void Fill(SentenceDatabase& db) {
    FillDatabase(db, {{u"One\ttab.\n\n", u"\u4E00\u3064\u3002\n"}, {u" Two\nlines.", u"\u4E8C"}});
}

}  // namespace

TEST(TextExport, FourLayoutsInBothCodePages) {
    struct Case {
        TextExportLayout layout;
        UINT codePage;
        std::string bytes;
    };
    // Source keeps the TAB, the blank line and the leading blank. Side by side, "One\ttab.\n\n"
    // shrinks to "One tab." and " Two\nlines." to "Two lines.", which leaves one TAB per line as
    // the separator.
    const Case cases[] = {
        {TextExportLayout::Source, 65001, "One\ttab.\r\n\r\n Two\r\nlines."},
        {TextExportLayout::Translation, 65001,
         "\xE4\xB8\x80\xE3\x81\xA4\xE3\x80\x82\r\n\xE4\xBA\x8C"},
        {TextExportLayout::SideBySide, 932,
         "One tab.\t\x88\xEA\x82\xC2\x81\x42\r\nTwo lines.\t\x93\xF1\r\n"},
        {TextExportLayout::Interlinear, 932,
         "One tab.\r\n\x88\xEA\x82\xC2\x81\x42\r\n\r\nTwo lines.\r\n\x93\xF1\r\n\r\n"},
        {TextExportLayout::SideBySide, 65001,
         "One tab.\t\xE4\xB8\x80\xE3\x81\xA4\xE3\x80\x82\r\nTwo lines.\t\xE4\xBA\x8C\r\n"},
    };
    SentenceDatabase db;
    Fill(db);
    for (const Case& c : cases) {
        const TextExportResult result = WriteExportText(db, c.layout, c.codePage);
        EXPECT_EQ(result.bytes, c.bytes) << static_cast<int>(c.layout) << " " << c.codePage;
        EXPECT_EQ(result.unconvertedCharacters, 0u);
    }
}

TEST(TextExport, CrLfStaysAndUnconvertibleCharactersAreCounted) {
    SentenceDatabase db;
    // The accented letter and the surrogate pair are two characters but three UTF-16 units, hence
    // three question marks and a count of 2.
    FillDatabase(db, {{u"a\r\nb \u00E9\U0001F600", u""}});
    const TextExportResult shiftJis = WriteExportText(db, TextExportLayout::Source, 932);
    EXPECT_EQ(shiftJis.bytes, "a\r\nb ???");  // each unit of the pair
    EXPECT_EQ(shiftJis.unconvertedCharacters, 2u);
    EXPECT_EQ(WriteExportText(db, TextExportLayout::Source, 65001).unconvertedCharacters, 0u);
}

TEST(TextExport, AutomaticIsTheAnsiCodePageAndFileIsWritten) {
    SentenceDatabase db;
    FillDatabase(db, {{u"caf\u00E9", u""}});
    EXPECT_EQ(WriteExportText(db, TextExportLayout::Source, 0).bytes, WideToAnsi(u"caf\u00E9"));
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("text_export_test_" + std::to_string(getpid()));
    ExportText(path, db, TextExportLayout::Source, 65001);
    // Binary mode, so that the comparison sees the bytes as they were written.
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              "caf\xC3\xA9");
    std::filesystem::remove(path);
}

TEST(TextExport, CodePageChoicesAreSortedByNumberAfterAutomatic) {
    // The repeated 932 appears once, so three numbers and the automatic entry make four. The order
    // is by value: as strings, "1252" and "65001" would come before "932".
    const CodePageChoices choices({"65001", "932", "1252", "932"}, 0);
    ASSERT_EQ(choices.Texts().size(), 4u);
    EXPECT_EQ(choices.Texts()[0], u"** AUTOMATIC **");
    EXPECT_EQ(choices.Texts()[1].substr(0, 3), u"932");
    EXPECT_EQ(choices.Texts()[3].substr(0, 5), u"65001");
    EXPECT_EQ(choices.CodePageOfChoice(0), GetACP());
    EXPECT_EQ(choices.CodePageOfChoice(1), 932u);
    EXPECT_EQ(choices.CodePageOfChoice(2), 1252u);
    EXPECT_EQ(choices.CodePageOfChoice(3), 65001u);
    // An index past the last entry falls back to the ANSI code page, as entry 0 does.
    EXPECT_EQ(choices.CodePageOfChoice(4), GetACP());
    // Without any numbers the automatic entry remains, and its wording depends on the second
    // argument.
    EXPECT_EQ(CodePageChoices({}, 1).Texts(),
              std::vector<std::u16string>{u"<\u81EA\u52D5\u5909\u63DB>"});
}
