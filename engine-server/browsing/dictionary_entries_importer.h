// Reads the dictionary entry exchange document: each Entry element becomes a
// new user-dictionary entry of the target's browsing object, filled from the
// element's children and handed to EntryCompleted. The text is parsed without
// DTDs, entity expansion or network access.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "engine-server/browsing/entry_vocabulary.h"
#include "framework/dictionary_browsing_interfaces.h"
#include "framework/xml_reader_helper.h"
#include "platform/com/comptr.h"

class DictionaryEntriesImporter : public XMLReaderHelper {
  public:
    explicit DictionaryEntriesImporter(IDictionaryBrowsing* browsing);
    virtual ~DictionaryEntriesImporter() = default;

    // A text that is no XML document, or one with a DOCTYPE, throws
    // HResultError(E_INVALIDARG) before any entry is made; a root of another name adds nothing. A
    // failure of the entry or schema objects throws its HResultError; the
    // entries completed before it stay completed.
    void ParseText(std::u16string_view text);

  protected:
    void ProcessRootElement(const xmlNode* root, const xmlDoc* document) override;
    // The document's root, before any of its entries is read.
    virtual void RootElementFound(const _xmlNode*) {}
    virtual void ProcessEntryChild(IDispatch* entry, const _xmlNode* child);
    // After each child element of the root, with the characters read so far.
    virtual void ReportProgress(std::size_t) {}
    virtual void EntryCompleted(IDispatch* entry) = 0;

  private:
    void ProcessDocument(const _xmlNode* root);
    void ProcessEntry(const _xmlNode* element);
    void ReadLanguage(IDispatch* entry, const _xmlNode* element);
    void ReadLearningData(IDispatch* entry, const _xmlNode* element);
    std::map<std::u16string, std::u16string> ReadInflections(bool source,
                                                             const std::u16string& partOfSpeech,
                                                             const _xmlNode* element);
    std::map<std::u16string, NameList> ReadSemantics(const std::u16string& partOfSpeech,
                                                     const _xmlNode* element);
    ComPtr<IDictionaryBrowsingSchema> SchemaObject();

    ComPtr<IDictionaryBrowsing> browsing_;
    std::size_t textLength_ = 0;
};

// The number at the start of a text as "%f" scans it (leading white space, a
// sign, digits with a point, an exponent; the rest ignored); false when there
// is none.
bool ScanLearningCount(std::u16string_view text, float& value);
