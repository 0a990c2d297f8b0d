// The interfaces of the English-to-Japanese dictionary browsing service: the
// manager's interface and its ten parts, the schema, the entry objects, the
// validation details and the client's lookup callback and change watcher,
// each in the slot order of the server's type library.
#pragma once

#include "framework/translation_engine_interfaces.h"

inline constexpr IID IID_IDictionaryBrowsing = EngineFamilyIID(0x32);
inline constexpr IID IID_IDictionaryBrowsing_DictionaryInfo = EngineFamilyIID(0x33);
inline constexpr IID IID_IDictionaryBrowsing_DictionaryWatcher = EngineFamilyIID(0x34);
inline constexpr IID IID_IDictionaryBrowsing_EJUDEditorHelper = EngineFamilyIID(0x35);
inline constexpr IID IID_IDictionaryBrowsing_EntryDetailsView = EngineFamilyIID(0x36);
inline constexpr IID IID_IDictionaryBrowsing_ExportImport = EngineFamilyIID(0x37);
inline constexpr IID IID_IDictionaryBrowsing_InflectionHelper = EngineFamilyIID(0x38);
inline constexpr IID IID_IDictionaryBrowsing_Learning = EngineFamilyIID(0x3A);
inline constexpr IID IID_IDictionaryBrowsing_Lookup = EngineFamilyIID(0x3B);
inline constexpr IID IID_IDictionaryBrowsing_UDEditing = EngineFamilyIID(0x3C);
inline constexpr IID IID_IDictionaryBrowsing_ExportEntry{
    0x3D56A289, 0x3F75, 0x4CB0, {0x8F, 0x1F, 0xBA, 0x74, 0x1F, 0xD9, 0x47, 0x86}};
inline constexpr IID IID_IDictionaryBrowsingLookupResultCallback = EngineFamilyIID(0x42);
inline constexpr IID IID_IDictionaryBrowsingSchema = EngineFamilyIID(0x43);
inline constexpr IID IID_IDictionaryChangeWatcher = EngineFamilyIID(0x44);
inline constexpr IID IID_IDictionaryLookupResultEntry = EngineFamilyIID(0x45);
inline constexpr IID IID_IDictionaryLookupResultEntry_LearningData = EngineFamilyIID(0x46);
inline constexpr IID IID_IDictionaryLookupResultEntry_UDEntry = EngineFamilyIID(0x47);
inline constexpr IID IID_IDictionaryLookupResultEntry_UDEntry_EJ = EngineFamilyIID(0x48);

// Declares a dual interface's identity.
#define ZT_BROWSING_DUAL(name)        \
    using base_interface = IDispatch; \
    static constexpr const IID& iid = IID_##name;

struct IDictionaryBrowsing : IDispatch {
    ZT_BROWSING_DUAL(IDictionaryBrowsing)
    virtual HRESULT get_TranslationPreferencesObject(IDispatch** transPrefs) = 0;
    virtual HRESULT get_DictionaryBrowsingSchema(IDispatch** schema) = 0;

  protected:
    ~IDictionaryBrowsing() = default;
};

// Each part extends IDictionaryBrowsing.
#define ZT_BROWSING_PART(name)                  \
    using base_interface = IDictionaryBrowsing; \
    static constexpr const IID& iid = IID_##name;

struct IDictionaryBrowsing_Lookup : IDictionaryBrowsing {
    ZT_BROWSING_PART(IDictionaryBrowsing_Lookup)
    virtual HRESULT get_SupportedLookupOns(VARIANT* values) = 0;
    virtual HRESULT get_SupportedLookupModes(VARIANT* values) = 0;
    virtual HRESULT get_SupportedLookupPOSes(VARIANT* values) = 0;
    virtual HRESULT Lookup(BSTR text, BSTR lookupOn, BSTR lookupMode, BSTR lookupPOS,
                           IDispatch* lookupResultCallback) = 0;

  protected:
    ~IDictionaryBrowsing_Lookup() = default;
};

struct IDictionaryBrowsing_EntryDetailsView : IDictionaryBrowsing {
    ZT_BROWSING_PART(IDictionaryBrowsing_EntryDetailsView)
    virtual HRESULT get_EditorProgID(BSTR* progID) = 0;

