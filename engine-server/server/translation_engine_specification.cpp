/*
 * Answers a client's questions about the engine from a fixed identity record, as freshly allocated
 * strings. The property getters pick one field of that record and pass it to ReturnText, which
 * does the null check and the allocation for them. The detailed version is the exception, since it
 * is put together from two fields and the build date. The remaining helper packs a list of strings
 * into an array of VARIANTs and uses no state of the class.
 */
#include "engine-server/server/translation_engine_specification.h"

#include "engine-server/frame/engine_identity.h"
#include "platform/com/bstr.h"
#include "platform/com/safearray.h"

// An empty text still gives a non-null BSTR of length zero, so a null result can only mean that
// memory ran out. The caller frees the string.
HRESULT ReturnText(std::u16string_view text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Fills the array's memory directly instead of putting element by element. The new array is
// zeroed, so elements not yet reached are VT_EMPTY and can be destroyed at any point.
HRESULT StringsToVariantOfVariants(const std::vector<std::u16string>& texts, VARIANT* out) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(texts.size()));
    if (!array) return E_OUTOFMEMORY;
    VARIANT* items = nullptr;
    HRESULT hr = SafeArrayAccessData(array, reinterpret_cast<void**>(&items));
    for (std::size_t i = 0; SUCCEEDED(hr) && i < texts.size(); ++i) {
        items[i].bstrVal = SysAllocStringLen(texts[i].data(), static_cast<UINT>(texts[i].size()));
        // A failed allocation leaves a null string under VT_BSTR, which is valid to free, and the
        // loop condition then ends the loop.
        if (!items[i].bstrVal) hr = E_OUTOFMEMORY;
        items[i].vt = VT_BSTR;
    }
    // The lock must go before SafeArrayDestroy, which refuses a locked array and would leave it
    // allocated.
    if (items) SafeArrayUnaccessData(array);
    if (FAILED(hr)) {
        SafeArrayDestroy(array);
        return hr;
    }
    // VariantInit overwrites without freeing, so out must not hold a value that still needs to be
    // released.
    VariantInit(out);
    out->vt = VT_ARRAY | VT_VARIANT;
    out->parray = array;
    return S_OK;
}

std::u16string DetailedVersionInfoText(std::u16string_view buildDate,
                                       const EngineIdentity& identity) {
    std::u16string text(identity.versionIndependentFullName);
    text += u" [";
    text += identity.detailedVersion;
    text += u"] [";
    text += buildDate;
    text += u"]";
    return text;
}

// The IID is ignored because the class has a single dual interface to describe.
const DispatchTable<TranslationEngineSpecification>&
TranslationEngineSpecification::DispatchTableOf(REFIID) {
    return DescribedDispatchTable<TranslationEngineSpecification,
                                  ITranslationEngineSpecification>();
}

// identity_ is a reference, so a record passed to the constructor must outlive this object.
HRESULT TranslationEngineSpecification::get_FullName(BSTR* name) {
    return ReturnText(identity_.fullName, name);
}
HRESULT TranslationEngineSpecification::get_VersionIndependentFullName(BSTR* name) {
    return ReturnText(identity_.versionIndependentFullName, name);
}
HRESULT TranslationEngineSpecification::get_FamilyName(BSTR* name) {
    return ReturnText(identity_.familyName, name);
}
HRESULT TranslationEngineSpecification::get_MajorVersionName(BSTR* name) {
    return ReturnText(identity_.majorVersionName, name);
}
HRESULT TranslationEngineSpecification::get_DetailedVersionInfo(BSTR* info) {
    // __DATE__ is "Mmm dd yyyy" with the day padded by a blank.
    static const std::u16string date = [] {
        std::u16string text;
        // __DATE__ is a narrow ASCII literal, so widening it one character at a time is enough. It
        // is fixed when this source is compiled; rebuilding other sources does not change it.
        for (const char* c = __DATE__; *c; ++c) text += static_cast<char16_t>(*c);
        return text;
    }();
    const std::u16string text = DetailedVersionInfoText(date, identity_);
    return ReturnText(text, info);
}
HRESULT TranslationEngineSpecification::get_LanguagePair(BSTR* name) {
    return ReturnText(identity_.languagePair, name);
}
HRESULT TranslationEngineSpecification::get_SourceLanguage(BSTR* name) {
    return ReturnText(identity_.sourceLanguage, name);
}
HRESULT TranslationEngineSpecification::get_TargetLanguage(BSTR* name) {
    return ReturnText(identity_.targetLanguage, name);
}
// This and the getters below return a ProgID as text only; nothing here looks it up or starts the
// program.
HRESULT TranslationEngineSpecification::get_TranslationEngineProgID(BSTR* progID) {
    return ReturnText(identity_.progID, progID);
}
HRESULT TranslationEngineSpecification::get_PreferencesEditorProgID(BSTR* progID) {
    return ReturnText(identity_.preferencesEditorProgID, progID);
}
HRESULT TranslationEngineSpecification::get_DictionaryBrowserProgID(BSTR* progID) {
    return ReturnText(identity_.dictionaryBrowserProgID, progID);
}
HRESULT TranslationEngineSpecification::get_UserDictionaryEditorProgID(BSTR* progID) {
    return ReturnText(identity_.userDictionaryEditorProgID, progID);
}
HRESULT TranslationEngineSpecification::get_TMAEditorProgID(BSTR* progID) {
    return ReturnText(identity_.tmaEditorProgID, progID);
}
HRESULT TranslationEngineSpecification::get_FuzzyMatchEditorProgID(BSTR* progID) {
    return ReturnText(identity_.fuzzyMatchEditorProgID, progID);
}
// Gives back the object the constructor received, not a new engine.
HRESULT TranslationEngineSpecification::GetRemoteTranslationEngine(IDispatch** engine) {
    return engine_.copy_to(engine);
}
