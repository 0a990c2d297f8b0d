#include "engine-server/server/translation_engine_specification.h"

#include "engine-server/frame/engine_identity.h"
#include "platform/com/bstr.h"

HRESULT ReturnText(std::u16string_view text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

std::u16string DetailedVersionInfoText(std::u16string_view buildDate) {
    std::u16string text(kEngineVersionIndependentFullName);
    text += u" [";
    text += kEngineDetailedVersion;
    text += u"] [";
    text += buildDate;
    text += u"]";
    return text;
}

const DispatchTable<TranslationEngineSpecification>&
TranslationEngineSpecification::DispatchTableOf(REFIID) {
    return DescribedDispatchTable<TranslationEngineSpecification,
                                  ITranslationEngineSpecification>();
}

HRESULT TranslationEngineSpecification::get_FullName(BSTR* name) {
    return ReturnText(kEngineFullName, name);
}
HRESULT TranslationEngineSpecification::get_VersionIndependentFullName(BSTR* name) {
    return ReturnText(kEngineVersionIndependentFullName, name);
}
HRESULT TranslationEngineSpecification::get_FamilyName(BSTR* name) {
    return ReturnText(kEngineFamilyName, name);
}
HRESULT TranslationEngineSpecification::get_MajorVersionName(BSTR* name) {
    return ReturnText(kEngineMajorVersionName, name);
}
HRESULT TranslationEngineSpecification::get_DetailedVersionInfo(BSTR* info) {
    // __DATE__ is "Mmm dd yyyy" with the day padded by a blank.
    static const std::u16string text = [] {
        std::u16string date;
        for (const char* c = __DATE__; *c; ++c) date += static_cast<char16_t>(*c);
        return DetailedVersionInfoText(date);
    }();
    return ReturnText(text, info);
}
HRESULT TranslationEngineSpecification::get_LanguagePair(BSTR* name) {
    return ReturnText(kEngineLanguagePair, name);
}
HRESULT TranslationEngineSpecification::get_SourceLanguage(BSTR* name) {
    return ReturnText(kEngineSourceLanguage, name);
}
HRESULT TranslationEngineSpecification::get_TargetLanguage(BSTR* name) {
    return ReturnText(kEngineTargetLanguage, name);
}
HRESULT TranslationEngineSpecification::get_TranslationEngineProgID(BSTR* progID) {
    return ReturnText(kTranslationEngineProgID, progID);
}
HRESULT TranslationEngineSpecification::get_PreferencesEditorProgID(BSTR* progID) {
    return ReturnText(kPreferencesEditorProgID, progID);
}
HRESULT TranslationEngineSpecification::get_DictionaryBrowserProgID(BSTR* progID) {
    return ReturnText(kDictionaryBrowserProgID, progID);
}
HRESULT TranslationEngineSpecification::get_UserDictionaryEditorProgID(BSTR* progID) {
    return ReturnText(kUserDictionaryEditorProgID, progID);
}
HRESULT TranslationEngineSpecification::get_TMAEditorProgID(BSTR* progID) {
    return ReturnText(kTMAEditorProgID, progID);
}
HRESULT TranslationEngineSpecification::get_FuzzyMatchEditorProgID(BSTR* progID) {
    return ReturnText(kFuzzyMatchEditorProgID, progID);
}
HRESULT TranslationEngineSpecification::GetRemoteTranslationEngine(IDispatch** engine) {
    return engine_.copy_to(engine);
}
