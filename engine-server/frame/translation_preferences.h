// TranslationPreferences: the engine's translation style as a COM object, a
// set of named string preferences with a change count, kept in streams and
// ".zppej" compound files.
#pragma once

#include <mutex>

#include "engine-server/frame/cached_preferences.h"
#include "engine-server/frame/dictionary_display_names.h"
#include "engine-server/frame/dictionary_kinds.h"
#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/engine_module.h"
#include "engine-server/frame/internal_object_identification.h"
#include "engine-server/frame/translation_style_format.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/errorinfo.h"

// {91680971-0E12-4347-A301-A067E21EB5F4}
inline constexpr CLSID CLSID_TranslationPreferences{
    0x91680971, 0x0E12, 0x4347, {0xA3, 0x01, 0xA0, 0x67, 0xE2, 0x1E, 0xB5, 0xF4}};

inline constexpr const OLECHAR kTranslationStyleStreamName[] = u"CONTENTS";
inline constexpr ULONG kTranslationStyleSizeMax = 10240;

// What one engine's styles know of its dictionaries: their class, the suffixes of the kinds,
// the engine's folders, the names windows show, and the checks of a style and of one of its
// dictionaries.
struct TranslationStyleKinds {
    CLSID classID;
    const DictionarySuffixSet& suffixes;
    const EngineFolderNames& folders;
    SystemDictionaryNames systemNames;
    // Learning dictionaries end in "_", which their shown names leave out.
    bool userNamesDropTrailingUnderscore;
    HRESULT (*validate)(ITranslationPreferences2* style, IDispatch* errorInterface);
    HRESULT (*validateDictionary)(std::u16string_view name, IDispatch* errorInterface);
    // Whether the style keeps the parsed form the engine translates from (ICachedTarnicPrefs,
    // IInternalObjectIdentification); without it the style offers neither.
    bool keepsParsedForm;
};

// The English-to-Japanese engine's.
const TranslationStyleKinds& EJTranslationStyleKinds();

