/*
 * Implements a dictionary entry that clients edit through IUDEntryGroup, together with the helpers
 * that convert and report on such entries. The object works on its own record: getters copy values
 * out, and a setter that changes a field also drops the validation result remembered for the old
 * contents. Validate runs the record's check, whose errors travel through ReportingCallback and
 * ReportUDEntryError to the client's error interface. UDEntryRecordFromGroup goes the other way
 * and builds a record from any implementation of the interface. Internal readers throw a failed
 * HRESULT, while the COM methods that use them catch it and return a code.
 */
#include "engine-server/frame/ud_entry_group.h"

#include <array>
#include <cmath>

#include "engine-server/frame/translation_error_helper.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "platform/com/variant.h"
#include "platform/win32/codepage.h"

namespace {

// Any one of these bits marks a learning value as a weight in 1/2048 steps; with none of them set
// the value is a count of learning steps.
constexpr LONG kStoredWeightFlags = 0x1 | 0x2 | 0x8;
constexpr float kWeightScale = 2048.0f;

// The caller owns the returned string and must free it. Empty text still allocates a zero-length
// BSTR, so a null result can only mean that memory ran out. The explicit length keeps embedded
// null characters.
HRESULT ReturnText(std::u16string_view text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT ReturnNumber(LONG value, LONG* out) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
}

// Valid indexes run from 0 to size - 1; a negative one is refused before the cast to an unsigned
// type.
bool InRange(LONG index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// The record without the results it remembers of an earlier state.
ej::UDEntryInOSS_EX Fresh(const ej::UDEntryInOSS_EX& record) {
    // Fields are copied by name, so whatever is not listed here starts at its default. A field
    // added to the record must be added here as well, or the constructor and put_SourceForm will
    // lose it.
    ej::UDEntryInOSS_EX fresh;
    fresh.SourcePOS = record.SourcePOS;
    fresh.VerbSubType = record.VerbSubType;
    fresh.PrepositionType = record.PrepositionType;
    fresh.AdjSubtype = record.AdjSubtype;
    fresh.PreferredPOS = record.PreferredPOS;
    for (int i = 0; i < 5; ++i) {
        fresh.LearningCount[i] = record.LearningCount[i];
        fresh.LearningFlags[i] = record.LearningFlags[i];
        fresh.SourceInflection[i] = record.SourceInflection[i];
    }
    for (int i = 0; i < 3; ++i) fresh.SemanticSlot[i] = record.SemanticSlot[i];
    fresh.TranslationBaseForm = record.TranslationBaseForm;
    fresh.TranslationInflectionPattern = record.TranslationInflectionPattern;
    fresh.Postposition[0] = record.Postposition[0];
    fresh.Postposition[1] = record.Postposition[1];
    return fresh;
}

// What the check found, as the validation details of a report.
class UDValidationErrorDetails final
    : public DispatchObject<UDValidationErrorDetails, IUDValidationErrorDetails> {
  public:
    UDValidationErrorDetails(LONG field, std::u16string misc, IDispatch* entry)
        : field_(field), misc_(std::move(misc)), entry_(entry) {}
    // Its IDispatch answers no names.
    static const DispatchTable<UDValidationErrorDetails>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<UDValidationErrorDetails>();
    }
    HRESULT get_FieldCode(LONG* fieldCode) override { return ReturnNumber(field_, fieldCode); }
    HRESULT put_FieldCode(LONG fieldCode) override {
        field_ = fieldCode;
        return S_OK;
    }
    HRESULT get_WhichInflection(BSTR* inflectionName) override {
        return ReturnText(inflection_, inflectionName);
    }
    HRESULT put_WhichInflection(BSTR inflectionName) override {
        inflection_ = bstr_view(inflectionName);
        return S_OK;
    }
    HRESULT get_MiscData(BSTR* miscData) override { return ReturnText(misc_, miscData); }
    HRESULT put_MiscData(BSTR miscData) override {
        misc_ = bstr_view(miscData);
        return S_OK;
    }
    HRESULT get_WhichEntry(IDispatch** theUDEntry) override { return entry_.copy_to(theUDEntry); }
    HRESULT put_WhichEntry(IDispatch* theUDEntry) override {
        entry_ = theUDEntry;
        return S_OK;
    }

  private:
    LONG field_;
    // Empty after construction; ReportUDValidationError fills it through put_WhichInflection.
    std::u16string inflection_;
    std::u16string misc_;
    ComPtr<IDispatch> entry_;
};

// Adapts the record's error callback to ReportUDEntryError, adding the error interface and the
// entry that the record knows nothing about. The third argument of ReportError is not passed on.
class ReportingCallback final : public ej::UDEntryInOSS_EX::ErrorCallback {
  public:
    ReportingCallback(IUnknown* errorInterface, IDispatch* entry)
        : errorInterface_(errorInterface), entry_(entry) {}
    void ReportError(int field, int error, int, const std::string& misc) override {
        ReportUDEntryError(errorInterface_.get(), entry_.get(), field, error, misc);
    }

