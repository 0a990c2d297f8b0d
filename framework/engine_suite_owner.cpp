/*
 * Keeps an owner's engine, language pair and style in step, with the choices in a preference store
 * and the style images under HKEY_CURRENT_USER. The engine is found and started on first use:
 * GetCurrentEngineSpec fills the suite's specification, and EnsureEngineObjects starts the engine
 * and loads the stored style. A change of pair flows through SetCurrentOptionName, SelectStyle and
 * StoreStylePreferences to ApplyStyle, which merges the style into the running preferences. These
 * calls lead back into one another, so each value is stored before the next step reads it.
 */
#include "framework/engine_suite_owner.h"

#include <algorithm>

#include "framework/common_prefs.h"
#include "framework/desktop_error_texts.h"
#include "framework/engine_info_stream.h"
#include "framework/registry_value_lists.h"
#include "framework/translation_preferences_ref.h"
#include "framework/variant_lists.h"
#include "platform/com/hresult_error.h"

namespace {

constexpr char kCurrentEngineFullName[] = "CurrentEngineFullName";
// The engine's full name is appended directly, so the closing backslash is needed. Each style is
// one value in the resulting key.
constexpr char kStylesKey[] = "Software\\Zentrovia\\ZTPro\\CommonPreferences\\Translation Engine\\";

// The engine's key of styles below HKEY_CURRENT_USER.
std::string StyleKey(const TranslationEngineSpecRef& specification) {
    return kStylesKey + specification.GetFullName();
}

std::string EngineNotFoundText() {
    const TextLanguage language = TextLanguageOf(UILanguageState::GetLanguage());
    switch (language) {
        case TextLanguage::Japanese:
            return TableTextToNarrow(
                "レジストリに翻訳エンジンが見つかりませんでした。必要なコンポーネントが見つからない"
                "か"
                "、または壊れています。翻訳ソフトウェアを再インストールしてください。",
                language);
        default:
            return "No translation engines could be found in the registry: a required component "
                   "is missing or damaged. Please re-install the translation software.";
    }
}

}  // namespace

bool SameStyleName(const std::string& a, const std::string& b) {
    // The form of std::equal with both ends makes names of different lengths unequal. "Draft"
    // equals "DRAFT"; characters outside A to Z must match exactly.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string StyleDisplayName(const std::string& style) {
    const TextLanguage language = TextLanguageOf(UILanguageState::GetLanguage());
    // The empty name stands for the default style, here as in the preference store and in the
    // registry.
    if (style.empty())
        return language == TextLanguage::Japanese ? TableTextToNarrow("標準設定", language)
                                                  : "Default";
    if (SameStyleName(style, kDocumentStyleName))
        return language == TextLanguage::Japanese ? TableTextToNarrow("文書固有", language)
                                                  : "in Document";
    return style;
}

std::vector<std::string> ListStyleNames(const TranslationEngineSpecRef& specification) {
    try {
        return ListRegistryValueNames(HKEY_CURRENT_USER, StyleKey(specification));
    } catch (...) {
        return {};
    }
}

TranslationEngineSuiteOwner::TranslationEngineSuiteOwner(const TranslationEngineObjectSuite& suite)
    : suite_(suite) {}

TranslationEngineSuiteOwner::~TranslationEngineSuiteOwner() {
    // The store is dropped before the engine objects. ReleaseEngineObjects is not virtual, so
    // calling it during destruction reaches no subclass code.
    store_.reset();
    ReleaseEngineObjects();
}

RegistryInterface* TranslationEngineSuiteOwner::GetPreferenceStore() {
    // Made on first use because CreatePreferenceStore is pure virtual and cannot be reached from
    // the constructor. A null result is not remembered, so the next call asks the subclass again.
    if (!store_) store_ = CreatePreferenceStore();
    return store_.get();
}

std::string TranslationEngineSuiteOwner::ReadStored(const std::string& name,
                                                    const std::string& fallback) {
    std::string value;
    RegistryInterface* store = GetPreferenceStore();
    // An empty value reads like a missing one. Storing an empty style name therefore returns a
    // pair to the default style.
    if (store == nullptr || !store->ReadString(name.c_str(), value) || value.empty())
        return fallback;
    return value;
}

void TranslationEngineSuiteOwner::WriteStored(const std::string& name, const std::string& value) {
    if (RegistryInterface* store = GetPreferenceStore()) store->WriteString(name.c_str(), value);
}

void TranslationEngineSuiteOwner::GetCurrentLanguagePair(std::string& pair) {
    pair = ReadStored(kCurrentLanguagePairValue, kDefaultLanguagePair);
}