class TranslationPreferences final
    : public DispatchObject<TranslationPreferences, ITranslationPreferences2, ISupportErrorInfo,
                            IPersistStorage, IPersistStream, IInternalObjectIdentification,
                            ICachedTarnicPrefs, IDictionaryNameInfo> {
  public:
    // A style of the engine of these kinds (the English-to-Japanese engine's unless told).
    explicit TranslationPreferences(const TranslationStyleKinds& kinds = EJTranslationStyleKinds());

    // The parsed form's two interfaces are offered only by a style that keeps one.
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;

    // IDispatch answers by name and DISPID (TranslationPreferencesDispId).
    static const DispatchTable<TranslationPreferences>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<TranslationPreferences, ITranslationPreferences2>();
    }

    // ITranslationPreferences2
    HRESULT get_Preference(BSTR prefName, BSTR* prefValue) override;
    HRESULT put_Preference(BSTR prefName, BSTR newValue) override;
    HRESULT ClearPreference(BSTR prefName) override;
    HRESULT ClearAllPreferences() override;
    HRESULT get_PreferenceTags(VARIANT* prefsTagNames) override;
    HRESULT get_ChangeCount(UINT* ChangeCount) override;
    HRESULT IncrementChangeCount() override;
    HRESULT Clone(IDispatch** copiedPreferenceObject) override;
    HRESULT MergeInPreferences(IDispatch* copyFromPreferenceObject) override;
    HRESULT Validate(IDispatch* ErrorInterface) override;
    HRESULT ValidateDictionary(BSTR dictionaryName, IDispatch* ErrorInterface) override;
    HRESULT get_DictionarySuffixes(VARIANT* DictionarySuffixes) override;
    HRESULT IsSystemDictionaryName(BSTR dictNameOrSuffix, LONG* valid) override;
    HRESULT IsTechnicalDictionaryName(BSTR dictNameOrSuffix, LONG* valid) override;
    HRESULT IsUserDictionaryName(BSTR dictNameOrSuffix, LONG* valid) override;
    HRESULT IsTMADictionaryName(BSTR dictNameOrSuffix, LONG* valid) override;
    HRESULT IsSEFDictionaryName(BSTR dictNameOrSuffix, LONG* valid) override;
    HRESULT IsPreEditDictionaryName(BSTR dictNameOrSuffix, LONG* valid) override;
    HRESULT IsPostEditDictionaryName(BSTR dictNameOrSuffix, LONG* valid) override;

    // ISupportErrorInfo
    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

    // IPersistStorage and IPersistStream
    HRESULT GetClassID(CLSID* pClassID) override;
    HRESULT IsDirty() override;
    HRESULT InitNew(IStorage* pStg) override;
    HRESULT Load(IStorage* pStg) override;
    HRESULT Save(IStorage* pStgSave, BOOL fSameAsLoad) override;
    HRESULT SaveCompleted(IStorage* pStgNew) override;
    HRESULT HandsOffStorage() override;
    HRESULT Load(IStream* pstm) override;
    HRESULT Save(IStream* pstm, BOOL fClearDirty) override;
    HRESULT GetSizeMax(ULARGE_INTEGER* pcbSize) override;

    // IInternalObjectIdentification
    HRESULT GetInternalObjectID(int* pid, int* thisPtr) override;

    // ICachedTarnicPrefs: builds with the engine's own folders and built-in
    // list. A failed build is reported to ErrorInterface and answered with
    // ReportedFailure.
    HRESULT GetCachedTarnicPrefs(IUnknown* ErrorInterface, int* pTarnicPrefs,
                                 LONG allowNoSD) override;

    // IDictionaryNameInfo
    HRESULT GetPrettySystemDictName(BSTR bstrFile, BSTR bstrUILang, BSTR* bstrPrettyName) override;
    HRESULT GetPrettyUserDictName(BSTR bstrFile, BSTR bstrUILang, BSTR* bstrPrettyName) override;
    HRESULT GetPrettyUserTMAName(BSTR bstrFile, BSTR bstrUILang, BSTR* bstrPrettyName) override;
    HRESULT GetPrettyTechDictName(BSTR bstrFile, BSTR bstrUILang, BSTR* bstrPrettyName) override;
    HRESULT GetPrettySEFDictName(BSTR bstrFile, BSTR bstrUILang, BSTR* bstrPrettyName) override;
    HRESULT GetPrettyPreDictName(BSTR bstrFile, BSTR bstrUILang, BSTR* bstrPrettyName) override;
    HRESULT GetPrettyPostDictName(BSTR bstrFile, BSTR bstrUILang, BSTR* bstrPrettyName) override;

    // The style as it stands now.
    PreferenceMap Snapshot();
    // The parsed form of the style, built on the first request after each
    // change (the request's allowNoSD and error interface are those of the
    // build). The form stays valid for as long as the caller holds it, even
    // when the style changes meanwhile. The style's problems are thrown.
    CachedTarnicPrefsRef CachedForm(const DictionarySetSources& sources);

  private:
    struct CachedEntry {
        CachedTarnicPrefsRef form;
        int handle = 0;
    };
    CachedEntry Cache(const DictionarySetSources& sources);
    // The form kept for the style as it stands; a null form when it must be built.
    CachedEntry KeptEntry();
    // Counts a change and hands back the discarded form, for the caller to
    // release once it has left lock_ (closing dictionaries under it would
    // tie the value store to the locks of the dictionary files).
    [[nodiscard]] CachedTarnicPrefsRef CountChange();
    HRESULT TestSuffix(BSTR name, std::u16string_view suffix, LONG* valid);

    ModuleLockHolder moduleLock_{EngineModuleLock()};
    const TranslationStyleKinds& kinds_;
    std::recursive_mutex lock_;  // guards the fields below it
    PreferenceMap preferences_;
    bool dirty_ = false;
    UINT changeCount_ = 0;  // wraps
    int objectId_;
    CachedTarnicPrefsRef cached_;  // dropped on every change
    int cachedHandle_ = 0;
    UINT cachedChangeCount_ = 0;
    std::mutex cacheLock_;  // held while the parsed form is built
};