  private:
    ComPtr<IUnknown> errorInterface_;
    ComPtr<IDispatch> entry_;
};

// Throws the HRESULT of a failing getter.
void Check(HRESULT hr) {
    // Only failure codes throw; S_FALSE and other success codes pass.
    if (FAILED(hr)) throw HResultError(hr);
}

// The getter is a pointer to a virtual member, so the call reaches whichever class implements the
// group. The value starts at 0 in case a getter succeeds without setting it.
LONG ReadNumber(IUDEntryGroup* group, HRESULT (IUDEntryGroup::*getter)(LONG*)) {
    LONG value = 0;
    Check((group->*getter)(&value));
    return value;
}

LONG ReadNumberAt(IUDEntryGroup* group, HRESULT (IUDEntryGroup::*getter)(LONG, LONG*), LONG index) {
    LONG value = 0;
    Check((group->*getter)(index, &value));
    return value;
}

std::u16string ReadText(IUDEntryGroup* group, HRESULT (IUDEntryGroup::*getter)(BSTR*)) {
    BStr text;
    // The text is copied into a string of its own before the BStr goes out of scope.
    Check((group->*getter)(text.put()));
    return std::u16string(text.View());
}

std::u16string ReadTextAt(IUDEntryGroup* group, HRESULT (IUDEntryGroup::*getter)(LONG, BSTR*),
                          LONG index) {
    BStr text;
    Check((group->*getter)(index, text.put()));
    return std::u16string(text.View());
}

}  // namespace

// The 0 for an unknown part of speech doubles as a validity test: GetSourceFormCountForPOS turns
// it into E_FAIL, while get_SourceFormCount returns it as a plain count.
int SourceFormCountOfPOS(LONG partOfSpeech) {
    switch (partOfSpeech) {
        case ej::UDEntryInOSS_EX::Noun:
            return 2;
        case ej::UDEntryInOSS_EX::Verb:
            return 5;
        case ej::UDEntryInOSS_EX::Adjective:
        case ej::UDEntryInOSS_EX::Adverb:
        case ej::UDEntryInOSS_EX::Conjunction:
        case ej::UDEntryInOSS_EX::Preposition:
        case ej::UDEntryInOSS_EX::PrepositionalPhrase:
            return 1;
        default:
            return 0;
    }
}

float UDLearningWeight(LONG value, LONG flags) {
    // Only the low 16 bits count, and they are signed: 1024 gives 0.5, and 0xFFFF gives -1/2048.
    if ((flags & kStoredWeightFlags) != 0)
        return static_cast<float>(static_cast<std::int16_t>(value & 0xFFFF)) / kWeightScale;
    float weight = 0.0f;
    // Each step closes 0.25% of the remaining gap to 1, so one step gives 0.0025 and two give
    // 0.00499375. Steps beyond 100 add nothing, which caps the weight at about 0.221; zero or a
    // negative count skips the loop and gives 0.
    for (LONG n = std::min<LONG>(value, 100); n > 0; --n)
        weight = std::min(1.0f, weight + (1.0f - weight) * 0.0025f);
    return weight;
}