  protected:
    ~IDictionaryBrowsing_EntryDetailsView() = default;
};

struct IDictionaryBrowsing_DictionaryInfo : IDictionaryBrowsing {
    ZT_BROWSING_PART(IDictionaryBrowsing_DictionaryInfo)
    virtual HRESULT get_NumberOfEntries(BSTR dictionaryName, ULONG* count) = 0;
    virtual HRESULT get_FileSize(BSTR dictionaryName, ULONG* size) = 0;
    virtual HRESULT get_Modifiable(BSTR dictionaryName, LONG* modifiable) = 0;

  protected:
    ~IDictionaryBrowsing_DictionaryInfo() = default;
};

struct IDictionaryBrowsing_UDEditing : IDictionaryBrowsing {
    ZT_BROWSING_PART(IDictionaryBrowsing_UDEditing)
    virtual HRESULT CreateNewUserDictionary(BSTR fileName) = 0;
    virtual HRESULT NewEntry(IDispatch** udEntry) = 0;
    virtual HRESULT ValidateEntry(IDispatch* udEntry, IDispatch* udEntryErrorInterface) = 0;
    virtual HRESULT UpdateEntry(BSTR udName, IDispatch* origUDEntry, IDispatch* newUDEntry,
                                IDispatch* udEntryErrorInterface) = 0;

  protected:
    ~IDictionaryBrowsing_UDEditing() = default;
};

struct IDictionaryBrowsing_ExportImport : IDictionaryBrowsing {
    ZT_BROWSING_PART(IDictionaryBrowsing_ExportImport)
    virtual HRESULT Export(VARIANT arrayOfEntries, IDispatch* progressInterface,
                           BSTR* exportText) = 0;
    virtual HRESULT Import(BSTR dictionaryName, BSTR importText, IDispatch* progressInterface,
                           IDispatch* ErrorInterface) = 0;
    virtual HRESULT get_FileSuffix(BSTR* suffix) = 0;

  protected:
    ~IDictionaryBrowsing_ExportImport() = default;
};

struct IDictionaryBrowsing_ExportEntry : IDictionaryBrowsing {
    ZT_BROWSING_PART(IDictionaryBrowsing_ExportEntry)
    virtual HRESULT ExportOneEntry(IDispatch* entryInterface, BSTR* exportText) = 0;
    virtual HRESULT GetExportHeader(BSTR* exportHeader) = 0;
    virtual HRESULT GetExportFooter(BSTR* exportFooter) = 0;

  protected:
    ~IDictionaryBrowsing_ExportEntry() = default;
};

struct IDictionaryBrowsing_Learning : IDictionaryBrowsing {
    ZT_BROWSING_PART(IDictionaryBrowsing_Learning)
    virtual HRESULT get_ResetAllWeightsAvailable(BSTR dictName, LONG* available) = 0;
    virtual HRESULT ResetAllWeights(BSTR dictName) = 0;

  protected:
    ~IDictionaryBrowsing_Learning() = default;
};

struct IDictionaryBrowsing_InflectionHelper : IDictionaryBrowsing {
    ZT_BROWSING_PART(IDictionaryBrowsing_InflectionHelper)
    virtual HRESULT CreateInflection(BSTR originalWord, BSTR inflection, BSTR* inflected) = 0;
    virtual HRESULT POSGuess(BSTR originalWord, BSTR* guessedPOS, BSTR* guessedBaseForm) = 0;

  protected:
    ~IDictionaryBrowsing_InflectionHelper() = default;
};

struct IDictionaryBrowsing_DictionaryWatcher : IDictionaryBrowsing {
    ZT_BROWSING_PART(IDictionaryBrowsing_DictionaryWatcher)
    virtual HRESULT AddDictionaryWatcher(IDispatch* changeWatcher) = 0;
    virtual HRESULT RemoveDictionaryWatcher(IDispatch* changeWatcher) = 0;

  protected:
    ~IDictionaryBrowsing_DictionaryWatcher() = default;
};

enum JPOSChoices : LONG {
    eJPOSChoices_BADENDING = 0,
    eJPOSChoices_OK = 1,
    eJPOSChoices_NoQuery = 2,
    eJPOSChoices_Other = 3,
};

