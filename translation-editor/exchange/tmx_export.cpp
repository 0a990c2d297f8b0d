/*
 * Turns a sentence database into the text of one TMX document and writes it to a file. ExportTMX
 * prepares an exporter, and WriteDocument builds the prolog, the header and the body as strings;
 * each sentence passes through WriteTranslationUnit, WriteVariants and MakeSegText. The unit
 * number and the count of replaced characters are members that run through the whole document, so
 * WriteDocument resets both, and the count is read after it. Languages, tool names and database
 * have to be set before writing, because the defaults are en, ja, empty names and no sentences.
 */
#include "translation-editor/exchange/tmx_export.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "framework/xml_text_writer.h"
#include "platform/win32/atomic_file.h"
#include "translation-editor/exchange/exchange_errors.h"
#include "translation-editor/exchange/tmx_languages.h"
#include "translation-editor/exchange/tmx_vocabulary.h"
#include "translation-editor/sentences/sentence_database.h"

using namespace exchange_xml;

namespace {

constexpr std::u16string_view kCrLf = u"\r\n";

// Surrogates pass this test, as a single unit cannot show whether it has a partner; MakeSegText
// checks that itself.
bool IsXmlCharacter(char16_t c) {
    if (c < 0x20) return c == u'\t' || c == u'\n' || c == u'\r';
    return c != 0xFFFE && c != 0xFFFF;
}

// Widens byte by byte, which is right for 7-bit text only; the callers pass formatted dates and
// numbers.
std::u16string Ascii(const char* text) { return std::u16string(text, text + std::strlen(text)); }

}  // namespace

// The import compares the property text with "true", so the spelling here has to match it.
std::u16string BoolToTMXString(bool flag) { return flag ? u"true" : u"false"; }

// Always UTC, as the final Z says: time 0 gives 19700101T000000Z. The tm fields count years from
// 1900 and months from 0, hence the two additions.
std::u16string FormatTMXDate(std::time_t time) {
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[80];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return Ascii(text);
}

void WorkspaceXMLExporter::SetLanguages(std::u16string_view sourceLanguage,
                                        std::u16string_view targetLanguage) {
    auto source = LanguageNameToTMXCode(sourceLanguage);
    auto target = LanguageNameToTMXCode(targetLanguage);
    // Both names are looked up before either member changes, so a throw leaves the earlier pair of
    // codes in place.
    if (!source || !target)
        throw TMXUnknownLanguage_Exception("no TMX language code for the document's language pair");
    sourceCode_ = *source;
    targetCode_ = *target;
}

std::u16string WorkspaceXMLExporter::WriteDocument() { return WriteDocument(std::time(nullptr)); }

std::u16string WorkspaceXMLExporter::WriteDocument(std::time_t now) {
    // Makes a second call on the same exporter number its units from 0 again and report only its
    // own replacements.
    nextTuid_ = 0;
    replaced_ = 0;
    std::u16string text;
    text += u"<?xml version=\"1.0\" ?>";
    text += kCrLf;
    text += u"<!DOCTYPE tmx SYSTEM \"tmx11.dtd\">";
    text += kCrLf;
    text += kCrLf;
    text += StartTagWithAttribute(tmx::kTmx, u"version", u"1.1");
    text += kCrLf;
    text += WriteHeader(now);
    text += WriteBody();
    // End tags come from StartTag as well, with the slash put before the name.
    text += StartTag(u"/" + std::u16string(tmx::kTmx));
    text += kCrLf;
    return text;
}

std::u16string WorkspaceXMLExporter::WriteHeader(std::time_t now) {
    const std::array<std::pair<std::u16string_view, std::u16string>, 8> attributes{{
        {u"creationtool", creationTool_},
        {u"creationtoolversion", creationToolVersion_},
        {u"datatype", u"plaintext"},
        {u"segtype", u"sentence"},
        {u"adminlang", u"en-us"},
        {tmx::kSrclang, sourceCode_},
        {u"o-tmf", u".tad"},
        {u"changedate", FormatTMXDate(now)},
    }};
    std::u16string text = Indent(1) + u"<" + MakeElementName(tmx::kHeader) + u" ";
    text += kCrLf;
    for (const auto& [name, value] : attributes) {
        // Values are escaped because the tool name and version come from the caller and could hold
        // a quote or an ampersand.
        text += Indent(2) + MakeElementName(name) + u"=\"" + EscapeText(value) + u"\" ";
        text += kCrLf;
    }
    text += Indent(1) + u">";
    text += kCrLf;
    text += Indent(1) + StartTag(u"/" + std::u16string(tmx::kHeader));
    text += kCrLf;
    return text;
}