// The group must not be null, since it is dereferenced without a test. A getter that fails part
// way throws, so no half-filled record is returned.
ej::UDEntryInOSS_EX UDEntryRecordFromGroup(IUDEntryGroup* group) {
    using G = IUDEntryGroup;
    ej::UDEntryInOSS_EX record;
    record.SourcePOS = ReadNumber(group, &G::get_PartOfSpeech);
    record.VerbSubType = ReadNumber(group, &G::get_SubPartOfSpeech);
    record.PrepositionType = ReadNumber(group, &G::get_Attribute1);
    record.AdjSubtype = ReadNumber(group, &G::get_Attribute2);
    record.PreferredPOS = ReadNumber(group, &G::get_Attribute3);
    for (LONG i = 0; i < 5; ++i) {
        // Read first, because the flags decide how the learning value is to be understood.
        const LONG flags = ReadNumberAt(group, &G::get_LearningFlags, i);
        const float weight = UDLearningWeight(ReadNumberAt(group, &G::get_LearningValue, i), flags);
        // Rounds down to whole steps: a learning count of 1 is 0.0025 * 2048 = 5.12 and is stored
        // as 5. A value that is already a stored weight comes back unchanged if it fits in 16
        // signed bits.
        record.LearningCount[i] = static_cast<std::int32_t>(std::floor(weight * kWeightScale));
        // Marks the number as a weight from now on. Without these bits the 5 above would later be
        // taken for five learning steps.
        record.LearningFlags[i] = static_cast<std::uint32_t>(flags | kStoredWeightFlags);
        record.SourceInflection[i] = ReadTextAt(group, &G::get_SourceForm, i);
    }
    for (LONG i = 0; i < 3; ++i)
        record.SemanticSlot[i] = ReadTextAt(group, &G::get_TranslationForm, i);
    record.TranslationBaseForm = ReadText(group, &G::get_Translation);
    record.TranslationInflectionPattern = ReadText(group, &G::get_ExtraText);
    for (LONG i = 0; i < 2; ++i)
        record.Postposition[i] = ReadTextAt(group, &G::get_Postposition, i);
    return record;
}

LONG UDEntryErrorEngineCode(int entryError) {
    // Indexed by the entry error, so the order matters. The codes do not simply rise: error 21
    // gives 104, and errors 26 and 27 give 154 and 153.
    static constexpr std::array<LONG, 28> kCodes = {
        9999, 101, 102, 103, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114,
        115,  116, 117, 118, 119, 120, 121, 104, 122, 123, 151, 152, 154, 153};
    return InRange(entryError, kCodes.size()) ? kCodes[static_cast<std::size_t>(entryError)] : 9999;
}

// Errors 24 and 25, which map to codes 151 and 152, get severity 2. The rest get 3, including
// numbers outside the code table.
LONG UDEntryErrorSeverity(int entryError) { return entryError == 24 || entryError == 25 ? 2 : 3; }

void ReportUDValidationError(IUnknown* errorInterface, LONG severity, LONG code, LONG field,
                             std::u16string_view whichInflection, std::u16string_view misc,
                             IDispatch* entry) {
    // Nothing may escape from here: a report that cannot be delivered must not change the outcome
    // of the check that raised it.
    try {
        ITranslationErrorHelper helper(errorInterface);
        // Tested before the details are built, so a caller without an error interface costs no
        // allocation of them.
        if (!helper.HasErrorInterface()) return;
        ComPtr<UDValidationErrorDetails> details =
            make_com<UDValidationErrorDetails>(field, std::u16string(misc), entry);
        details->put_WhichInflection(BStr(whichInflection).get());
        Variant argument(static_cast<IDispatch*>(details.get()));
        helper.LogError(severity, code, &argument);
    } catch (...) {
    }
}

// Derives severity and code from the same entry error. Field numbers 1 to 12 are passed on and
// others become 0, so 13 is reported as field 0. No inflection name is given at this level.
void ReportUDEntryError(IUnknown* errorInterface, IDispatch* entry, int field, int entryError,
                        const std::string& misc) {
    ReportUDValidationError(errorInterface, UDEntryErrorSeverity(entryError),
                            UDEntryErrorEngineCode(entryError),
                            field >= 1 && field <= 12 ? field : 0, u"",
                            misc.empty() ? std::u16string() : AnsiToWide(misc), entry);
}

// Copying through Fresh keeps a new group from inheriting results remembered by the record it was
// made from; Clone gets the same effect by using this constructor.
COM_UDEntryGroup_EJ::COM_UDEntryGroup_EJ(const ej::UDEntryInOSS_EX& record)
    : record_(Fresh(record)) {}

