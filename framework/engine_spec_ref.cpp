/*
 * Reads the properties of an engine specification object and turns its HRESULTs into exceptions.
 * The public string getters only choose a property; Wide() fetches it through Spec(), which checks
 * the interface, and Narrow() converts the result of Wide(). The two free functions at the end
 * start from an engine, ask it for its specification and read that through the same getters.
 */
#include "framework/engine_spec_ref.h"

#include "framework/ansi_text.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"

// Both pointers are kept: object_ stays set even when the object lacks the specification
// interface, which is how IsEmpty() and the bool conversion can differ.
TranslationEngineSpecRef::TranslationEngineSpecRef(IDispatch* specification)
    : object_(specification),
      spec_(ComPtr<IDispatch>(specification).As<ITranslationEngineSpecification>()) {}

// The single check for the getters and for starting an engine: an empty reference and an object of
// the wrong kind both end here with the same error.
ITranslationEngineSpecification& TranslationEngineSpecRef::Spec() const {
    if (!spec_) throw HResultError(E_NOINTERFACE);
    return *spec_;
}

std::u16string TranslationEngineSpecRef::Wide(Property property) const {
    BStr text;
    // Calls the getter that the member pointer names; the inner parentheses are needed because a
    // call binds tighter than the .* operator. The BStr frees the string even when check_hr
    // throws.
    check_hr((Spec().*property)(text.put()));
    return text.Str();
}

std::string TranslationEngineSpecRef::Narrow(Property property) const {
    std::string narrow;
    // The text is read wide first, so errors are the same in both forms. Characters that the ANSI
    // code page lacks do not survive; use a W form where they matter.
    return WStringToAnsiString(narrow, Wide(property));
}

std::string TranslationEngineSpecRef::GetFullName() const {
    return Narrow(&ITranslationEngineSpecification::get_FullName);
}
std::u16string TranslationEngineSpecRef::GetFullNameW() const {
    return Wide(&ITranslationEngineSpecification::get_FullName);
}
std::u16string TranslationEngineSpecRef::GetVersionIndependentFullName() const {
    return Wide(&ITranslationEngineSpecification::get_VersionIndependentFullName);
}
// For "Test E to S Engine 2.0" the test specification gives "2.0".
std::string TranslationEngineSpecRef::GetMajorVersionName() const {
    return Narrow(&ITranslationEngineSpecification::get_MajorVersionName);
}
std::u16string TranslationEngineSpecRef::GetMajorVersionNameW() const {
    return Wide(&ITranslationEngineSpecification::get_MajorVersionName);
}
std::string TranslationEngineSpecRef::GetDetailedVersionInfo() const {
    return Narrow(&ITranslationEngineSpecification::get_DetailedVersionInfo);
}
std::u16string TranslationEngineSpecRef::GetDetailedVersionInfoW() const {
    return Wide(&ITranslationEngineSpecification::get_DetailedVersionInfo);
}
std::string TranslationEngineSpecRef::GetLanguagePair() const {
    return Narrow(&ITranslationEngineSpecification::get_LanguagePair);
}
std::u16string TranslationEngineSpecRef::GetLanguagePairW() const {
    return Wide(&ITranslationEngineSpecification::get_LanguagePair);
}
std::string TranslationEngineSpecRef::GetSourceLanguage() const {
    return Narrow(&ITranslationEngineSpecification::get_SourceLanguage);
}
std::u16string TranslationEngineSpecRef::GetSourceLanguageW() const {
    return Wide(&ITranslationEngineSpecification::get_SourceLanguage);
}
std::string TranslationEngineSpecRef::GetTargetLanguage() const {
    return Narrow(&ITranslationEngineSpecification::get_TargetLanguage);
}
std::u16string TranslationEngineSpecRef::GetTargetLanguageW() const {
    return Wide(&ITranslationEngineSpecification::get_TargetLanguage);
}
std::string TranslationEngineSpecRef::GetPreferencesEditorProgID() const {
    return Narrow(&ITranslationEngineSpecification::get_PreferencesEditorProgID);
}
std::string TranslationEngineSpecRef::GetDictionaryBrowserProgID() const {
    return Narrow(&ITranslationEngineSpecification::get_DictionaryBrowserProgID);
}
std::string TranslationEngineSpecRef::GetUserDictionaryEditorProgID() const {
    return Narrow(&ITranslationEngineSpecification::get_UserDictionaryEditorProgID);
}
std::string TranslationEngineSpecRef::GetTMAEditorProgID() const {
    return Narrow(&ITranslationEngineSpecification::get_TMAEditorProgID);
}
std::string TranslationEngineSpecRef::GetFuzzyMatchEditorProgID() const {
    return Narrow(&ITranslationEngineSpecification::get_FuzzyMatchEditorProgID);
}

// Asks the specification on each call and keeps no engine here, so the returned pointer holds this
// side's only reference. Success without an engine passes check_hr, so callers must test for null.
ComPtr<IDispatch> TranslationEngineSpecRef::GetRemoteTranslationEngine() const {
    ComPtr<IDispatch> engine;
    check_hr(Spec().GetRemoteTranslationEngine(engine.put()));
    return engine;
}

namespace {

// The local pointer drops its reference on return, but the result holds its own. An engine that
// reports success without a specification gives an empty reference, and the getter called next
// throws E_NOINTERFACE, as for a null engine.
TranslationEngineSpecRef SpecOfEngine(ITranslationEngine3* engine) {
    if (engine == nullptr) throw HResultError(E_NOINTERFACE);
    ComPtr<IDispatch> specification;
    check_hr(engine->get_TranslationEngineSpecification(specification.put()));
    return TranslationEngineSpecRef(specification.get());
}

}  // namespace

// The temporary reference lives until the string has been returned by value, so nothing of the
// specification is left to release.
std::u16string GetEngineSourceLanguage(ITranslationEngine3* engine) {
    return SpecOfEngine(engine).GetSourceLanguageW();
}

std::u16string GetEngineTargetLanguage(ITranslationEngine3* engine) {
    return SpecOfEngine(engine).GetTargetLanguageW();
}
