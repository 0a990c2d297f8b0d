// The Japanese-to-English form of the dictionary entry exchange document:
// version "1.1" written, "1.0" and "1.1" read. Each entry is a Japanese
// Language element with one part-of-speech block and an English one with a
// block per translation, each with its attributes as features.
#pragma once

#include <string>

#include "engine-server/browsing/dictionary_entries_exporter.h"
#include "engine-server/browsing/dictionary_entries_importer.h"
#include "je-server/browsing/je_browsing_interfaces.h"

namespace je {

class MyExporter final : public DictionaryEntriesExporter {
  public:
    MyExporter(IDictionaryBrowsingSchema* schema, IDispatch* progress,
               IDictionaryBrowsing_JEUDEditorHelper* helper);

    static std::u16string Header();

  protected:
    std::u16string DocumentHeader() const override { return Header(); }
    std::u16string WriteEntryBody(IDictionaryLookupResultEntry* entry, int depth) override;
    std::u16string WriteSideFields(IDictionaryLookupResultEntry* entry, bool source,
                                   int depth) override;
    void ReportProgress(int done) override;

  private:
    std::u16string PartOfSpeechBlock(std::u16string_view name, std::u16string_view baseForm,
                                     const std::u16string& features, int depth) const;
    std::u16string TranslationSide(IDictionaryLookupResultEntry* entry, int depth);

    ComPtr<ISimpleTranslationProgress> progress_;
    ComPtr<IDictionaryBrowsing_JEUDEditorHelper> helper_;
};

// Each entry of the document is validated and added to the target
// dictionary through the manager's editing; a refused entry is reported to
// the client's error interface and the import goes on.
class MyImporter final : public DictionaryEntriesImporter {
  public:
    MyImporter(IDictionaryBrowsing* manager, std::u16string dictionaryName, IDispatch* progress,
               IDispatch* errorInterface);

  protected:
    void RootElementFound(const _xmlNode* root) override;
    void ProcessEntryChild(IDispatch* entry, const _xmlNode* child) override;
    void ReportProgress(std::size_t position) override;
    void EntryCompleted(IDispatch* entry) override;

  private:
    void ReadLanguage(IDispatch* entry, const _xmlNode* element);
    void ReadPOSBlock(IDispatch* entry, bool source, LONG index, const _xmlNode* element);
    void ReadInflections(IDispatch* entry, bool source, LONG index, const _xmlNode* element);
    void ReadFeatures(IDispatch* entry, bool source, LONG index, const _xmlNode* element);
    void ReadVersion10Language(IDispatch* entry, bool source, const _xmlNode* element);
    void ReadOtherVersionLanguage(IDispatch* entry, bool source, const _xmlNode* element);
    void ReadWordFeatures(IDispatch* entry, const _xmlNode* element);
    void ReadSemantics(IDispatch* entry, const _xmlNode* element);

    ComPtr<IDictionaryBrowsing> manager_;
    std::u16string dictionaryName_;
    ComPtr<IDispatch> progressObject_;
    ComPtr<IDispatch> errorInterface_;
    std::u16string version_;
    std::u16string sourceLanguage_;
    std::u16string translationLanguage_;
};

}  // namespace je
