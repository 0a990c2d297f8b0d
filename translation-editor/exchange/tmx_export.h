// A document's sentence pairs as a TMX 1.1 translation memory: one unit per
// sentence, the two texts as variants and the state bits as properties, so
// that the editor's own import restores them.
#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

class SentenceDatabase;
class SentenceInfo;

inline constexpr std::u16string_view kTMXCreationTool = u"Zentrovia Ultra Rivezurorud Idoredoza";
inline constexpr std::u16string_view kTMXCreationToolVersion = u"3.0.7.532";

std::u16string BoolToTMXString(bool flag);
std::u16string FormatTMXDate(std::time_t time);

class WorkspaceXMLExporter {
  public:
    // Throws TMXUnknownLanguage_Exception for a name outside the language
    // table: both sides would otherwise read "en" and mix on import.
    void SetLanguages(std::u16string_view sourceLanguage, std::u16string_view targetLanguage);
    void SetCreationTool(std::u16string name) { creationTool_ = std::move(name); }
    void SetCreationToolVersion(std::u16string version) {
        creationToolVersion_ = std::move(version);
    }
    void SetSentenceDatabase(const SentenceDatabase* database) { database_ = database; }

    std::u16string WriteDocument();
    std::u16string WriteDocument(std::time_t now);
    // Characters no XML document may hold (C0 controls but TAB, LF and CR,
    // lone surrogates, U+FFFE, U+FFFF) written as U+FFFD by the last
    // WriteDocument.
    std::size_t ReplacedCharacters() const { return replaced_; }

    std::u16string MakeSourceSegText(std::u16string_view text);
    std::u16string MakeTargetSegText(std::u16string_view text);

  private:
    std::u16string WriteHeader(std::time_t now);
    std::u16string WriteBody();
    std::u16string WriteTranslationUnit(const SentenceInfo& sentence);
    std::u16string WriteProp(std::u16string_view type, bool bit);
    std::u16string WriteVariants(const SentenceInfo& sentence);
    std::u16string MakeSegText(std::u16string_view text);

    std::u16string sourceCode_ = u"en";
    std::u16string targetCode_ = u"ja";
    std::u16string creationTool_;
    std::u16string creationToolVersion_;
    const SentenceDatabase* database_ = nullptr;
    int nextTuid_ = 0;
    std::size_t replaced_ = 0;
};

struct TMXExportResult {
    std::size_t replacedCharacters = 0;
};

// Writes the file as UTF-16LE with its byte-order mark, through a temporary
// file renamed over the target: a failure keeps the old file. Throws
// FileSystemError and TMXUnknownLanguage_Exception.
TMXExportResult ExportTMX(const std::filesystem::path& path, const SentenceDatabase& database,
                          std::u16string_view sourceLanguage, std::u16string_view targetLanguage);
