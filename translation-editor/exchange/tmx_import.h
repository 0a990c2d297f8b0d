// A TMX translation memory (1.1 as the editor writes it, or later versions
// with xml:lang) read into sentence pairs of a database. The file's bytes are
// parsed as they are (UTF-8 or UTF-16): nothing is written, no DTD or entity
// is loaded.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/xml_reader_helper.h"

class SentenceDatabase;

// What the import asks of the engines and the user. Codes are TMX codes.
class TMXImportQuestions {
  public:
    virtual ~TMXImportQuestions() = default;
    virtual bool EngineExists(std::u16string_view sourceCode, std::u16string_view targetCode) = 0;
    // The targets of every engine from the source, as codes.
    virtual std::vector<std::u16string> TargetLanguagesForSource(
        std::u16string_view sourceCode) = 0;
    // The index chosen; null for Cancel. "more than two languages".
    virtual std::optional<std::size_t> AskTargetLanguage(
        const std::vector<std::u16string>& candidates) = 0;
    // The same over every target of the source. "contains only one language".
    virtual std::optional<std::size_t> AskAnyTargetLanguage(
        const std::vector<std::u16string>& targets) = 0;
    // False for Cancel.
    virtual bool ConfirmExtraLanguages(std::u16string_view sourceCode,
                                       std::u16string_view targetCode,
                                       const std::vector<std::u16string>& ignored) = 0;
};

class WorkspaceXMLImporter : public XMLReaderHelper {
  public:
    explicit WorkspaceXMLImporter(TMXImportQuestions& questions) : questions_(questions) {}

    // Throws the TMX_Exception family; sentences read before a failure stay.
    void ReadDocument(std::string_view bytes, SentenceDatabase& database);

    const std::u16string& SourceCode() const { return sourceCode_; }
    const std::u16string& TargetCode() const { return targetCode_; }
    // Inline codes dropped, entity references skipped and the like.
    const std::vector<std::string>& LogLines() const { return log_; }

  protected:
    void ProcessRootElement(const xmlNode* root, const xmlDoc* document) override;

  private:
    void ReadHeader(const xmlNode* header);
    void ReadBody(const xmlNode* body, SentenceDatabase& database);
    void ReadTranslationUnit(const xmlNode* tu, SentenceDatabase& database);
    void ChooseTargetLanguage(const xmlNode* tu);
    void ConfirmExtraLanguages();
    std::u16string VariantLanguage(const xmlNode* tuv) const;
    std::u16string ReadSegText(const xmlNode* seg);
    void AppendSegText(const xmlNode* node, std::u16string& text, int depth);
    bool IsIgnored(std::u16string_view code) const;

    TMXImportQuestions& questions_;
    const xmlNode* root_ = nullptr;
    std::u16string sourceCode_;
    std::u16string targetCode_;
    std::vector<std::u16string> ignored_;
    std::vector<std::string> log_;
    SentenceDatabase* database_ = nullptr;
    std::size_t unitsRead_ = 0;
};

// Reads the file at path; throws the TMX_Exception family and
// std::filesystem::filesystem_error.
std::vector<std::string> ImportTMX(const std::filesystem::path& path, SentenceDatabase& database,
                                   TMXImportQuestions& questions);
