// Interfaces of the translation engines' type library that the framework and
// the engine servers both use: error reports, translation preferences and the
// details of a user-dictionary entry that failed validation.
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"
#include "platform/com/variant.h"

// The engine family's identifiers: {F6CFD1xx-86C5-4EF9-B5DC-FA89648BE471}.
constexpr IID EngineFamilyIID(BYTE low) {
    return IID{0xF6CFD100u | low, 0x86C5, 0x4EF9, {0xB5, 0xDC, 0xFA, 0x89, 0x64, 0x8B, 0xE4, 0x71}};
}

inline constexpr IID IID_ITranslationError = EngineFamilyIID(0x80);
inline constexpr IID IID_ITranslationPreferences2 = EngineFamilyIID(0x82);
inline constexpr IID IID_IUDValidationErrorDetails = EngineFamilyIID(0x8B);
inline constexpr IID IID_IUDValidationErrorDetails2 = EngineFamilyIID(0x8C);

// The client's error callback (dual; LogError is DISPID 1).
struct ITranslationError : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_ITranslationError;

    virtual HRESULT LogError(LONG severityCode, LONG errorCode, VARIANT arg1, VARIANT arg2,
                             VARIANT arg3, VARIANT arg4, BSTR messageSummary) = 0;

  protected:
    ~ITranslationError() = default;
};

// DISPIDs of ITranslationPreferences2, in slot order; a property's get and put
// share one.
namespace TranslationPreferencesDispId {
inline constexpr DISPID Preference = 1;
inline constexpr DISPID ClearPreference = 2;
inline constexpr DISPID ClearAllPreferences = 3;
inline constexpr DISPID PreferenceTags = 4;
inline constexpr DISPID ChangeCount = 5;
inline constexpr DISPID IncrementChangeCount = 6;
inline constexpr DISPID Clone = 7;
inline constexpr DISPID MergeInPreferences = 8;
inline constexpr DISPID Validate = 9;
inline constexpr DISPID ValidateDictionary = 10;
inline constexpr DISPID DictionarySuffixes = 11;
inline constexpr DISPID IsSystemDictionaryName = 12;
inline constexpr DISPID IsTechnicalDictionaryName = 13;
inline constexpr DISPID IsUserDictionaryName = 14;
inline constexpr DISPID IsTMADictionaryName = 15;
inline constexpr DISPID IsSEFDictionaryName = 16;
inline constexpr DISPID IsPreEditDictionaryName = 17;
inline constexpr DISPID IsPostEditDictionaryName = 18;
}  // namespace TranslationPreferencesDispId

// A translation style: named string preferences.
struct ITranslationPreferences2 : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_ITranslationPreferences2;

    virtual HRESULT get_Preference(BSTR prefName, BSTR* prefValue) = 0;
    virtual HRESULT put_Preference(BSTR prefName, BSTR newValue) = 0;
    virtual HRESULT ClearPreference(BSTR prefName) = 0;
    virtual HRESULT ClearAllPreferences() = 0;
    virtual HRESULT get_PreferenceTags(VARIANT* prefsTagNames) = 0;
    virtual HRESULT get_ChangeCount(UINT* ChangeCount) = 0;
    virtual HRESULT IncrementChangeCount() = 0;
    virtual HRESULT Clone(IDispatch** copiedPreferenceObject) = 0;
    virtual HRESULT MergeInPreferences(IDispatch* copyFromPreferenceObject) = 0;
    virtual HRESULT Validate(IDispatch* ErrorInterface) = 0;
    virtual HRESULT ValidateDictionary(BSTR dictionaryName, IDispatch* ErrorInterface) = 0;
    virtual HRESULT get_DictionarySuffixes(VARIANT* DictionarySuffixes) = 0;
    virtual HRESULT IsSystemDictionaryName(BSTR dictNameOrSuffix, LONG* valid) = 0;
    virtual HRESULT IsTechnicalDictionaryName(BSTR dictNameOrSuffix, LONG* valid) = 0;
    virtual HRESULT IsUserDictionaryName(BSTR dictNameOrSuffix, LONG* valid) = 0;
    virtual HRESULT IsTMADictionaryName(BSTR dictNameOrSuffix, LONG* valid) = 0;
    virtual HRESULT IsSEFDictionaryName(BSTR dictNameOrSuffix, LONG* valid) = 0;
    virtual HRESULT IsPreEditDictionaryName(BSTR dictNameOrSuffix, LONG* valid) = 0;
    virtual HRESULT IsPostEditDictionaryName(BSTR dictNameOrSuffix, LONG* valid) = 0;

  protected:
    ~ITranslationPreferences2() = default;
};

// Which field of a user-dictionary entry is wrong, and how.
struct IUDValidationErrorDetails : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_IUDValidationErrorDetails;

    virtual HRESULT get_FieldCode(LONG* fieldCode) = 0;
    virtual HRESULT put_FieldCode(LONG fieldCode) = 0;
    virtual HRESULT get_WhichInflection(BSTR* inflectionName) = 0;
    virtual HRESULT put_WhichInflection(BSTR inflectionName) = 0;
    virtual HRESULT get_MiscData(BSTR* miscData) = 0;
    virtual HRESULT put_MiscData(BSTR miscData) = 0;
    virtual HRESULT get_WhichEntry(IDispatch** theUDEntry) = 0;
    virtual HRESULT put_WhichEntry(IDispatch* theUDEntry) = 0;

  protected:
    ~IUDValidationErrorDetails() = default;
};

// The same, with a message of its own per user-interface language name.
struct IUDValidationErrorDetails2 : IUDValidationErrorDetails {
    using base_interface = IUDValidationErrorDetails;
    static constexpr const IID& iid = IID_IUDValidationErrorDetails2;

    virtual HRESULT get_UILanguageMessage(BSTR UILanguage, BSTR* message) = 0;
    virtual HRESULT put_UILanguageMessage(BSTR UILanguage, BSTR message) = 0;

  protected:
    ~IUDValidationErrorDetails2() = default;
};