void TranslationEngineSuiteOwner::SetCurrentLanguagePair(const std::string& pair) {
    std::string current;
    GetCurrentLanguagePair(current);
    // Besides saving work, this ends the round trip when GetCurrentEngineSpec passes in the pair
    // of the engine it has just found.
    if (pair == current) return;
    // Stored first because the steps below read the current pair back: StoreStylePreferences asks
    // for it to find the current style.
    WriteStored(kCurrentLanguagePairValue, pair);
    NoteEngineChanged(LocateTranslationEngine(pair));
    std::string style;
    GetCurrentOptionName(pair, style);
    // The style is unchanged, so nothing is written for it; the call is made because
    // SetCurrentOptionName also selects the style for the pair's engine.
    SetCurrentOptionName(pair, style);
}

void TranslationEngineSuiteOwner::GetCurrentOptionName(const std::string& pair,
                                                       std::string& style) {
    style = ReadStored(kCurrentOptionNamePrefix + pair, std::string());
}

void TranslationEngineSuiteOwner::SetCurrentOptionName(const std::string& pair,
                                                       const std::string& style) {
    std::string current;
    GetCurrentOptionName(pair, current);
    if (style != current) WriteStored(kCurrentOptionNamePrefix + pair, style);
    // Runs even when the name is unchanged, which SetCurrentLanguagePair relies on.
    SelectStyle(style, LocateTranslationEngine(pair));
}

ComPtr<IDispatch> TranslationEngineSuiteOwner::CreatePreferencesForEngine(
    const std::string& style, const TranslationEngineSpecRef& specification) {
    const ComPtr<ITranslationEngine3> engine =
        specification.GetRemoteTranslationEngine().As<ITranslationEngine3>();
    if (!engine) throw HResultError(E_NOINTERFACE);
    ComPtr<IDispatch> preferences;
    check_hr(engine->GetDefaultPreferences(preferences.put()));
    // The style is laid over the defaults. LoadStyle swallows failures, so an unknown style name
    // yields the plain defaults instead of an exception.
    LoadStyle(style, specification, preferences.get());
    return preferences;
}

void TranslationEngineSuiteOwner::StoreStylePreferences(
    const std::string& style, const TranslationEngineSpecRef& specification,
    IDispatch* preferences) {
    // Validation comes before the write, so an exception thrown by it leaves the stored style
    // untouched.
    ValidatePreferences(preferences);
    StoreStyle(style, specification, preferences);
    std::string pair, currentStyle;
    GetCurrentLanguagePair(pair);
    GetCurrentOptionName(pair, currentStyle);
    // A style of another engine, or one that is not current for the pair, is stored without
    // touching the running engine. ApplyStyle reads the style back from the registry, so the store
    // above must come first.
    if (specification.GetFullName() == GetCurrentEngineSpec().GetFullName() &&
        SameStyleName(style, currentStyle))
        ApplyStyle(specification, pair, style);
}

void TranslationEngineSuiteOwner::SelectStyle(const std::string& style,
                                              const TranslationEngineSpecRef& specification) {
    // Loading and storing again also creates a style that does not exist yet: its name then holds
    // the engine's defaults, once validated.
    const ComPtr<IDispatch> preferences = CreatePreferencesForEngine(style, specification);
    StoreStylePreferences(style, specification, preferences.get());
}

void TranslationEngineSuiteOwner::StoreStyle(const std::string& style,
                                             const TranslationEngineSpecRef& specification,
                                             IDispatch* preferences) {
    SavePersistStreamToRegistry(preferences, HKEY_CURRENT_USER, StyleKey(specification), style);
}

void TranslationEngineSuiteOwner::RenameStyle(const std::string& oldName,
                                              const std::string& newName,
                                              const TranslationEngineSpecRef& specification,
                                              IDispatch* preferences) {
    // The caller's preferences object is the carrier and is overwritten by the old style. If that
    // style cannot be loaded, the object's present content is stored under the new name.
    LoadStyle(oldName, specification, preferences);
    StoreStyle(newName, specification, preferences);
    // Value names ignore case: the old one is the new one then.
    if (!SameStyleName(oldName, newName)) DeleteStyle(oldName, specification);
}

void TranslationEngineSuiteOwner::DeleteStyle(const std::string& style,
                                              const TranslationEngineSpecRef& specification) {
    try {
        DeleteRegistryValueIfPresent(HKEY_CURRENT_USER, StyleKey(specification), style);
    } catch (...) {
        // A style that cannot be deleted stays; nothing depends on its absence.
    }
}

bool TranslationEngineSuiteOwner::StyleExists(const TranslationEngineSpecRef& specification,
                                              const std::string& style) {
    const std::vector<std::string> names = ListStyleNames(specification);
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& name) { return SameStyleName(name, style); });
}

void TranslationEngineSuiteOwner::LoadStyle(const std::string& style,
                                            const TranslationEngineSpecRef& specification,
                                            IDispatch* preferences) {
    try {
        LoadPersistStreamFromRegistry(preferences, HKEY_CURRENT_USER, StyleKey(specification),
                                      style);
    } catch (...) {
        // An unreadable style leaves the preferences as they are.
    }
}