std::u16string WorkspaceXMLExporter::WriteBody() {
    std::u16string text = Indent(1) + StartTag(tmx::kBody);
    text += kCrLf;
    // Without a database the body is written empty, and the document still has both of its body
    // tags.
    if (database_)
        for (std::size_t i = 0; i < database_->GetSentenceCount(); ++i)
            text += WriteTranslationUnit(database_->GetSentence(i));
    text += Indent(1) + StartTag(u"/" + std::u16string(tmx::kBody));
    text += kCrLf;
    return text;
}

std::u16string WorkspaceXMLExporter::WriteTranslationUnit(const SentenceInfo& sentence) {
    // Units are numbered from 0 in database order: three sentences get 0, 1 and 2.
    const std::string tuid = std::to_string(nextTuid_++);
    std::u16string text =
        Indent(2) + StartTagWithAttribute(tmx::kTu, tmx::kTuid, Ascii(tuid.c_str()));
    text += kCrLf;
    // Each state is written even when false, so that a reader can tell a cleared bit from one the
    // file does not mention.
    for (const tmx::StateProperty& property : tmx::kStateProperties)
        text += WriteProp(property.type, property.IsSet(sentence));
    text += WriteVariants(sentence);
    text += Indent(2) + StartTag(u"/" + std::u16string(tmx::kTu));
    text += kCrLf;
    return text;
}

std::u16string WorkspaceXMLExporter::WriteProp(std::u16string_view type, bool bit) {
    std::u16string text = Indent(3) + StartTagWithAttribute(tmx::kProp, tmx::kType, type) +
                          BoolToTMXString(bit) + StartTag(u"/" + std::u16string(tmx::kProp));
    text += kCrLf;
    return text;
}

std::u16string WorkspaceXMLExporter::WriteVariants(const SentenceInfo& sentence) {
    std::u16string text;
    // Puts seg between the tags as it is, so the caller must pass text that is already escaped.
    const auto variant = [&](std::u16string_view code, const std::u16string& seg) {
        text += Indent(3) + StartTagWithAttribute(tmx::kTuv, tmx::kLang, code);
        text += kCrLf;
        text += Indent(4) + StartTag(tmx::kSeg) + seg + StartTag(u"/" + std::u16string(tmx::kSeg));
        text += kCrLf;
        text += Indent(3) + StartTag(u"/" + std::u16string(tmx::kTuv));
        text += kCrLf;
    };
    variant(sourceCode_, MakeSourceSegText(sentence.GetSourceText()));
    variant(targetCode_, MakeTargetSegText(sentence.GetTranslationText()));
    return text;
}

std::u16string WorkspaceXMLExporter::MakeSourceSegText(std::u16string_view text) {
    return MakeSegText(text);
}

std::u16string WorkspaceXMLExporter::MakeTargetSegText(std::u16string_view text) {
    return MakeSegText(text);
}

// Replaces first and escapes last, so the markup that escaping adds is never examined as text. For
// example, the units 0061, 0001, D83D become "a" and two U+FFFD, and replaced_ grows by 2. The
// length in UTF-16 units stays the same until escaping.
std::u16string WorkspaceXMLExporter::MakeSegText(std::u16string_view text) {
    std::u16string clean;
    clean.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Both units of a pair are copied together; tested singly, each would count as a lone
            // surrogate and be replaced.
            clean += c;
            clean += text[++i];
        } else if ((c >= 0xD800 && c <= 0xDFFF) || !IsXmlCharacter(c)) {
            clean += u'\uFFFD';
            ++replaced_;
        } else {
            clean += c;
        }
    }
    return EscapeText(clean);
}

TMXExportResult ExportTMX(const std::filesystem::path& path, const SentenceDatabase& database,
                          std::u16string_view sourceLanguage, std::u16string_view targetLanguage) {
    WorkspaceXMLExporter exporter;
    // An unknown language throws here, before the writer for the target file exists.
    exporter.SetLanguages(sourceLanguage, targetLanguage);
    exporter.SetCreationTool(std::u16string(kTMXCreationTool));
    exporter.SetCreationToolVersion(std::u16string(kTMXCreationToolVersion));
    exporter.SetSentenceDatabase(&database);
    const std::u16string text = exporter.WriteDocument();

    std::vector<std::byte> bytes;
    // Two bytes for the mark and two for each UTF-16 unit: 3 units take 8 bytes.
    bytes.reserve(2 + text.size() * 2);
    bytes.push_back(std::byte{0xFF});
    bytes.push_back(std::byte{0xFE});
    for (char16_t c : text) {
        // Low byte first, whatever the machine's own order: U+3042 becomes 42 30, in keeping with
        // the mark FF FE.
        bytes.push_back(static_cast<std::byte>(c & 0xFF));
        bytes.push_back(static_cast<std::byte>(c >> 8));
    }
    win32::AtomicFileWriter writer(path);
    writer.Write(bytes);
    writer.Commit();
    return {exporter.ReplacedCharacters()};
}
