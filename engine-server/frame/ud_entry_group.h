// One English-to-Japanese user-dictionary entry as a COM object: the client's
// private copy of an entry record, which it reads, changes, compares and
// checks, and hands back to the file object to add or replace an entry.
#pragma once

#include <string>
#include <string_view>

#include "ej-engine/dictionary/ud_entry.h"
#include "engine-server/frame/engine_module.h"
#include "engine-server/frame/ud_file_interfaces.h"
#include "platform/com/dispatch_table.h"

class COM_UDEntryGroup_EJ final : public DispatchObject<COM_UDEntryGroup_EJ, IUDEntryGroup> {
  public:
    explicit COM_UDEntryGroup_EJ(const ej::UDEntryInOSS_EX& record);

    // No names: clients call through the interface table.
    static const DispatchTable<COM_UDEntryGroup_EJ>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<COM_UDEntryGroup_EJ>();
    }

    HRESULT Clone(IUDEntryGroup** copy) override;
    HRESULT IsEqual(IDispatch* other) override;
    HRESULT Validate(IUnknown* errorInterface, IDispatch* entry) override;
    HRESULT get_PartOfSpeech(LONG* value) override;
    HRESULT put_PartOfSpeech(LONG value) override;
    HRESULT get_SourceFormCount(LONG* count) override;
    HRESULT GetSourceFormCountForPOS(LONG partOfSpeech, LONG* count) override;
    HRESULT get_SourceForm(LONG index, BSTR* text) override;
    HRESULT put_SourceForm(LONG index, const WCHAR* text) override;
    HRESULT get_LearningValue(LONG index, LONG* value) override;
    HRESULT put_LearningValue(LONG index, LONG value) override;
    HRESULT get_LearningFlags(LONG index, LONG* value) override;
    HRESULT put_LearningFlags(LONG index, LONG value) override;
    HRESULT get_Translation(BSTR* text) override;
    HRESULT put_Translation(const WCHAR* text) override;
    HRESULT get_SubPartOfSpeech(LONG* value) override;
    HRESULT put_SubPartOfSpeech(LONG value) override;
    HRESULT get_Attribute1(LONG* value) override;
    HRESULT put_Attribute1(LONG value) override;
    HRESULT get_Attribute2(LONG* value) override;
    HRESULT put_Attribute2(LONG value) override;
    HRESULT get_UnusedText1(BSTR* text) override;
    HRESULT put_UnusedText1(const WCHAR* text) override;
    HRESULT get_UnusedText2(BSTR* text) override;
    HRESULT put_UnusedText2(const WCHAR* text) override;
    HRESULT get_Headword(BSTR* text) override;
    HRESULT get_HeadwordIndex(LONG* index) override;
    HRESULT get_ExtraText(BSTR* text) override;
    HRESULT put_ExtraText(const WCHAR* text) override;
    HRESULT get_Postposition(LONG index, BSTR* text) override;
    HRESULT put_Postposition(LONG index, const WCHAR* text) override;
    HRESULT get_UnusedIndexedText(LONG index, BSTR* text) override;
    HRESULT put_UnusedIndexedText(LONG index, const WCHAR* text) override;
    HRESULT get_Attribute3(LONG* value) override;
    HRESULT put_Attribute3(LONG value) override;
    HRESULT get_TranslationForm(LONG index, BSTR* text) override;
    HRESULT put_TranslationForm(LONG index, const WCHAR* text) override;
    HRESULT get_UnusedKind1(BSTR* text) override;
    HRESULT put_UnusedKind1(const WCHAR* text) override;
    HRESULT get_UnusedKind2(BSTR* text) override;
    HRESULT put_UnusedKind2(const WCHAR* text) override;

  private:
    HRESULT SetNumber(std::int32_t& field, LONG value, LONG low, LONG high);
    HRESULT SetText(std::u16string& field, const WCHAR* text);

    ModuleLockHolder moduleLock_{EngineModuleLock()};
    ej::UDEntryInOSS_EX record_;
};

// Number of source forms of a part of speech: 3 gives 2, 4 gives 5, the other
// parts of speech 1, and a value outside 1 to 7 none.
int SourceFormCountOfPOS(LONG partOfSpeech);

// The learning weight of a source form: a weight in 1/2048 steps when the
// flags say so, else a count of learning steps.
float UDLearningWeight(LONG value, LONG flags);

// The record of any object answering IUDEntryGroup, read through its
// interface; weights are stored in 1/2048 steps. A failing getter throws its
// HRESULT.
ej::UDEntryInOSS_EX UDEntryRecordFromGroup(IUDEntryGroup* group);

// The engine error code and severity of an entry error of the check.
LONG UDEntryErrorEngineCode(int entryError);
LONG UDEntryErrorSeverity(int entryError);

// Reports one validation problem to a client's error interface with an
// IUDValidationErrorDetails in the first argument (nothing without one; a
// failing report is dropped).
void ReportUDValidationError(IUnknown* errorInterface, LONG severity, LONG code, LONG field,
                             std::u16string_view whichInflection, std::u16string_view misc,
                             IDispatch* entry);

// Reports one entry error to a client's error interface (nothing without
// one; a failing report is dropped).
void ReportUDEntryError(IUnknown* errorInterface, IDispatch* entry, int field, int entryError,
                        const std::string& misc);