// The copy has its own record, so later changes to either group do not show in the other. detach
// passes the reference to the caller, and a failure leaves a null pointer there.
HRESULT COM_UDEntryGroup_EJ::Clone(IUDEntryGroup** copy) {
    if (!copy) return E_POINTER;
    try {
        *copy = make_com<COM_UDEntryGroup_EJ>(record_).detach();
        return S_OK;
    } catch (...) {
        *copy = nullptr;
        return E_FAIL;
    }
}

// Equal gives S_OK and different gives S_FALSE. Both are success codes, so a caller must compare
// with S_OK and not use SUCCEEDED.
HRESULT COM_UDEntryGroup_EJ::IsEqual(IDispatch* other) {
    try {
        ComPtr<IUDEntryGroup> group = ComPtr<IDispatch>(other).As<IUDEntryGroup>();
        // An object that does not answer IUDEntryGroup counts as different, not as an error.
        if (!group) return S_FALSE;
        using G = IUDEntryGroup;
        const ej::UDEntryInOSS_EX& r = record_;
        // The other group is read through its interface only, so it may be of another class.
        // Comparison stops at the first difference, and a getter that fails before that ends the
        // call with its own HRESULT.
        if (ReadNumber(group.get(), &G::get_PartOfSpeech) != r.SourcePOS ||
            ReadNumber(group.get(), &G::get_SubPartOfSpeech) != r.VerbSubType ||
            ReadNumber(group.get(), &G::get_Attribute1) != r.PrepositionType ||
            ReadNumber(group.get(), &G::get_Attribute2) != r.AdjSubtype ||
            ReadNumber(group.get(), &G::get_Attribute3) != r.PreferredPOS ||
            ReadText(group.get(), &G::get_Translation) != r.TranslationBaseForm ||
            ReadText(group.get(), &G::get_ExtraText) != r.TranslationInflectionPattern)
            return S_FALSE;
        for (LONG i = 0; i < 2; ++i)
            if (ReadTextAt(group.get(), &G::get_Postposition, i) != r.Postposition[i])
                return S_FALSE;
        for (LONG i = 0; i < 5; ++i) {
            if (ReadTextAt(group.get(), &G::get_SourceForm, i) != r.SourceInflection[i])
                return S_FALSE;
            // Weights are compared, not raw values or flags: 1024 with flag 0x1 equals 1024 with
            // flag 0x2, since both mean 0.5. A learning count of 1 (0.0025) differs from its
            // stored form 5/2048 (about 0.00244), so a group can differ from the record that
            // UDEntryRecordFromGroup makes of it.
            const float theirs =
                UDLearningWeight(ReadNumberAt(group.get(), &G::get_LearningValue, i),
                                 ReadNumberAt(group.get(), &G::get_LearningFlags, i));
            const float ours =
                UDLearningWeight(r.LearningCount[i], static_cast<LONG>(r.LearningFlags[i]));
            if (theirs != ours) return S_FALSE;
        }
        for (LONG i = 0; i < 3; ++i)
            if (ReadTextAt(group.get(), &G::get_TranslationForm, i) != r.SemanticSlot[i])
                return S_FALSE;
        return S_OK;
    } catch (const HResultError& e) {
        return e.Hr();
    } catch (...) {
        return E_FAIL;
    }
}

