// A user-dictionary entry that lives only in memory: the fields the entry
// editor shows, with setters. New entries, clones, the stored side of
// user-dictionary hits and the comparison key of those hits are all of this
// kind; storing one is UpdateEntry's business.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "ej-engine/dictionary/ud_entry.h"
#include "engine-server/browsing/entry_vocabulary.h"
#include "engine-server/frame/engine_module.h"
#include "framework/dictionary_browsing_interfaces.h"
#include "platform/com/dual_interface.h"

class UDStandaloneEntry final
    : public ComObject<
          DualInterface<UDStandaloneEntry, IDictionaryLookupResultEntry_UDEntry_EJ>,
          DualInterface<UDStandaloneEntry, IDictionaryLookupResultEntry_LearningData>> {
  public:
    static const DispatchTable<UDStandaloneEntry>& DispatchTableOf(REFIID iid) {
        return DescribedDispatchTableOf<UDStandaloneEntry, IDictionaryLookupResultEntry_UDEntry_EJ,
                                        IDictionaryLookupResultEntry_LearningData>(iid);
    }

    // IDictionaryLookupResultEntry_UDEntry_EJ
    HRESULT Clone(IDispatch** result) override;
    HRESULT get_SourcePartOfSpeech(BSTR* value) override;
    HRESULT put_SourcePartOfSpeech(BSTR value) override;
    HRESULT get_SourceSubPartOfSpeech(BSTR* value) override;
    HRESULT put_SourceSubPartOfSpeech(BSTR value) override;
    HRESULT get_SourceInflection(BSTR inflection, BSTR* text) override;
    HRESULT put_SourceInflection(BSTR inflection, BSTR text) override;
    HRESULT get_SourceInflectionPattern(BSTR* value) override;
    HRESULT put_SourceInflectionPattern(BSTR value) override;
    HRESULT get_SourceGender(BSTR* value) override;
    HRESULT put_SourceGender(BSTR value) override;
    HRESULT get_SourceDialect(BSTR* value) override;
    HRESULT put_SourceDialect(BSTR value) override;
    HRESULT get_TranslationPartOfSpeech(BSTR* value) override;
    HRESULT put_TranslationPartOfSpeech(BSTR value) override;
    HRESULT get_TranslationSubPartOfSpeech(BSTR* value) override;
    HRESULT put_TranslationSubPartOfSpeech(BSTR value) override;
    HRESULT get_TranslationInflection(BSTR inflection, BSTR* text) override;
    HRESULT put_TranslationInflection(BSTR inflection, BSTR text) override;
    HRESULT get_TranslationInflectionPattern(BSTR* value) override;
    HRESULT put_TranslationInflectionPattern(BSTR value) override;
    HRESULT get_TranslationGender(BSTR* value) override;
    HRESULT put_TranslationGender(BSTR value) override;
    HRESULT get_TranslationDialect(BSTR* value) override;
    HRESULT put_TranslationDialect(BSTR value) override;
    HRESULT get_SemanticSlot(BSTR slotName, VARIANT* semanticAtoms) override;
    HRESULT put_SemanticSlot(BSTR slotName, VARIANT semanticAtoms) override;
    HRESULT get_MiscelaneousAttribute(BSTR attributeName, BSTR* value) override;
    HRESULT put_MiscelaneousAttribute(BSTR attributeName, BSTR value) override;
    HRESULT get_PreferredPOS(LONG* preferred) override;
    HRESULT put_PreferredPOS(LONG preferred) override;
    HRESULT get_Postposition(ULONG index, BSTR* text) override;
    HRESULT put_Postposition(ULONG index, BSTR text) override;

    // IDictionaryLookupResultEntry_LearningData: counts of an entry not yet
    // stored; the default is always 0.
    HRESULT get_DefaultLearningCount(BSTR inflectionName, float* count) override;
    HRESULT get_LearningCount(BSTR inflectionName, float* count) override;
    HRESULT put_LearningCount(BSTR inflectionName, float count) override;
    HRESULT ResetLearningCount(BSTR inflectionName) override;

  private:
    using TextMap = std::map<std::u16string, std::u16string>;

    ModuleLockHolder moduleLock_{EngineModuleLock()};
    std::u16string sourcePartOfSpeech_;
    std::u16string sourceSubPartOfSpeech_{kUnknown};
    std::u16string sourceInflectionPattern_{kUnknown};
    TextMap sourceInflections_;
    std::u16string translationPartOfSpeech_{kUnknown};
    std::u16string translationSubPartOfSpeech_;
    std::u16string translationInflectionPattern_{kUnknown};
    TextMap translationInflections_;
    std::map<std::u16string, NameList> semanticSlots_;
    LONG preferred_ = 0;
    std::array<std::u16string, 2> postpositions_;
    std::map<std::u16string, float> learningCounts_;
};

// A new entry, empty or filled from a source that answers
// IDictionaryLookupResultEntry_UDEntry or IUDEntryGroup; any other source
// throws HResultError(E_FAIL).
ComPtr<IDispatch> CreateUDStandaloneEntry(IUnknown* source = nullptr);

// Writes a stored entry record into an editable entry through its setters;
// E_INVALIDARG for a kind outside 1 to 7.
void FillUDEntryFromRecord(IDictionaryLookupResultEntry_UDEntry_EJ* entry,
                           const ej::UDEntryInOSS_EX& record);

// The order of user-dictionary hits, field by field: parts of speech, forms,
// semantic slots, the preferred flag, then the postpositions. Equivalent
// entries are the same hit; the key lets a lookup compare each entry once.
using UDEntryKey = std::vector<std::u16string>;
UDEntryKey UDEntryOrderKey(IUnknown* entry);
bool UDEntryLess(IUnknown* a, IUnknown* b);