struct IDictionaryBrowsing_EJUDEditorHelper : IDictionaryBrowsing {
    ZT_BROWSING_PART(IDictionaryBrowsing_EJUDEditorHelper)
    virtual HRESULT GetKanaPostpositionMenuForPOS(BSTR pos, BSTR verbSubType, BSTR prepositionType,
                                                  BSTR adjSubtype, VARIANT* menuItemName) = 0;
    virtual HRESULT GetJPOSMenu(BSTR pos, BSTR verbSubType, BSTR prepositionType, BSTR adjSubtype,
                                BSTR japanese, JPOSChoices* jposChoice, VARIANT* choiceBuf) = 0;

  protected:
    ~IDictionaryBrowsing_EJUDEditorHelper() = default;
};

#undef ZT_BROWSING_PART

struct IDictionaryBrowsingSchema : IDispatch {
    ZT_BROWSING_DUAL(IDictionaryBrowsingSchema)
    virtual HRESULT get_SourceLanguage(BSTR* language) = 0;
    virtual HRESULT get_TranslationLanguage(BSTR* language) = 0;
    virtual HRESULT get_SourcePOSVector(VARIANT* names) = 0;
    virtual HRESULT get_SourceInflectionNames(BSTR srcPosName, VARIANT* names) = 0;
    virtual HRESULT get_SourceInflectionNamePreferredShown(BSTR inflectionName, LONG* show) = 0;
    virtual HRESULT get_TranslationPOSVector(VARIANT* names) = 0;
    virtual HRESULT get_TranslationInflectionNames(BSTR transPosName, VARIANT* names) = 0;
    virtual HRESULT get_TranslationInflectionNamePreferredShown(BSTR inflectionName,
                                                                LONG* show) = 0;
    virtual HRESULT get_SemanticSlotNames(BSTR srcPosName, VARIANT* names) = 0;
    virtual HRESULT get_SemanticAtomNames(VARIANT* names) = 0;

  protected:
    ~IDictionaryBrowsingSchema() = default;
};

struct IDictionaryBrowsingLookupResultCallback : IDispatch {
    ZT_BROWSING_DUAL(IDictionaryBrowsingLookupResultCallback)
    virtual HRESULT LookupResult(IDispatch* nextItem) = 0;

  protected:
    ~IDictionaryBrowsingLookupResultCallback() = default;
};

struct IDictionaryChangeWatcher : IDispatch {
    ZT_BROWSING_DUAL(IDictionaryChangeWatcher)
    virtual HRESULT DictionaryChangeEvent(BSTR mangledDictionaryName, IDispatch* oldEntry,
                                          IDispatch* newEntry) = 0;

  protected:
    ~IDictionaryChangeWatcher() = default;
};

struct IDictionaryLookupResultEntry : IDispatch {
    ZT_BROWSING_DUAL(IDictionaryLookupResultEntry)
    virtual HRESULT get_dictionaryName(BSTR* name) = 0;
    virtual HRESULT get_SourcePartOfSpeech(BSTR* value) = 0;
    virtual HRESULT get_SourceSubPartOfSpeech(BSTR* value) = 0;
    virtual HRESULT get_SourceInflection(BSTR inflection, VARIANT* text) = 0;
    virtual HRESULT get_SourceInflectionPattern(BSTR* value) = 0;
    virtual HRESULT get_SourceGender(BSTR* value) = 0;
    virtual HRESULT get_SourceDialect(BSTR* value) = 0;
    virtual HRESULT get_TranslationPartOfSpeech(BSTR* value) = 0;
    virtual HRESULT get_TranslationSubPartOfSpeech(BSTR* value) = 0;
    virtual HRESULT get_TranslationInflection(BSTR inflection, VARIANT* text) = 0;
    virtual HRESULT get_TranslationInflectionPattern(BSTR* value) = 0;
    virtual HRESULT get_TranslationGender(BSTR* value) = 0;
    virtual HRESULT get_TranslationDialect(BSTR* value) = 0;
    virtual HRESULT get_SemanticSlot(BSTR slotName, VARIANT* semanticAtoms) = 0;
    virtual HRESULT get_MiscelaneousAttribute(BSTR attributeName, BSTR* attributeValue) = 0;

  protected:
    ~IDictionaryLookupResultEntry() = default;
};

