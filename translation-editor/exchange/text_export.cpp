/*
 * Builds the text of a sentence database in memory and converts it to the bytes of a code page.
 * WriteExportText joins the sentences in the chosen layout with plain LF, turns the line ends into
 * CR LF in one pass, then counts the characters that will be lost and converts. ExportText does
 * the same and puts the bytes in a file. Characters are counted on the very text that is
 * converted, so the count matches the bytes.
 */
#include "translation-editor/exchange/text_export.h"

#include <span>

#include "platform/win32/atomic_file.h"
#include "platform/win32/codepage.h"
#include "translation-editor/sentences/sentence_database.h"

namespace {

// Trailing LFs go; every other LF and TAB becomes a blank, so that one
// sentence stays one line (one TAB per line side by side).
std::u16string Normalize(std::u16string text) {
    while (!text.empty() && text.back() == u'\n') text.pop_back();
    for (char16_t& c : text)
        if (c == u'\n' || c == u'\t') c = u' ';
    return text;
}

// A lone LF becomes CR LF; a CR LF stays as it is.
std::u16string WithCrLf(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Looks back in the input, not in the output, so "a\r\nb" gains nothing while "a\n\nb"
        // becomes "a\r\n\r\nb".
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out += u'\r';
        out += text[i];
    }
    return out;
}

bool IsUtf(UINT codePage) { return codePage == CP_UTF8 || codePage == CP_UTF7; }

std::size_t CountLoneSurrogates(std::u16string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A high unit followed by a low one is a valid pair and is stepped over whole; whatever
        // surrogate remains has no partner and counts.
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            ++i;
        else if (c >= 0xD800 && c <= 0xDFFF)
            ++count;
    }
    return count;
}

// A null buffer of size 0 only measures the output, which is enough to have the flag set.
bool UsesDefaultCharacter(UINT codePage, std::u16string_view text) {
    BOOL usedDefault = FALSE;
    WideCharToMultiByte(codePage, 0, reinterpret_cast<LPCWSTR>(text.data()),
                        static_cast<int>(text.size()), nullptr, 0, nullptr, &usedDefault);
    return usedDefault != FALSE;
}

std::size_t CountUnconverted(UINT codePage, std::u16string_view text) {
    // The default-character flag is not available for UTF-7 and UTF-8, where only a lone surrogate
    // has no encoding.
    if (IsUtf(codePage)) return CountLoneSurrogates(text);
    // One call on the whole text spares the slow pass below when nothing is lost.
    if (!UsesDefaultCharacter(codePage, text)) return 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t length = 1;
        if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() &&
            text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            length = 2;
        // A pair is tested as one character, so it adds 1 to the count, not 2.
        if (UsesDefaultCharacter(codePage, text.substr(i, length))) ++count;
        i += length - 1;
    }
    return count;
}

}  // namespace

TextExportResult WriteExportText(const SentenceDatabase& database, TextExportLayout layout,
                                 UINT codePage) {
    // Resolved once here, so that counting and conversion use the same page.
    if (codePage == 0) codePage = GetACP();
    std::u16string text;
    for (std::size_t i = 0; i < database.GetSentenceCount(); ++i) {
        const SentenceInfo& sentence = database.GetSentence(i);
        switch (layout) {
            case TextExportLayout::Source:
                // Source and translation are joined untouched: the only line breaks are those
                // within the sentences themselves.
                text += sentence.GetSourceText();
                break;
            case TextExportLayout::Translation:
                text += sentence.GetTranslationText();
                break;
            case TextExportLayout::SideBySide:
                text += Normalize(sentence.GetSourceTextWithoutLeadingWhitespace());
                text += u'\t';
                text += Normalize(sentence.GetTranslationTextWithoutLeadingWhitespace());
                text += u'\n';
                break;
            case TextExportLayout::Interlinear:
                text += Normalize(sentence.GetSourceTextWithoutLeadingWhitespace());
                text += u'\n';
                text += Normalize(sentence.GetTranslationTextWithoutLeadingWhitespace());
                text += u"\n\n";
                break;
        }
    }
    const std::u16string lines = WithCrLf(text);
    TextExportResult result;
    result.unconvertedCharacters = CountUnconverted(codePage, lines);
    result.bytes = WideToMultiByte(codePage, lines);
    return result;
}

TextExportResult ExportText(const std::filesystem::path& path, const SentenceDatabase& database,
                            TextExportLayout layout, UINT codePage) {
    // Conversion comes before the writer is created, so a failure in it happens before the target
    // is involved.
    TextExportResult result = WriteExportText(database, layout, codePage);
    win32::AtomicFileWriter writer(path);
    writer.Write(std::string_view(result.bytes));
    writer.Commit();
    return result;
}