// The record checked is this object's own; entry is only passed along to be named in the reports.
// S_FALSE means that the check did not pass, and E_FAIL that it could not be completed.
HRESULT COM_UDEntryGroup_EJ::Validate(IUnknown* errorInterface, IDispatch* entry) {
    try {
        ReportingCallback callback(errorInterface, entry);
        return record_.Validate(&callback) ? S_OK : S_FALSE;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT COM_UDEntryGroup_EJ::SetNumber(std::int32_t& field, LONG value, LONG low, LONG high) {
    // Both bounds are allowed values. A refused value leaves the field and the remembered
    // validation as they were.
    if (value < low || value > high) return E_FAIL;
    field = value;
    record_.ForgetValidation();
    return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::SetText(std::u16string& field, const WCHAR* text) {
    try {
        // Null is stored as empty text, and other text ends at its first null character. The new
        // string is complete before it replaces the old one, so running out of memory leaves the
        // field unchanged.
        field = text ? std::u16string(text) : std::u16string();
        record_.ForgetValidation();
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT COM_UDEntryGroup_EJ::get_PartOfSpeech(LONG* value) {
    return ReturnNumber(record_.SourcePOS, value);
}
HRESULT COM_UDEntryGroup_EJ::put_PartOfSpeech(LONG value) {
    // The source forms stay as they are when the part of speech changes, even those beyond its
    // form count.
    return SetNumber(record_.SourcePOS, value, 1, 7);
}
HRESULT COM_UDEntryGroup_EJ::get_SourceFormCount(LONG* count) {
    return ReturnNumber(SourceFormCountOfPOS(record_.SourcePOS), count);
}
HRESULT COM_UDEntryGroup_EJ::GetSourceFormCountForPOS(LONG partOfSpeech, LONG* count) {
    // The pointer is tested first, so a null pointer gives E_POINTER even for an unknown part of
    // speech.
    if (!count) return E_POINTER;
    if (SourceFormCountOfPOS(partOfSpeech) == 0) return E_FAIL;
    return ReturnNumber(SourceFormCountOfPOS(partOfSpeech), count);
}
HRESULT COM_UDEntryGroup_EJ::get_SourceForm(LONG index, BSTR* text) {
    // All five slots can be read whatever the part of speech; index 4 works even for a noun, whose
    // form count is 2.
    if (!InRange(index, 5)) return E_FAIL;
    return ReturnText(record_.SourceInflection[index], text);
}
HRESULT COM_UDEntryGroup_EJ::put_SourceForm(LONG index, const WCHAR* text) {
    if (!InRange(index, 5)) return E_FAIL;
    HRESULT hr = SetText(record_.SourceInflection[index], text);
    // The record remembers its headword; a new form may change it.
    if (SUCCEEDED(hr)) record_ = Fresh(record_);
    return hr;
}
HRESULT COM_UDEntryGroup_EJ::get_LearningValue(LONG index, LONG* value) {
    if (!InRange(index, 5)) return E_FAIL;
    // The raw number, which means something only together with the flags at the same index.
    return ReturnNumber(record_.LearningCount[index], value);
}
HRESULT COM_UDEntryGroup_EJ::put_LearningValue(LONG index, LONG value) {
    if (!InRange(index, 5)) return E_FAIL;
    // Stored without a range check or conversion, and the flags stay as they are. A client
    // switching from a count to a weight has to set the flags as well.
    record_.LearningCount[index] = value;
    record_.ForgetValidation();
    return S_OK;
}
HRESULT COM_UDEntryGroup_EJ::get_LearningFlags(LONG index, LONG* value) {
    if (!InRange(index, 5)) return E_FAIL;
    return ReturnNumber(static_cast<LONG>(record_.LearningFlags[index]), value);
}
HRESULT COM_UDEntryGroup_EJ::put_LearningFlags(LONG index, LONG value) {
    if (!InRange(index, 5)) return E_FAIL;
    record_.LearningFlags[index] = static_cast<std::uint32_t>(value);
    record_.ForgetValidation();
    return S_OK;
}
HRESULT COM_UDEntryGroup_EJ::get_Translation(BSTR* text) {
    return ReturnText(record_.TranslationBaseForm, text);
}
HRESULT COM_UDEntryGroup_EJ::put_Translation(const WCHAR* text) {
    return SetText(record_.TranslationBaseForm, text);
}
HRESULT COM_UDEntryGroup_EJ::get_SubPartOfSpeech(LONG* value) {
    return ReturnNumber(record_.VerbSubType, value);
}
HRESULT COM_UDEntryGroup_EJ::put_SubPartOfSpeech(LONG value) {
    return SetNumber(record_.VerbSubType, value, 0, 9);
}
HRESULT COM_UDEntryGroup_EJ::get_Attribute1(LONG* value) {
    return ReturnNumber(record_.PrepositionType, value);
}
HRESULT COM_UDEntryGroup_EJ::put_Attribute1(LONG value) {
    return SetNumber(record_.PrepositionType, value, 0, 2);
}
HRESULT COM_UDEntryGroup_EJ::get_Attribute2(LONG* value) {
    return ReturnNumber(record_.AdjSubtype, value);
}
HRESULT COM_UDEntryGroup_EJ::put_Attribute2(LONG value) {
    return SetNumber(record_.AdjSubtype, value, 0, 2);
}
// The unused properties keep nothing: their setters accept a value and drop it, and their getters
// return a fixed text. A client that writes one gets S_OK but does not read its value back.
HRESULT COM_UDEntryGroup_EJ::get_UnusedText1(BSTR* text) { return ReturnText(u"", text); }
HRESULT COM_UDEntryGroup_EJ::put_UnusedText1(const WCHAR*) { return S_OK; }
HRESULT COM_UDEntryGroup_EJ::get_UnusedText2(BSTR* text) { return ReturnText(u"", text); }
HRESULT COM_UDEntryGroup_EJ::put_UnusedText2(const WCHAR*) { return S_OK; }
HRESULT COM_UDEntryGroup_EJ::get_Headword(BSTR* text) {
    // The headword has no setter of its own; it follows from the source forms and can change when
    // put_SourceForm rebuilds the record.
    return ReturnText(record_.LeaderForm(), text);
}
HRESULT COM_UDEntryGroup_EJ::get_HeadwordIndex(LONG* index) {
    return ReturnNumber(static_cast<LONG>(record_.LeaderIndex()), index);
}
HRESULT COM_UDEntryGroup_EJ::get_ExtraText(BSTR* text) {
    return ReturnText(record_.TranslationInflectionPattern, text);
}
HRESULT COM_UDEntryGroup_EJ::put_ExtraText(const WCHAR* text) {
    return SetText(record_.TranslationInflectionPattern, text);
}
HRESULT COM_UDEntryGroup_EJ::get_Postposition(LONG index, BSTR* text) {
    // UDEntryRecordFromGroup and IsEqual read indexes 0 and 1 and treat a failure as an error, so
    // this limit and their loops must change together.
    if (!InRange(index, 2)) return E_FAIL;
    return ReturnText(record_.Postposition[index], text);
}
HRESULT COM_UDEntryGroup_EJ::put_Postposition(LONG index, const WCHAR* text) {
    if (!InRange(index, 2)) return E_FAIL;
    return SetText(record_.Postposition[index], text);
}
HRESULT COM_UDEntryGroup_EJ::get_UnusedIndexedText(LONG, BSTR* text) {
    // The index is not checked, so every index gives empty text, whereas get_Postposition refuses
    // one that is out of range.
    return ReturnText(u"", text);
}
HRESULT COM_UDEntryGroup_EJ::put_UnusedIndexedText(LONG, const WCHAR*) { return S_OK; }
HRESULT COM_UDEntryGroup_EJ::get_Attribute3(LONG* value) {
    return ReturnNumber(record_.PreferredPOS, value);
}
HRESULT COM_UDEntryGroup_EJ::put_Attribute3(LONG value) {
    return SetNumber(record_.PreferredPOS, value, 0, 2);
}
HRESULT COM_UDEntryGroup_EJ::get_TranslationForm(LONG index, BSTR* text) {
    // Three slots, the same number that Fresh, UDEntryRecordFromGroup and IsEqual loop over.
    if (!InRange(index, 3)) return E_FAIL;
    return ReturnText(record_.SemanticSlot[index], text);
}
HRESULT COM_UDEntryGroup_EJ::put_TranslationForm(LONG index, const WCHAR* text) {
    if (!InRange(index, 3)) return E_FAIL;
    return SetText(record_.SemanticSlot[index], text);
}
// The fixed text here is a word and not an empty string, so a client testing for empty text will
// see this property as filled.
HRESULT COM_UDEntryGroup_EJ::get_UnusedKind1(BSTR* text) { return ReturnText(u"Unknown", text); }
HRESULT COM_UDEntryGroup_EJ::put_UnusedKind1(const WCHAR*) { return S_OK; }
HRESULT COM_UDEntryGroup_EJ::get_UnusedKind2(BSTR* text) { return ReturnText(u"Unknown", text); }
HRESULT COM_UDEntryGroup_EJ::put_UnusedKind2(const WCHAR*) { return S_OK; }
