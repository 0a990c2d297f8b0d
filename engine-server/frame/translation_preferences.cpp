/*
 * Holds an engine's translation style as a map of named strings, serves it over COM, reads and
 * writes it in streams, and turns it into the parsed form the engine translates from. An edit that
 * alters the map goes through CountChange, which raises the change count and drops the kept parsed
 * form. GetCachedTarnicPrefs and CachedForm then get a new one through Cache, which compares
 * counts to tell a current form from a stale one. lock_ guards the map and the cache fields, while
 * cacheLock_ serialises builds and is taken before lock_. What differs between engines comes from
 * the TranslationStyleKinds given to the constructor.
 */
#include "engine-server/frame/translation_preferences.h"

#include <unistd.h>

#include <atomic>
#include <new>
#include <utility>
#include <vector>

#include "engine-server/frame/dictionary_display_names.h"
#include "engine-server/frame/dictionary_kinds.h"
#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/engine_exceptions.h"
#include "engine-server/frame/preference_validation.h"
#include "engine-server/frame/standard_dictionary_lists.h"
#include "engine-server/frame/translation_error_helper.h"
#include "platform/com/safearray.h"

namespace {

// A display name through an out parameter; no failure leaves as an exception.
template <class MakeName>
HRESULT ReturnName(BSTR* out, MakeName makeName) {
    if (!out) return E_POINTER;
    *out = nullptr;
    try {
        std::u16string name = makeName();
        *out = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
        // An empty name still allocates a BSTR of length zero, so a null here means that the
        // allocation failed.
        return *out ? S_OK : E_OUTOFMEMORY;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

std::u16string Text(BSTR text) { return std::u16string(bstr_view(text)); }

// A VT_ARRAY | VT_BSTR variant holding copies of the texts.
template <class Range>
HRESULT MakeBstrArray(const Range& texts, VARIANT* out) {
    if (!out) return E_POINTER;
    // VariantInit only marks the variant VT_EMPTY and frees nothing, so the caller must not pass
    // one that still owns a value. On every later failure the caller gets it back empty.
    VariantInit(out);
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(std::size(texts)));
    if (!array) return E_OUTOFMEMORY;
    BSTR* data = nullptr;
    HRESULT hr = SafeArrayAccessData(array, reinterpret_cast<void**>(&data));
    if (FAILED(hr)) {
        SafeArrayDestroy(array);
        return hr;
    }
    std::size_t i = 0;
    for (const auto& text : texts) {
        std::u16string_view view(text);
        data[i] = SysAllocStringLen(view.data(), static_cast<UINT>(view.size()));
        // The loop runs on after a failed allocation; the null slot is harmless, because the whole
        // array is destroyed below and SafeArrayDestroy frees the strings already stored.
        if (!data[i]) hr = E_OUTOFMEMORY;
        ++i;
    }
    // The access lock has to go first on both paths: SafeArrayDestroy refuses an array that is
    // still locked.
    SafeArrayUnaccessData(array);
    if (FAILED(hr)) {
        SafeArrayDestroy(array);
        return hr;
    }
    out->vt = VT_ARRAY | VT_BSTR;
    out->parray = array;
    return S_OK;
}

// The names of a VT_ARRAY | VT_BSTR variant.
HRESULT ReadBstrArray(const VARIANT& value, std::vector<std::u16string>& texts) {
    if (value.vt != (VT_ARRAY | VT_BSTR) || !value.parray || SafeArrayGetDim(value.parray) != 1)
        return E_INVALIDARG;
    // These bounds describe an empty array. A real empty array also reports an upper bound one
    // below its lower bound, so the loop below runs zero times.
    LONG lower = 0, upper = -1;
    HRESULT hr = SafeArrayGetLBound(value.parray, 1, &lower);
    if (SUCCEEDED(hr)) hr = SafeArrayGetUBound(value.parray, 1, &upper);
    if (FAILED(hr)) return hr;
    BSTR* data = nullptr;
    hr = SafeArrayAccessData(value.parray, reinterpret_cast<void**>(&data));
    if (FAILED(hr)) return hr;
    // data points at the first element whatever the lower bound is, so the index counts from 0.
    // Bounds 1 to 3 give i = 0, 1, 2, which is three names. Names are appended to whatever texts
    // already holds.
    for (LONG i = 0; i <= upper - lower; ++i) texts.emplace_back(bstr_view(data[i]));
    SafeArrayUnaccessData(value.parray);
    return S_OK;
}

}  // namespace

// Built on the first call and kept for the rest of the process, which matters because styles hold
// a reference to it, not a copy. The captureless lambdas convert to the plain function pointers
// the struct stores.
const TranslationStyleKinds& EJTranslationStyleKinds() {
    static const TranslationStyleKinds kinds{
        CLSID_TranslationPreferences,
        EJDictionarySuffixes(),
        kEJEngineFolderNames,
        kEJSystemDictionaryNames,
        false,
        [](ITranslationPreferences2* style, IDispatch* errorInterface) {
            return ValidateTranslationStyle(style, errorInterface);
        },
        [](std::u16string_view name, IDispatch* errorInterface) {
            return ValidateDictionaryFile(name, errorInterface);
        },
        true};
    return kinds;
}

// kinds is kept by reference and must outlive the object.
TranslationPreferences::TranslationPreferences(const TranslationStyleKinds& kinds)
    : kinds_(kinds), objectId_(NewInternalObjectID()) {}

HRESULT TranslationPreferences::QueryInterface(REFIID riid, void** ppvObject) {
    // The class implements both interfaces whatever its kinds say, so they have to be turned away
    // here, before the base class would find them. The null check is repeated because this branch
    // never reaches the base.
    if (!kinds_.keepsParsedForm && (IsEqualIID(riid, IID_ICachedTarnicPrefs) ||
                                    IsEqualIID(riid, IID_IInternalObjectIdentification))) {
        if (!ppvObject) return E_POINTER;
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    return DispatchObject::QueryInterface(riid, ppvObject);
}

HRESULT TranslationPreferences::get_Preference(BSTR prefName, BSTR* prefValue) {
    std::lock_guard guard(lock_);
    if (!prefValue) return E_POINTER;
    *prefValue = nullptr;
    auto it = preferences_.find(Text(prefName));
    // An unknown name is an error, which lets a caller tell it from a preference that is set to an
    // empty string.
    if (it == preferences_.end()) return E_INVALIDARG;
    *prefValue = SysAllocStringLen(it->second.data(), static_cast<UINT>(it->second.size()));
    return *prefValue ? S_OK : E_OUTOFMEMORY;
}

HRESULT TranslationPreferences::put_Preference(BSTR prefName, BSTR newValue) {
    // Declared before the guard so that it is destroyed after it: the old parsed form is released
    // once lock_ is free. The other methods that call CountChange rely on the same order.
    CachedTarnicPrefsRef discarded;
    std::lock_guard guard(lock_);
    try {
        std::u16string value = Text(newValue);
        // value is passed as an lvalue, so the map takes a copy and value is still intact for the
        // comparison below.
        auto [it, inserted] = preferences_.try_emplace(Text(prefName), value);
        if (!inserted) {
            // Writing the value already held is not a change: the count, the dirty flag and the
            // kept parsed form all stay. Putting "1" over "1" at count 5 leaves 5; putting "0"
            // gives 6.
            if (it->second == value) return S_OK;
            it->second = std::move(value);
        }
        discarded = CountChange();
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT TranslationPreferences::ClearPreference(BSTR prefName) {
    CachedTarnicPrefsRef discarded;
    std::lock_guard guard(lock_);
    auto it = preferences_.find(Text(prefName));
    if (it == preferences_.end()) return E_INVALIDARG;
    preferences_.erase(it);
    discarded = CountChange();
    return S_OK;
}

HRESULT TranslationPreferences::ClearAllPreferences() {
    CachedTarnicPrefsRef discarded;
    std::lock_guard guard(lock_);
    // Clearing an empty style counts nothing, and clearing a filled one counts once however many
    // preferences it held.
    if (preferences_.empty()) return S_OK;
    preferences_.clear();
    discarded = CountChange();
    return S_OK;
}

HRESULT TranslationPreferences::get_PreferenceTags(VARIANT* prefsTagNames) {
    std::lock_guard guard(lock_);
    try {
        // The views point at the map's own keys, so lock_ must be held until MakeBstrArray has
        // copied them.
        std::vector<std::u16string_view> names;
        names.reserve(preferences_.size());
        for (const auto& pair : preferences_) names.push_back(pair.first);
        return MakeBstrArray(names, prefsTagNames);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT TranslationPreferences::get_ChangeCount(UINT* ChangeCount) {
    std::lock_guard guard(lock_);
    if (!ChangeCount) return E_POINTER;
    *ChangeCount = changeCount_;
    return S_OK;
}

// Makes the next request build the parsed form again although no preference differs, and marks the
// style dirty as well.
HRESULT TranslationPreferences::IncrementChangeCount() {
    CachedTarnicPrefsRef discarded;
    std::lock_guard guard(lock_);
    discarded = CountChange();
    return S_OK;
}

// The caller must hold lock_. The count is unsigned, so it wraps to 0 without harm: it is compared
// only for equality.
CachedTarnicPrefsRef TranslationPreferences::CountChange() {
    dirty_ = true;
    ++changeCount_;
    cachedHandle_ = 0;
    return std::move(cached_);
}

HRESULT TranslationPreferences::Clone(IDispatch** copiedPreferenceObject) {
    if (!copiedPreferenceObject) return E_INVALIDARG;
    *copiedPreferenceObject = nullptr;
    try {
        ComPtr<TranslationPreferences> copy = make_com<TranslationPreferences>(kinds_);
        // Iterates over a copy taken under the lock, so edits to this style during the loop can't
        // disturb it. The clone shares the kinds but starts its own change count, which ends at
        // the number of preferences copied.
        for (const auto& [name, value] : Snapshot()) {
            BStr nameText(name), valueText(value);
            HRESULT hr = copy->put_Preference(nameText.get(), valueText.get());
            if (FAILED(hr)) return hr;
        }
        *copiedPreferenceObject = static_cast<ITranslationPreferences2*>(copy.detach());
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

// Adds the source's preferences to this style and overwrites those of the same name; others stay.
// Merging {b=3, c=4} into {a=1, b=2} gives {a=1, b=3, c=4} and counts two changes.
HRESULT TranslationPreferences::MergeInPreferences(IDispatch* copyFromPreferenceObject) {
    ComPtr<ITranslationPreferences2> source =
        ComPtr<IDispatch>(copyFromPreferenceObject).As<ITranslationPreferences2>();
    if (!source) return E_INVALIDARG;
    try {
        Variant tags;
        HRESULT hr = source->get_PreferenceTags(&tags);
        if (FAILED(hr)) return hr;
        std::vector<std::u16string> names;
        hr = ReadBstrArray(tags, names);
        if (FAILED(hr)) return hr;
        for (const std::u16string& name : names) {
            BStr nameText(name), value;
            // Each name is fetched by a separate call, with no lock held across the loop. A
            // failure ends the merge, and the preferences already put stay in place.
            hr = source->get_Preference(nameText.get(), value.put());
            if (SUCCEEDED(hr)) hr = put_Preference(nameText.get(), value.get());
            if (FAILED(hr)) return hr;
        }
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT TranslationPreferences::Validate(IDispatch* ErrorInterface) {
    return kinds_.validate(this, ErrorInterface);
}

HRESULT TranslationPreferences::ValidateDictionary(BSTR dictionaryName, IDispatch* ErrorInterface) {
    return kinds_.validateDictionary(bstr_view(dictionaryName), ErrorInterface);
}

HRESULT TranslationPreferences::get_DictionarySuffixes(VARIANT* DictionarySuffixes) {
    return MakeBstrArray(kinds_.suffixes.announced, DictionarySuffixes);
}

// Shared by the seven name tests below, which differ only in the suffix they take from kinds_. The
// answer is 1 or 0, not a VARIANT_BOOL.
HRESULT TranslationPreferences::TestSuffix(BSTR name, std::u16string_view suffix, LONG* valid) {
    if (!valid) return E_POINTER;
    *valid = HasDictionarySuffix(bstr_view(name), suffix) ? 1 : 0;
    return S_OK;
}

HRESULT TranslationPreferences::IsSystemDictionaryName(BSTR name, LONG* valid) {
    return TestSuffix(name, kinds_.suffixes.system, valid);
}
HRESULT TranslationPreferences::IsTechnicalDictionaryName(BSTR name, LONG* valid) {
    return TestSuffix(name, kinds_.suffixes.technical, valid);
}
HRESULT TranslationPreferences::IsUserDictionaryName(BSTR name, LONG* valid) {
    return TestSuffix(name, kinds_.suffixes.user, valid);
}
HRESULT TranslationPreferences::IsTMADictionaryName(BSTR name, LONG* valid) {
    return TestSuffix(name, kinds_.suffixes.tma, valid);
}
HRESULT TranslationPreferences::IsSEFDictionaryName(BSTR name, LONG* valid) {
    return TestSuffix(name, kinds_.suffixes.sef, valid);
}
HRESULT TranslationPreferences::IsPreEditDictionaryName(BSTR name, LONG* valid) {
    return TestSuffix(name, kinds_.suffixes.preEdit, valid);
}
HRESULT TranslationPreferences::IsPostEditDictionaryName(BSTR name, LONG* valid) {
    return TestSuffix(name, kinds_.suffixes.postEdit, valid);
}

HRESULT TranslationPreferences::InterfaceSupportsErrorInfo(REFIID riid) {
    // S_FALSE is a success code too, so callers must compare with S_OK instead of using SUCCEEDED.
    // The same goes for IsDirty.
    return IsEqualIID(riid, IID_ITranslationPreferences2) ? S_OK : S_FALSE;
}

HRESULT TranslationPreferences::GetClassID(CLSID* pClassID) {
    if (!pClassID) return E_POINTER;
    *pClassID = kinds_.classID;
    return S_OK;
}

HRESULT TranslationPreferences::IsDirty() {
    std::lock_guard guard(lock_);
    return dirty_ ? S_OK : S_FALSE;
}

HRESULT TranslationPreferences::InitNew(IStorage* pStg) {
    if (!pStg) return STG_E_INVALIDPOINTER;
    ComPtr<IStream> stream;
    // STGM_CREATE replaces a stream of this name if the storage already has one, and the new
    // stream starts empty. Load opens the same name.
    HRESULT hr =
        pStg->CreateStream(kTranslationStyleStreamName,
                           STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, stream.put());
    if (FAILED(hr)) return hr;
    dirty_ = false;
    return S_OK;
}

HRESULT TranslationPreferences::Load(IStorage* pStg) {
    if (!pStg) return STG_E_INVALIDPOINTER;
    ComPtr<IStream> stream;
    HRESULT hr = pStg->OpenStream(kTranslationStyleStreamName, nullptr,
                                  STGM_SHARE_EXCLUSIVE | STGM_READ, 0, stream.put());
    if (FAILED(hr)) return hr;
    return Load(stream.get());
}

HRESULT TranslationPreferences::Save(IStorage* pStgSave, BOOL /*fSameAsLoad*/) {
    if (!pStgSave) return STG_E_INVALIDPOINTER;
    ComPtr<IStream> stream;
    HRESULT hr = pStgSave->CreateStream(kTranslationStyleStreamName,
                                        STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0,
                                        stream.put());
    if (FAILED(hr)) return hr;
    return Save(stream.get(), TRUE);
}

// Nothing to do here or in HandsOffStorage: the storage and its stream are used only within a
// call, and no pointer to them is kept.
HRESULT TranslationPreferences::SaveCompleted(IStorage*) { return S_OK; }

HRESULT TranslationPreferences::HandsOffStorage() { return S_OK; }

HRESULT TranslationPreferences::Load(IStream* pstm) {
    // The style is replaced only when the whole stream could be read.
    CachedTarnicPrefsRef discarded;
    std::lock_guard guard(lock_);
    HRESULT hr = ReadTranslationStyle(pstm, preferences_);
    if (FAILED(hr)) return hr;
    // The form built from the previous preferences no longer fits, so a successful load counts as
    // a change like any edit.
    discarded = CountChange();
    return S_OK;
}

HRESULT TranslationPreferences::Save(IStream* pstm, BOOL fClearDirty) {
    std::lock_guard guard(lock_);
    HRESULT hr = WriteTranslationStyle(pstm, preferences_);
    // A failed write leaves dirty_ as it was, so the style still counts as unsaved.
    if (FAILED(hr)) return hr;
    if (fClearDirty) dirty_ = false;
    return S_OK;
}

HRESULT TranslationPreferences::GetSizeMax(ULARGE_INTEGER* pcbSize) {
    if (!pcbSize) return STG_E_INVALIDPOINTER;
    pcbSize->QuadPart = kTranslationStyleSizeMax;
    return S_OK;
}

HRESULT TranslationPreferences::GetInternalObjectID(int* pid, int* thisPtr) {
    // Both pointers are checked before either is written, so a failure leaves no half-filled pair.
    if (!pid || !thisPtr) return E_POINTER;
    *pid = static_cast<int>(getpid());
    *thisPtr = objectId_;
    return S_OK;
}

HRESULT TranslationPreferences::GetPrettySystemDictName(BSTR bstrFile, BSTR bstrUILang,
                                                        BSTR* bstrPrettyName) {
    return ReturnName(bstrPrettyName, [&] {
        return PrettySystemDictionaryName(bstr_view(bstrFile), bstr_view(bstrUILang),
                                          kinds_.systemNames);
    });
}

// The language argument is unnamed because user names don't depend on it; only the system and
// technical names are looked up by language.
HRESULT TranslationPreferences::GetPrettyUserDictName(BSTR bstrFile, BSTR, BSTR* bstrPrettyName) {
    return ReturnName(bstrPrettyName, [&] {
        return PrettyUserDictionaryName(bstr_view(bstrFile),
                                        kinds_.userNamesDropTrailingUnderscore);
    });
}

HRESULT TranslationPreferences::GetPrettyUserTMAName(BSTR bstrFile, BSTR, BSTR* bstrPrettyName) {
    return ReturnName(bstrPrettyName, [&] { return DictionaryBaseName(bstr_view(bstrFile)); });
}

HRESULT TranslationPreferences::GetPrettyTechDictName(BSTR bstrFile, BSTR bstrUILang,
                                                      BSTR* bstrPrettyName) {
    return ReturnName(bstrPrettyName, [&] {
        return PrettyTechnicalDictionaryName(bstr_view(bstrFile), bstr_view(bstrUILang),
                                             GetStandardDictionaryLists(kinds_.folders));
    });
}

HRESULT TranslationPreferences::GetPrettySEFDictName(BSTR bstrFile, BSTR, BSTR* bstrPrettyName) {
    return ReturnName(bstrPrettyName, [&] { return DictionaryBaseName(bstr_view(bstrFile)); });
}

HRESULT TranslationPreferences::GetPrettyPreDictName(BSTR bstrFile, BSTR, BSTR* bstrPrettyName) {
    return ReturnName(bstrPrettyName, [&] { return DictionaryBaseName(bstr_view(bstrFile)); });
}

HRESULT TranslationPreferences::GetPrettyPostDictName(BSTR bstrFile, BSTR, BSTR* bstrPrettyName) {
    return ReturnName(bstrPrettyName, [&] { return DictionaryBaseName(bstr_view(bstrFile)); });
}

PreferenceMap TranslationPreferences::Snapshot() {
    std::lock_guard guard(lock_);
    return preferences_;
}

CachedTarnicPrefsRef TranslationPreferences::CachedForm(const DictionarySetSources& sources) {
    return Cache(sources).form;
}

TranslationPreferences::CachedEntry TranslationPreferences::Cache(
    const DictionarySetSources& sources) {
    // One build at a time; the form is kept while the style's change count
    // is the one it was built from.
    std::lock_guard build(cacheLock_);
    // The build works on a copy, so lock_ is free during it and preferences can still be read and
    // changed.
    PreferenceMap preferences;
    UINT changeCount = 0;
    {
        std::lock_guard guard(lock_);
        // Checked again under cacheLock_: a caller that waited for another thread's build finds
        // that result here and doesn't build a second time.
        if (cached_ && cachedChangeCount_ == changeCount_) return {cached_, cachedHandle_};
        preferences = preferences_;
        changeCount = changeCount_;
    }
    // If the build throws, the cache fields have not been touched yet.
    CachedEntry entry{BuildCachedTarnicPrefs(preferences, sources), 0};
    entry.handle = CachedTarnicPrefsHandles::Add(entry.form);
    // A form of a style that changed during the build is kept too, so that
    // its handle finds it; the next request sees the change and builds again.
    CachedTarnicPrefsRef replaced;
    std::lock_guard guard(lock_);
    replaced = std::exchange(cached_, entry.form);
    cachedHandle_ = entry.handle;
    // Stores the count the copy was taken at, not the current one. If the style went from 7 to 8
    // during the build, 7 is stored and the next request sees the mismatch.
    cachedChangeCount_ = changeCount;
    return entry;
}

// Takes lock_ but not cacheLock_, so a request that can use the kept form doesn't wait for a
// build.
TranslationPreferences::CachedEntry TranslationPreferences::KeptEntry() {
    std::lock_guard guard(lock_);
    if (cached_ && cachedChangeCount_ == changeCount_) return {cached_, cachedHandle_};
    return {};
}

HRESULT TranslationPreferences::GetCachedTarnicPrefs(IUnknown* ErrorInterface, int* pTarnicPrefs,
                                                     LONG allowNoSD) {
    if (!pTarnicPrefs) return E_POINTER;
    try {
        // What a build would read is gathered only for a build.
        if (const CachedEntry kept = KeptEntry(); kept.form) {
            *pTarnicPrefs = kept.handle;
            return S_OK;
        }
        const EngineDataFolders folders(kinds_.folders);
        const DictionarySetSources sources{
            folders, GetStandardDictionaryLists(kinds_.folders).builtInDictionaries, ErrorInterface,
            allowNoSD != 0};
        *pTarnicPrefs = Cache(sources).handle;
        return S_OK;
    } catch (...) {
        ITranslationErrorHelper helper(ErrorInterface);
        // Called inside the handler, while the caught exception is still the current one.
        // *pTarnicPrefs is not written on this path.
        ReportEngineFailure(helper);
        return ReportedFailure;
    }
}