ComPtr<IUnknown> TranslationEngineSuiteOwner::GetPreferencesEditor() {
    return GetPreferencesEditorForSpec(GetCurrentEngineSpec());
}

void TranslationEngineSuiteOwner::ApplyStyle(const TranslationEngineSpecRef& specification,
                                             const std::string&, const std::string& style) {
    const ComPtr<ITranslationPreferences2> current = GetPreferences();
    // Made from the stored style, not from the running preferences, so the comparison below shows
    // whether the running engine lags behind the registry.
    const ComPtr<IDispatch> candidate = CreatePreferencesForEngine(style, specification);
    if (!current) throw HResultError(E_NOINTERFACE);
    if (!PreferencesDiffer(current.get(), candidate.get())) return;
    check_hr(current->MergeInPreferences(candidate.get()));
    const ComPtr<ITranslationEngine3> engine = GetTranslationEngine();
    if (!engine) throw HResultError(E_NOINTERFACE);
    // The merge changes the preferences object; it is then put into the engine again so that the
    // engine takes up the new values.
    check_hr(engine->put_Preferences(current.get()));
}

void TranslationEngineSuiteOwner::ReapplyCurrentStyle() {
    const TranslationEngineSpecRef specification = GetCurrentEngineSpec();
    std::string pair, style;
    GetCurrentLanguagePair(pair);
    GetCurrentOptionName(pair, style);
    if (!StyleExists(specification, style)) {
        style.clear();
        // This may already reach ApplyStyle through SelectStyle, but only if the pair's engine is
        // the current one. The call below covers the other case too.
        SetCurrentOptionName(pair, style);
    }
    ApplyStyle(specification, pair, style);
}

bool TranslationEngineSuiteOwner::PreferencesDiffer(IDispatch* first, IDispatch* second) {
    const TranslationPreferencesRef a(first), b(second);
    const auto tagsOf = [](const TranslationPreferencesRef& preferences) {
        if (preferences.Preferences() == nullptr) throw HResultError(E_NOINTERFACE);
        Variant tags;
        check_hr(preferences.Preferences()->get_PreferenceTags(&tags));
        return ReadStringList(tags);
    };
    const std::vector<std::u16string> tagsA = tagsOf(a), tagsB = tagsOf(b);
    // After equal counts, only the first object's tags are looked up in both. With {A, B} against
    // {A, C}, the values of A and B are compared and C is not read.
    if (tagsA.size() != tagsB.size()) return true;
    return std::any_of(tagsA.begin(), tagsA.end(), [&](const std::u16string& tag) {
        return b.GetPreferenceOrEmpty(tag) != a.GetPreferenceOrEmpty(tag);
    });
}

ComPtr<ITranslationEngine3> TranslationEngineSuiteOwner::GetTranslationEngine() {
    EnsureEngineObjects();
    // Returns the running engine, or completes one that was handed in without preferences, since
    // EnsureEngineObjects stops as soon as an engine exists.
    return suite_.CreateEngineObjects();
}

ComPtr<ITranslationPreferences2> TranslationEngineSuiteOwner::GetPreferences() {
    EnsureEngineObjects();
    return suite_.GetPreferences();
}

ComPtr<IDispatch> TranslationEngineSuiteOwner::GetEngineSpecificationObject() {
    return GetCurrentEngineSpec().GetDispatch();
}

void TranslationEngineSuiteOwner::SetEngineSpec(const TranslationEngineSpecRef& specification) {
    // Choosing the engine already in use keeps its running objects. An empty specification skips
    // this test and makes AdoptSuiteObjects look up an engine, unless lookup is off.
    if (specification && specification.GetFullName() == GetCurrentEngineName()) return;
    AdoptSuiteObjects(TranslationEngineObjectSuite(specification));
}

void TranslationEngineSuiteOwner::SetEngineObjects(ITranslationEngine3* engine,
                                                   ITranslationPreferences2* preferences,
                                                   IDispatch* specification) {
    // Must be off before the engine is next started, or EnsureEngineObjects would load the stored
    // style over the caller's values. Nothing in this class turns it on again.
    if (preferences != nullptr) applyStoredStyle_ = false;
    suite_ = TranslationEngineObjectSuite(engine, preferences, specification);
    NoteEngineChanged(GetCurrentEngineSpec());
}

std::string TranslationEngineSuiteOwner::GetCurrentEngineFullName() {
    return ReadStored(kCurrentEngineFullName, std::string());
}

void TranslationEngineSuiteOwner::SetCurrentEngineFullName(const std::string& name) {
    WriteStored(kCurrentEngineFullName, name);
}