struct IDictionaryLookupResultEntry_LearningData : IDispatch {
    ZT_BROWSING_DUAL(IDictionaryLookupResultEntry_LearningData)
    virtual HRESULT get_DefaultLearningCount(BSTR inflectionName, float* count) = 0;
    virtual HRESULT get_LearningCount(BSTR inflectionName, float* count) = 0;
    virtual HRESULT put_LearningCount(BSTR inflectionName, float count) = 0;
    virtual HRESULT ResetLearningCount(BSTR inflectionName) = 0;

  protected:
    ~IDictionaryLookupResultEntry_LearningData() = default;
};

struct IDictionaryLookupResultEntry_UDEntry : IDispatch {
    ZT_BROWSING_DUAL(IDictionaryLookupResultEntry_UDEntry)
    virtual HRESULT Clone(IDispatch** result) = 0;
    virtual HRESULT get_SourcePartOfSpeech(BSTR* value) = 0;
    virtual HRESULT put_SourcePartOfSpeech(BSTR value) = 0;
    virtual HRESULT get_SourceSubPartOfSpeech(BSTR* value) = 0;
    virtual HRESULT put_SourceSubPartOfSpeech(BSTR value) = 0;
    virtual HRESULT get_SourceInflection(BSTR inflection, BSTR* text) = 0;
    virtual HRESULT put_SourceInflection(BSTR inflection, BSTR text) = 0;
    virtual HRESULT get_SourceInflectionPattern(BSTR* value) = 0;
    virtual HRESULT put_SourceInflectionPattern(BSTR value) = 0;
    virtual HRESULT get_SourceGender(BSTR* value) = 0;
    virtual HRESULT put_SourceGender(BSTR value) = 0;
    virtual HRESULT get_SourceDialect(BSTR* value) = 0;
    virtual HRESULT put_SourceDialect(BSTR value) = 0;
    virtual HRESULT get_TranslationPartOfSpeech(BSTR* value) = 0;
    virtual HRESULT put_TranslationPartOfSpeech(BSTR value) = 0;
    virtual HRESULT get_TranslationSubPartOfSpeech(BSTR* value) = 0;
    virtual HRESULT put_TranslationSubPartOfSpeech(BSTR value) = 0;
    virtual HRESULT get_TranslationInflection(BSTR inflection, BSTR* text) = 0;
    virtual HRESULT put_TranslationInflection(BSTR inflection, BSTR text) = 0;
    virtual HRESULT get_TranslationInflectionPattern(BSTR* value) = 0;
    virtual HRESULT put_TranslationInflectionPattern(BSTR value) = 0;
    virtual HRESULT get_TranslationGender(BSTR* value) = 0;
    virtual HRESULT put_TranslationGender(BSTR value) = 0;
    virtual HRESULT get_TranslationDialect(BSTR* value) = 0;
    virtual HRESULT put_TranslationDialect(BSTR value) = 0;
    virtual HRESULT get_SemanticSlot(BSTR slotName, VARIANT* semanticAtoms) = 0;
    virtual HRESULT put_SemanticSlot(BSTR slotName, VARIANT semanticAtoms) = 0;
    virtual HRESULT get_MiscelaneousAttribute(BSTR attributeName, BSTR* value) = 0;
    virtual HRESULT put_MiscelaneousAttribute(BSTR attributeName, BSTR value) = 0;
    virtual HRESULT get_PreferredPOS(LONG* preferred) = 0;
    virtual HRESULT put_PreferredPOS(LONG preferred) = 0;

  protected:
    ~IDictionaryLookupResultEntry_UDEntry() = default;
};

struct IDictionaryLookupResultEntry_UDEntry_EJ : IDictionaryLookupResultEntry_UDEntry {
    using base_interface = IDictionaryLookupResultEntry_UDEntry;
    static constexpr const IID& iid = IID_IDictionaryLookupResultEntry_UDEntry_EJ;
    virtual HRESULT get_Postposition(ULONG index, BSTR* text) = 0;
    virtual HRESULT put_Postposition(ULONG index, BSTR text) = 0;

  protected:
    ~IDictionaryLookupResultEntry_UDEntry_EJ() = default;
};

#undef ZT_BROWSING_DUAL
