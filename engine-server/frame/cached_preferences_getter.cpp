/*
 * Reads a translation style for one engine operation. The constructor settles which preference
 * object is used, the caller's own or a local copy, and later reads go through that object. Get
 * asks it for a handle, turns the handle into the parsed form and keeps the form, so the methods
 * built on Get agree with each other even if the style changes meanwhile. The remaining values are
 * read by name from the preference object and do see such a change.
 */
#include "engine-server/frame/cached_preferences_getter.h"

#include "engine-server/frame/dictionary_kinds.h"
#include "engine-server/frame/engine_data_files.h"
#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/internal_object_identification.h"
#include "engine-server/frame/translation_preferences.h"
#include "framework/sgml_catalog_prefs.h"
#include "framework/translation_preferences_ref.h"
#include "platform/com/hresult_error.h"
#include "platform/win32/codepage.h"

namespace {

ComPtr<IDispatch> LocalPreferences(IUnknown* preferences) {
    ComPtr<IDispatch> given = ComPtr<IUnknown>(preferences).As<IDispatch>();
    if (!given) throw HResultError(E_NOINTERFACE);
    // The form is passed as a handle that means nothing in another process, so only a local object
    // can be used directly.
    if (IsObjectOfThisProcess(preferences)) return given;
    ComPtr<TranslationPreferences> copy = make_com<TranslationPreferences>();
    HRESULT hr = copy->MergeInPreferences(given.get());
    // Gives the caller one error for an object that is no preference object, whether the query
    // above or the merge finds out.
    if (hr == E_INVALIDARG) hr = E_NOINTERFACE;
    if (FAILED(hr)) throw HResultError(hr);
    return copy.As<IDispatch>();
}

}  // namespace

CachedTarnicPrefsGetter::CachedTarnicPrefsGetter(IUnknown* preferences, IUnknown* errorInterface,
                                                 bool allowNoSD)
    : preferences_(LocalPreferences(preferences)),
      errorInterface_(errorInterface),
      allowNoSD_(allowNoSD) {}

CachedTarnicPrefsRef CachedTarnicPrefsGetter::Get() const {
    // Later calls return here without asking the object again, which also means an error log entry
    // is not repeated after a success.
    if (form_) return form_;
    ComPtr<ICachedTarnicPrefs> cache = preferences_.As<ICachedTarnicPrefs>();
    if (!cache) throw HResultError(E_NOINTERFACE);
    // The handle misses its form only when the style changed since it was
    // handed out; the next request builds the form of the changed style.
    for (;;) {
        // Reset for each round; 0 is never a valid handle, so a handle left unset finds nothing.
        int handle = 0;
        HRESULT hr = cache->GetCachedTarnicPrefs(errorInterface_.get(), &handle, allowNoSD_);
        if (FAILED(hr)) throw HResultError(hr);
        if (CachedTarnicPrefsRef form = CachedTarnicPrefsHandles::Find(handle)) {
            // From here on the getter owns a share of the form, which outlives a change of the
            // style.
            form_ = form;
            return form;
        }
    }
}

TranslationSettings CachedTarnicPrefsGetter::GetTranslationSettings() const {
    return Get()->settings;
}

DictionaryNameIDMappingWithPrefsObj CachedTarnicPrefsGetter::GetDictionaries() const {
    // A copy, because the form is shared and immutable while the mapping takes its table by move.
    NameToIDTable ids = Get()->dictionaries.ids;
    // Named as the table names them: every system dictionary is the built-in one.
    std::vector<std::u16string> list =
        TranslationPreferencesRef(preferences_.get()).GetDictionaryList();
    // Names change in place and none is dropped, since a dictionary's position in this list is its
    // id for clients.
    for (std::u16string& name : list) name = NormalizeSystemDictionaryName(name);
    return DictionaryNameIDMappingWithPrefsObj(list, std::move(ids));
}

bool CachedTarnicPrefsGetter::IsHTML() const { return Get()->html; }

bool CachedTarnicPrefsGetter::IsSGML() const { return Get()->sgml; }

std::u16string CachedTarnicPrefsGetter::GetHTMLBaseURL() const {
    CachedTarnicPrefsRef form = Get();
    return form->html ? form->htmlBaseURL : std::u16string();
}

std::u16string CachedTarnicPrefsGetter::GetSGMLDTDURL() const {
    const std::u16string docType = Get()->sgmlPublicDocTypeID;
    if (docType.empty()) return {};
    std::string path;
    SGMLCatalogPrefFile catalog;
    // A document type the catalog does not know is no error; the caller gets an empty URL.
    if (!catalog.GetCatalogPathForDocType(docType, path)) return {};
    return MakeFileURL(AnsiToWide(path));
}

bool CachedTarnicPrefsGetter::HandleInputEMailPrefixes() const {
    CachedTarnicPrefsRef form = Get();
    if (form->html || form->sgml) return false;
    const std::u16string value = Preference(u"HandleInputEMailPrefixes");
    // The empty case is tested apart, so that a style which says nothing about prefixes has them
    // handled.
    return value.empty() || PreferenceFlag(value);
}

std::u16string CachedTarnicPrefsGetter::GetPreEditFilePath() const {
    return ConditionFilePath(u"UsePreEdit", u"PreEditFile_0");
}

std::u16string CachedTarnicPrefsGetter::GetPostEditFilePath() const {
    return ConditionFilePath(u"UsePostEdit", u"PostEditFile_0");
}

std::u16string CachedTarnicPrefsGetter::Preference(std::u16string_view name) const {
    return TranslationPreferencesRef(preferences_.get()).GetPreferenceOrEmpty(name);
}

std::u16string CachedTarnicPrefsGetter::ConditionFilePath(std::u16string_view useName,
                                                          std::u16string_view fileName) const {
    // The switch decides first: with it off, a file name left in the style is ignored.
    if (!PreferenceFlag(Preference(useName))) return {};
    return ResolveDictionaryPath(Preference(fileName), EngineDataFolders());
}