ComPtr<ITranslationEngine3> TranslationEngineSuiteOwner::CreateEngineObjects() {
    return suite_.CreateEngineObjects();
}

TranslationEngineSpecRef TranslationEngineSuiteOwner::GetCurrentEngineSpec() {
    if (!suite_.GetSpec().IsEmpty() || noLookup_) return suite_.GetSpec();
    std::string pair;
    GetCurrentLanguagePair(pair);
    // GetCurrentLanguagePair as defined here falls back to kDefaultLanguagePair, so the pair is
    // empty only when an override leaves it so.
    const bool notFound = pair.empty();
    const TranslationEngineSpecRef found =
        notFound ? FindEngineForLanguagePair(kDefaultLanguagePair) : LocateTranslationEngine(pair);
    try {
        // The specification goes in before the pair is set, because setting the pair can call this
        // method again; it then finds the specification and returns at once instead of looking up
        // a second time.
        suite_.SetSpec(found);
        SetCurrentLanguagePair(found.GetLanguagePair());
    } catch (...) {
        // Silence suppresses only the message; the exception is thrown either way.
        if (!silent_)
            ShowEngineError(notFound
                                ? EngineNotFoundText()
                                : LoopErrorTextIn(LoopErrorText::EngineNotStarted,
                                                  TextLanguageOf(UILanguageState::GetLanguage())));
        throw EngineFailureReported();
    }
    return suite_.GetSpec();
}

std::string TranslationEngineSuiteOwner::GetCurrentEngineName() {
    try {
        // A failed lookup becomes an empty name here, so callers can compare names without
        // handling exceptions.
        return GetCurrentEngineSpec().GetFullName();
    } catch (...) {
        return {};
    }
}

void TranslationEngineSuiteOwner::EnsureEngineObjects() {
    if (suite_.HasEngine()) return;
    // The lookup can start the engine itself, when a changed pair leads through
    // SetCurrentLanguagePair to ApplyStyle and back here. CreateEngineObjects below then returns
    // that engine and starts no second one.
    const TranslationEngineSpecRef specification = GetCurrentEngineSpec();
    SetCurrentEngineFullName(specification.GetFullName());
    CreateEngineObjects();
    const ComPtr<ITranslationPreferences2> preferences = suite_.GetPreferences();
    if (applyStoredStyle_) {
        std::string pair, style;
        GetCurrentLanguagePair(pair);
        GetCurrentOptionName(pair, style);
        LoadStyle(style, specification, preferences.get());
    }
    // Validated after the stored style is loaded, so that its values are checked as well.
    ValidatePreferences(preferences.get());
}

void TranslationEngineSuiteOwner::ReleaseEngineObjects() {
    // The specification stays in the suite, so the next use starts the same engine again without a
    // lookup.
    suite_.ReleaseObjects();
    changed_ = true;
}

void TranslationEngineSuiteOwner::AdoptSuiteObjects(const TranslationEngineObjectSuite& suite) {
    suite_ = suite;
    // For a suite without a specification this looks up an engine by the stored pair. The result
    // is empty here when lookup is off, and the stored pair and name are then left alone.
    const TranslationEngineSpecRef specification = GetCurrentEngineSpec();
    if (specification.IsEmpty()) return;
    SetCurrentLanguagePair(specification.GetLanguagePair());
    SetCurrentEngineFullName(specification.GetFullName());
}

void TranslationEngineSuiteOwner::ReadEngineInfo(IStream* stream, bool& preferencesFollowed) {
    bool loaded = false;
    ReadTranslationEngineInfo3(stream, suite_, loaded, [this](IDispatch* preferences) {
        ValidatePreferences(preferences);
    });
    if (loaded) applyStoredStyle_ = false;
    // Combined with the caller's value, so a true from an earlier record survives one without
    // preferences.
    preferencesFollowed = preferencesFollowed || loaded;
    // Takes the specification straight from the suite, so that reading a record does not set off a
    // lookup.
    NoteEngineChanged(suite_.GetSpec());
}

// Shows nothing at this level: without an override, a failure reaches the caller only as
// EngineFailureReported.
void TranslationEngineSuiteOwner::ShowEngineError(const std::string&) {}

ComPtr<IUnknown> GetPreferencesEditorForSpec(const TranslationEngineSpecRef& specification) {
    if (specification.IsEmpty()) return {};
    try {
        TranslationEngineObjectSuite suite(specification);
        // The engine must run first so that the editor receives real preferences. The suite is
        // local and gives up its references on return; the editor lives on through the returned
        // pointer.
        suite.CreateEngineObjects();
        return suite.GetPreferencesEditor();
    } catch (const TranslationPreferencesCreationError_NotSupported&) {
        throw;
    } catch (...) {
        throw TranslationPreferencesCreationError_NotSupported();
    }
}
