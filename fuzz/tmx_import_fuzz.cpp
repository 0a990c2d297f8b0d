// Random bytes through the TMX import: no crash or hang; a file the reader
// refuses gives a TMX_Exception, and whatever it reads lands in the database.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "translation-editor/exchange/exchange_errors.h"
#include "translation-editor/exchange/tmx_import.h"
#include "translation-editor/sentences/sentence_database.h"

namespace {

// Every pair has an engine; the first choice is taken; extra languages go on.
class AnsweringQuestions final : public TMXImportQuestions {
  public:
    bool EngineExists(std::u16string_view, std::u16string_view) override { return true; }
    std::vector<std::u16string> TargetLanguagesForSource(std::u16string_view) override {
        return {u"ja"};
    }
    std::optional<std::size_t> AskTargetLanguage(const std::vector<std::u16string>&) override {
        return 0;
    }
    std::optional<std::size_t> AskAnyTargetLanguage(const std::vector<std::u16string>&) override {
        return 0;
    }
    bool ConfirmExtraLanguages(std::u16string_view, std::u16string_view,
                               const std::vector<std::u16string>&) override {
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SentenceDatabase database;
    AnsweringQuestions questions;
    WorkspaceXMLImporter importer(questions);
    try {
        importer.ReadDocument(std::string_view(reinterpret_cast<const char*>(data), size),
                              database);
    } catch (const TMX_Exception&) {
    }
    return 0;
}
