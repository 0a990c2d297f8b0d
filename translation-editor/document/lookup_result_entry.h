// The dictionary entry the editor hands the dictionary browser for the word under the cursor:
// the browsing service's entry interfaces over plain values, so the browser reads it like an
// entry of its own lookup.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/dictionary_browsing_interfaces.h"
#include "platform/com/comobject.h"
#include "platform/com/dual_interface.h"

class SingleDictionaryBrowsingLookupResultEntry final
    : public ComObject<
          DualInterface<SingleDictionaryBrowsingLookupResultEntry, IDictionaryLookupResultEntry>,
          DualInterface<SingleDictionaryBrowsingLookupResultEntry,
                        IDictionaryLookupResultEntry_LearningData>> {
  public:
    static const DispatchTable<SingleDictionaryBrowsingLookupResultEntry>& DispatchTableOf(
        REFIID iid);
    IDispatch* AsDispatch() { return static_cast<IDictionaryLookupResultEntry*>(this); }

    std::u16string dictionaryName;
    std::u16string sourcePOS, sourceSubPOS;
    std::map<std::u16string, std::u16string> sourceInflections;
    std::u16string sourceInflectionPattern, sourceGender, sourceDialect;
    std::u16string translationPOS, translationSubPOS;
    std::u16string translationInflectionPattern;
    std::map<std::u16string, std::u16string> translationInflections;
    std::u16string translationGender, translationDialect;
    std::map<std::u16string, std::vector<std::u16string>> semanticSlots;
    std::map<std::u16string, float> learningCounts;

    HRESULT get_dictionaryName(BSTR* name) override;
    HRESULT get_SourcePartOfSpeech(BSTR* value) override;
    HRESULT get_SourceSubPartOfSpeech(BSTR* value) override;
    HRESULT get_SourceInflection(BSTR inflection, VARIANT* text) override;
    HRESULT get_SourceInflectionPattern(BSTR* value) override;
    HRESULT get_SourceGender(BSTR* value) override;
    HRESULT get_SourceDialect(BSTR* value) override;
    HRESULT get_TranslationPartOfSpeech(BSTR* value) override;
    HRESULT get_TranslationSubPartOfSpeech(BSTR* value) override;
    HRESULT get_TranslationInflection(BSTR inflection, VARIANT* text) override;
    HRESULT get_TranslationInflectionPattern(BSTR* value) override;
    HRESULT get_TranslationGender(BSTR* value) override;
    HRESULT get_TranslationDialect(BSTR* value) override;
    HRESULT get_SemanticSlot(BSTR slotName, VARIANT* semanticAtoms) override;
    HRESULT get_MiscelaneousAttribute(BSTR attributeName, BSTR* attributeValue) override;

    HRESULT get_DefaultLearningCount(BSTR inflectionName, float* count) override;
    HRESULT get_LearningCount(BSTR inflectionName, float* count) override;
    // Counts outside -1.0 .. 1.0 are E_INVALIDARG and change nothing.
    HRESULT put_LearningCount(BSTR inflectionName, float count) override;
    HRESULT ResetLearningCount(BSTR inflectionName) override;
};

// The entry of a word for the browser's lookup: every inflection of the source word and of its
// translation, the dictionary and the part of speech ("Unknown" comes from no dictionary).
ComPtr<SingleDictionaryBrowsingLookupResultEntry> MakeLookupEntry(
    const std::u16string& source, const std::u16string& translation,
    const std::u16string& dictionaryName, const std::u16string& partOfSpeech);
