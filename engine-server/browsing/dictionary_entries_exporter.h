// Writes dictionary entry objects as the dictionary entry exchange document:
// header, one block per entry, footer, each line ended by CR LF, so that
// separately written pieces concatenate to the whole document.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine-server/browsing/entry_vocabulary.h"
#include "framework/dictionary_browsing_interfaces.h"
#include "platform/com/comptr.h"

class DictionaryEntriesExporter {
  public:
    explicit DictionaryEntriesExporter(IDictionaryBrowsingSchema* schema);
    virtual ~DictionaryEntriesExporter() = default;

    // A failing property of an entry throws its HResultError; no part of the
    // text is returned then.
    std::u16string WriteDocument(const std::vector<ComPtr<IUnknown>>& entries);
    // The entry's block at depth 1; empty for an object that is no entry.
    std::u16string WriteOneEntry(IUnknown* entry);
    static std::u16string WriteHeader();
    static std::u16string WriteFooter();

  protected:
    // The declaration and root start tag WriteDocument begins with.
    virtual std::u16string DocumentHeader() const { return WriteHeader(); }
    virtual std::u16string WriteEntryBody(IDictionaryLookupResultEntry* entry, int depth);
    // The element of one language, around the side's fields.
    std::u16string WriteLanguage(IDictionaryLookupResultEntry* entry, bool source, int depth);
    virtual std::u16string WriteSideFields(IDictionaryLookupResultEntry* entry, bool source,
                                           int depth);
    // After each entry of WriteDocument, with the count of entries done.
    virtual void ReportProgress(int) {}

  private:
    std::u16string WriteEntry(IDictionaryLookupResultEntry* entry, int depth);
    std::map<std::u16string, std::u16string> CollectInflections(IDictionaryLookupResultEntry* entry,
                                                                bool source);
    std::u16string WriteLearningData(IDictionaryLookupResultEntry* entry, int depth);
    std::u16string WriteSemantics(IDictionaryLookupResultEntry* entry, int depth);
    std::u16string WritePreferredPOS(IDictionaryLookupResultEntry* entry, int depth);
    static std::u16string WriteIndexedItems(const NameList& items, int depth);

    ComPtr<IDictionaryBrowsingSchema> schema_;
};

// The "%f" form of a learning count: sign, digits, point and six decimals,
// whatever the process locale.
std::u16string FormatLearningCount(float count);
