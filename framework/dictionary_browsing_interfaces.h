// The interfaces of the English-to-Japanese dictionary browsing service, as
// its engine server and the programs that browse and edit its dictionaries
// reach them: the manager's interface and its ten parts, the schema, the entry
// objects and the client's lookup callback and change watcher, each in the
// slot order of the server's type library and followed by its member list
// (platform/com/dispatch_table.h). The validation details are the engine
// family's.
#pragma once

#include "framework/translation_engine_interfaces.h"

// The constants are inline, so the iid reference in each interface below binds to one object
// across the whole program. Each value is an interface's identity for QueryInterface: client and
// server must agree on it, and a number must not be reused for another interface.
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
// Written out in full because this identity does not come from EngineFamilyIID, unlike the others
// in this list; no family number stands for it.
inline constexpr IID IID_IDictionaryBrowsing_ExportEntry{
    0x3D56A289, 0x3F75, 0x4CB0, {0x8F, 0x1F, 0xBA, 0x74, 0x1F, 0xD9, 0x47, 0x86}};
inline constexpr IID IID_IDictionaryBrowsingLookupResultCallback = EngineFamilyIID(0x42);
inline constexpr IID IID_IDictionaryBrowsingSchema = EngineFamilyIID(0x43);
inline constexpr IID IID_IDictionaryChangeWatcher = EngineFamilyIID(0x44);
inline constexpr IID IID_IDictionaryLookupResultEntry_LearningData = EngineFamilyIID(0x46);
inline constexpr IID IID_IDictionaryLookupResultEntry_UDEntry = EngineFamilyIID(0x47);
inline constexpr IID IID_IDictionaryLookupResultEntry_UDEntry_EJ = EngineFamilyIID(0x48);

// Declares a dual interface's identity.
#define ZT_BROWSING_DUAL(name)        \
    using base_interface = IDispatch; \
    static constexpr const IID& iid = IID_##name;

// Common base of the ten parts. Its two members take the first slots after those of IDispatch in
// every part, so adding, removing or moving a virtual here would shift the slots of all ten and
// break callers built against the old layout.
struct IDictionaryBrowsing : IDispatch {
    ZT_BROWSING_DUAL(IDictionaryBrowsing)
    virtual HRESULT get_TranslationPreferencesObject(IDispatch** transPrefs) = 0;
    // Hands the schema out as a plain IDispatch, so a client asks it for IDictionaryBrowsingSchema
    // to call the members directly. As with any interface pointer returned through a COM out
    // parameter, the caller releases it.
    virtual HRESULT get_DictionaryBrowsingSchema(IDispatch** schema) = 0;

  protected:
    // Protected and non-virtual, here and in the interfaces below: a client cannot delete an
    // object through an interface pointer and has to use Release, and no destructor slot is added
    // to the table, which would move the members after it.
    ~IDictionaryBrowsing() = default;
};
// Lists each member with its dispatch id and its argument types, in declaration order. Ids start
// at 7 for the first slot here. A changed signature above needs the same change in this list,
// since the types are stated a second time.
#define ZT_IDictionaryBrowsing_MEMBERS(M)                       \
    M(get_TranslationPreferencesObject, 7, retval(VT_DISPATCH)) \
    M(get_DictionaryBrowsingSchema, 8, retval(VT_DISPATCH))
// Receives the name of the list and not its expansion, so the description can apply a macro of its
// own to each row.
ZT_DESCRIBE_INTERFACE(IDictionaryBrowsing, ZT_IDictionaryBrowsing_MEMBERS);

// Each part extends IDictionaryBrowsing.
#define ZT_BROWSING_PART(name)                  \
    using base_interface = IDictionaryBrowsing; \
    static constexpr const IID& iid = IID_##name;

// Lookup has no out parameter, so apart from its HRESULT the entries can reach the client only
// through the callback object passed last. Its lookupOn, lookupMode and lookupPOS texts line up in
// name and order with the three lists of supported values.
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
// Starts with the base's rows, so the inherited members can be described through this part too.
// The ids are the slot-based number plus a hundred of the part's own: get_SupportedLookupOns is
// the third slot, 7 + 2 = 9, and becomes 109, and Lookup, the sixth, becomes 112. The other parts
// follow the same pattern with 200, 300 and so on up to 1000, which keeps the parts' own ids
// apart.
#define ZT_IDictionaryBrowsing_Lookup_MEMBERS(M)                                         \
    ZT_IDictionaryBrowsing_MEMBERS(M) M(get_SupportedLookupOns, 109, retval(VT_VARIANT)) \
        M(get_SupportedLookupModes, 110, retval(VT_VARIANT))                             \
            M(get_SupportedLookupPOSes, 111, retval(VT_VARIANT)) M(                      \
                Lookup, 112, in(VT_BSTR), in(VT_BSTR), in(VT_BSTR), in(VT_BSTR), in(VT_DISPATCH))
ZT_DESCRIBE_INTERFACE(IDictionaryBrowsing_Lookup, ZT_IDictionaryBrowsing_Lookup_MEMBERS);

// The ProgID comes back as a BSTR that the caller frees, as with the other BSTR results in these
// interfaces.
struct IDictionaryBrowsing_EntryDetailsView : IDictionaryBrowsing {
    ZT_BROWSING_PART(IDictionaryBrowsing_EntryDetailsView)
    virtual HRESULT get_EditorProgID(BSTR* progID) = 0;

  protected:
    ~IDictionaryBrowsing_EntryDetailsView() = default;
};
#define ZT_IDictionaryBrowsing_EntryDetailsView_MEMBERS(M) \
    ZT_IDictionaryBrowsing_MEMBERS(M) M(get_EditorProgID, 209, retval(VT_BSTR))
ZT_DESCRIBE_INTERFACE(IDictionaryBrowsing_EntryDetailsView,
                      ZT_IDictionaryBrowsing_EntryDetailsView_MEMBERS);

// Every question names its dictionary, so no call depends on one selected earlier.
struct IDictionaryBrowsing_DictionaryInfo : IDictionaryBrowsing {
    ZT_BROWSING_PART(IDictionaryBrowsing_DictionaryInfo)
    virtual HRESULT get_NumberOfEntries(BSTR dictionaryName, ULONG* count) = 0;
    // The size, like the number of entries, is an unsigned 32-bit value and so cannot go above
    // 4,294,967,295.
    virtual HRESULT get_FileSize(BSTR dictionaryName, ULONG* size) = 0;
    // The flag is a LONG, described as VT_I4 and not VT_BOOL, so an automation client receives an
    // integer.
    virtual HRESULT get_Modifiable(BSTR dictionaryName, LONG* modifiable) = 0;

  protected:
    ~IDictionaryBrowsing_DictionaryInfo() = default;
};
#define ZT_IDictionaryBrowsing_DictionaryInfo_MEMBERS(M)                                       \
    ZT_IDictionaryBrowsing_MEMBERS(M) M(get_NumberOfEntries, 309, in(VT_BSTR), retval(VT_UI4)) \
        M(get_FileSize, 310, in(VT_BSTR), retval(VT_UI4))                                      \
            M(get_Modifiable, 311, in(VT_BSTR), retval(VT_I4))
ZT_DESCRIBE_INTERFACE(IDictionaryBrowsing_DictionaryInfo,
                      ZT_IDictionaryBrowsing_DictionaryInfo_MEMBERS);

// Editing works on entry objects: NewEntry hands one out without asking for a dictionary, and the
// dictionary's name comes in only with UpdateEntry.
struct IDictionaryBrowsing_UDEditing : IDictionaryBrowsing {
    ZT_BROWSING_PART(IDictionaryBrowsing_UDEditing)
    virtual HRESULT CreateNewUserDictionary(BSTR fileName) = 0;
    virtual HRESULT NewEntry(IDispatch** udEntry) = 0;
    // Has no out parameter, so besides the HRESULT any detail about a rejected entry can reach the
    // client only through the error object it passes in.
    virtual HRESULT ValidateEntry(IDispatch* udEntry, IDispatch* udEntryErrorInterface) = 0;
    // The original entry comes before the new one. Both are plain IDispatch pointers, so the
    // compiler does not notice when they are swapped.
    virtual HRESULT UpdateEntry(BSTR udName, IDispatch* origUDEntry, IDispatch* newUDEntry,
                                IDispatch* udEntryErrorInterface) = 0;

  protected:
    ~IDictionaryBrowsing_UDEditing() = default;
};
#define ZT_IDictionaryBrowsing_UDEditing_MEMBERS(M)                                \
    ZT_IDictionaryBrowsing_MEMBERS(M) M(CreateNewUserDictionary, 409, in(VT_BSTR)) \
        M(NewEntry, 410, retval(VT_DISPATCH))                                      \
            M(ValidateEntry, 411, in(VT_DISPATCH), in(VT_DISPATCH)) M(             \
                UpdateEntry, 412, in(VT_BSTR), in(VT_DISPATCH), in(VT_DISPATCH), in(VT_DISPATCH))
ZT_DESCRIBE_INTERFACE(IDictionaryBrowsing_UDEditing, ZT_IDictionaryBrowsing_UDEditing_MEMBERS);

// Handles a batch in one call: Export takes the entries as one VARIANT and returns one text, and
// Import takes such a text together with the name of the target dictionary. The VARIANT is an
// input passed by value, so under COM rules the caller still owns and clears it.
struct IDictionaryBrowsing_ExportImport : IDictionaryBrowsing {
    ZT_BROWSING_PART(IDictionaryBrowsing_ExportImport)
    virtual HRESULT Export(VARIANT arrayOfEntries, IDispatch* progressInterface,
                           BSTR* exportText) = 0;
    // Progress comes before errors in the argument list, and both are IDispatch pointers, so their
    // order has to be watched by hand.
    virtual HRESULT Import(BSTR dictionaryName, BSTR importText, IDispatch* progressInterface,
                           IDispatch* ErrorInterface) = 0;
    virtual HRESULT get_FileSuffix(BSTR* suffix) = 0;

  protected:
    ~IDictionaryBrowsing_ExportImport() = default;
};
#define ZT_IDictionaryBrowsing_ExportImport_MEMBERS(M)                                 \
    ZT_IDictionaryBrowsing_MEMBERS(M)                                                  \
        M(Export, 509, in(VT_VARIANT), in(VT_DISPATCH), retval(VT_BSTR))               \
            M(Import, 510, in(VT_BSTR), in(VT_BSTR), in(VT_DISPATCH), in(VT_DISPATCH)) \
                M(get_FileSuffix, 511, retval(VT_BSTR))
ZT_DESCRIBE_INTERFACE(IDictionaryBrowsing_ExportImport,
                      ZT_IDictionaryBrowsing_ExportImport_MEMBERS);

// Works one entry at a time, where Export in IDictionaryBrowsing_ExportImport takes them all at
// once. The header and the footer come from calls of their own, so the client puts the pieces in
// order: header, entries, footer.
struct IDictionaryBrowsing_ExportEntry : IDictionaryBrowsing {
    ZT_BROWSING_PART(IDictionaryBrowsing_ExportEntry)
    virtual HRESULT ExportOneEntry(IDispatch* entryInterface, BSTR* exportText) = 0;
    virtual HRESULT GetExportHeader(BSTR* exportHeader) = 0;
    virtual HRESULT GetExportFooter(BSTR* exportFooter) = 0;

  protected:
    ~IDictionaryBrowsing_ExportEntry() = default;
};
#define ZT_IDictionaryBrowsing_ExportEntry_MEMBERS(M)                                          \
    ZT_IDictionaryBrowsing_MEMBERS(M) M(ExportOneEntry, 609, in(VT_DISPATCH), retval(VT_BSTR)) \
        M(GetExportHeader, 610, retval(VT_BSTR)) M(GetExportFooter, 611, retval(VT_BSTR))
ZT_DESCRIBE_INTERFACE(IDictionaryBrowsing_ExportEntry, ZT_IDictionaryBrowsing_ExportEntry_MEMBERS);

// Both members take the dictionary's name; the first answers whether the second is available for
// that dictionary, so a client can ask before it resets anything.
struct IDictionaryBrowsing_Learning : IDictionaryBrowsing {
    ZT_BROWSING_PART(IDictionaryBrowsing_Learning)
    virtual HRESULT get_ResetAllWeightsAvailable(BSTR dictName, LONG* available) = 0;
    virtual HRESULT ResetAllWeights(BSTR dictName) = 0;

  protected:
    ~IDictionaryBrowsing_Learning() = default;
};
#define ZT_IDictionaryBrowsing_Learning_MEMBERS(M)                                      \
    ZT_IDictionaryBrowsing_MEMBERS(M) M(get_ResetAllWeightsAvailable, 709, in(VT_BSTR), \
                                        retval(VT_I4)) M(ResetAllWeights, 710, in(VT_BSTR))
ZT_DESCRIBE_INTERFACE(IDictionaryBrowsing_Learning, ZT_IDictionaryBrowsing_Learning_MEMBERS);

struct IDictionaryBrowsing_InflectionHelper : IDictionaryBrowsing {
    ZT_BROWSING_PART(IDictionaryBrowsing_InflectionHelper)
    virtual HRESULT CreateInflection(BSTR originalWord, BSTR inflection, BSTR* inflected) = 0;
    // Returns two texts, so both are described as out parameters and neither as the return value;
    // the caller frees each of them.
    virtual HRESULT POSGuess(BSTR originalWord, BSTR* guessedPOS, BSTR* guessedBaseForm) = 0;

  protected:
    ~IDictionaryBrowsing_InflectionHelper() = default;
};
// POSGuess carries DISPID_UNKNOWN, the value GetIDsOfNames reports for a name it does not know, in
// place of an id of its own. CreateInflection, the third slot, has 809 by the usual pattern.
#define ZT_IDictionaryBrowsing_InflectionHelper_MEMBERS(M)                  \
    ZT_IDictionaryBrowsing_MEMBERS(M)                                       \
        M(CreateInflection, 809, in(VT_BSTR), in(VT_BSTR), retval(VT_BSTR)) \
            M(POSGuess, DISPID_UNKNOWN, in(VT_BSTR), out(VT_BSTR), out(VT_BSTR))
ZT_DESCRIBE_INTERFACE(IDictionaryBrowsing_InflectionHelper,
                      ZT_IDictionaryBrowsing_InflectionHelper_MEMBERS);

// Removal takes the watcher object itself and not a registration number, so a client has to keep
// the pointer it added. The object passed is the client's own IDictionaryChangeWatcher.
struct IDictionaryBrowsing_DictionaryWatcher : IDictionaryBrowsing {
    ZT_BROWSING_PART(IDictionaryBrowsing_DictionaryWatcher)
    virtual HRESULT AddDictionaryWatcher(IDispatch* changeWatcher) = 0;
    virtual HRESULT RemoveDictionaryWatcher(IDispatch* changeWatcher) = 0;

  protected:
    ~IDictionaryBrowsing_DictionaryWatcher() = default;
};
#define ZT_IDictionaryBrowsing_DictionaryWatcher_MEMBERS(M)                         \
    ZT_IDictionaryBrowsing_MEMBERS(M) M(AddDictionaryWatcher, 909, in(VT_DISPATCH)) \
        M(RemoveDictionaryWatcher, 910, in(VT_DISPATCH))
ZT_DESCRIBE_INTERFACE(IDictionaryBrowsing_DictionaryWatcher,
                      ZT_IDictionaryBrowsing_DictionaryWatcher_MEMBERS);

// The LONG base keeps the values 32 bits wide, matching the VT_I4 under which GetJPOSMenu
// describes them. They pass between client and server as bare numbers, so existing values must not
// be renumbered. A variable cleared to zero reads as eJPOSChoices_BADENDING, not as "no answer".
enum JPOSChoices : LONG {
    eJPOSChoices_BADENDING = 0,
    eJPOSChoices_OK = 1,
    eJPOSChoices_NoQuery = 2,
    eJPOSChoices_Other = 3,
};

// Both calls take the same four texts first: part of speech, verb subtype, preposition type and
// adjective subtype. All are BSTRs, so a wrong order compiles.
struct IDictionaryBrowsing_EJUDEditorHelper : IDictionaryBrowsing {
    ZT_BROWSING_PART(IDictionaryBrowsing_EJUDEditorHelper)
    virtual HRESULT GetKanaPostpositionMenuForPOS(BSTR pos, BSTR verbSubType, BSTR prepositionType,
                                                  BSTR adjSubtype, VARIANT* menuItemName) = 0;
    // Gives two results, a verdict from JPOSChoices and a VARIANT of choices, so both are out
    // parameters and the member has no return value in its description. The caller clears the
    // VARIANT.
    virtual HRESULT GetJPOSMenu(BSTR pos, BSTR verbSubType, BSTR prepositionType, BSTR adjSubtype,
                                BSTR japanese, JPOSChoices* jposChoice, VARIANT* choiceBuf) = 0;

  protected:
    ~IDictionaryBrowsing_EJUDEditorHelper() = default;
};
#define ZT_IDictionaryBrowsing_EJUDEditorHelper_MEMBERS(M)                                         \
    ZT_IDictionaryBrowsing_MEMBERS(M) M(GetKanaPostpositionMenuForPOS, 1009, in(VT_BSTR),          \
                                        in(VT_BSTR), in(VT_BSTR), in(VT_BSTR), retval(VT_VARIANT)) \
        M(GetJPOSMenu, DISPID_UNKNOWN, in(VT_BSTR), in(VT_BSTR), in(VT_BSTR), in(VT_BSTR),         \
          in(VT_BSTR), out(VT_I4), out(VT_VARIANT))
ZT_DESCRIBE_INTERFACE(IDictionaryBrowsing_EJUDEditorHelper,
                      ZT_IDictionaryBrowsing_EJUDEditorHelper_MEMBERS);

#undef ZT_BROWSING_PART

// Describes what entries can contain, for the source and the translation side. The calls build on
// each other: a client takes part-of-speech names from get_SourcePOSVector and passes one to
// get_SourceInflectionNames or get_SemanticSlotNames. It derives directly from IDispatch and is
// not one of the parts, so its ids run plainly from 7 to 16.
struct IDictionaryBrowsingSchema : IDispatch {
    ZT_BROWSING_DUAL(IDictionaryBrowsingSchema)
    virtual HRESULT get_SourceLanguage(BSTR* language) = 0;
    virtual HRESULT get_TranslationLanguage(BSTR* language) = 0;
    virtual HRESULT get_SourcePOSVector(VARIANT* names) = 0;
    virtual HRESULT get_SourceInflectionNames(BSTR srcPosName, VARIANT* names) = 0;
    // Asks by inflection name alone, without a part of speech, so the answer is the same for every
    // part of speech that uses the name.
    virtual HRESULT get_SourceInflectionNamePreferredShown(BSTR inflectionName, LONG* show) = 0;
    virtual HRESULT get_TranslationPOSVector(VARIANT* names) = 0;
    virtual HRESULT get_TranslationInflectionNames(BSTR transPosName, VARIANT* names) = 0;
    virtual HRESULT get_TranslationInflectionNamePreferredShown(BSTR inflectionName,
                                                                LONG* show) = 0;
    virtual HRESULT get_SemanticSlotNames(BSTR srcPosName, VARIANT* names) = 0;
    // Takes no part of speech and no slot name, unlike get_SemanticSlotNames, so there is one list
    // of atoms for the whole schema.
    virtual HRESULT get_SemanticAtomNames(VARIANT* names) = 0;

  protected:
    ~IDictionaryBrowsingSchema() = default;
};
#define ZT_IDictionaryBrowsingSchema_MEMBERS(M)                                    \
    M(get_SourceLanguage, 7, retval(VT_BSTR))                                      \
    M(get_TranslationLanguage, 8, retval(VT_BSTR))                                 \
    M(get_SourcePOSVector, 9, retval(VT_VARIANT))                                  \
    M(get_SourceInflectionNames, 10, in(VT_BSTR), retval(VT_VARIANT))              \
    M(get_SourceInflectionNamePreferredShown, 11, in(VT_BSTR), retval(VT_I4))      \
    M(get_TranslationPOSVector, 12, retval(VT_VARIANT))                            \
    M(get_TranslationInflectionNames, 13, in(VT_BSTR), retval(VT_VARIANT))         \
    M(get_TranslationInflectionNamePreferredShown, 14, in(VT_BSTR), retval(VT_I4)) \
    M(get_SemanticSlotNames, 15, in(VT_BSTR), retval(VT_VARIANT))                  \
    M(get_SemanticAtomNames, 16, retval(VT_VARIANT))
ZT_DESCRIBE_INTERFACE(IDictionaryBrowsingSchema, ZT_IDictionaryBrowsingSchema_MEMBERS);

// Implemented by the client and called by the service, the reverse of the interfaces above. Each
// call brings one item; the interface has no call that marks the end of the results. The item is
// an input, so a client that keeps it after returning must add its own reference.
struct IDictionaryBrowsingLookupResultCallback : IDispatch {
    ZT_BROWSING_DUAL(IDictionaryBrowsingLookupResultCallback)
    virtual HRESULT LookupResult(IDispatch* nextItem) = 0;

  protected:
    ~IDictionaryBrowsingLookupResultCallback() = default;
};
#define ZT_IDictionaryBrowsingLookupResultCallback_MEMBERS(M) \
    M(LookupResult, DISPID_UNKNOWN, in(VT_DISPATCH))
ZT_DESCRIBE_INTERFACE(IDictionaryBrowsingLookupResultCallback,
                      ZT_IDictionaryBrowsingLookupResultCallback_MEMBERS);

// Also implemented by the client, and registered through IDictionaryBrowsing_DictionaryWatcher.
// The old entry comes before the new one, the same order as in UpdateEntry.
struct IDictionaryChangeWatcher : IDispatch {
    ZT_BROWSING_DUAL(IDictionaryChangeWatcher)
    virtual HRESULT DictionaryChangeEvent(BSTR mangledDictionaryName, IDispatch* oldEntry,
                                          IDispatch* newEntry) = 0;

  protected:
    ~IDictionaryChangeWatcher() = default;
};
#define ZT_IDictionaryChangeWatcher_MEMBERS(M) \
    M(DictionaryChangeEvent, DISPID_UNKNOWN, in(VT_BSTR), in(VT_DISPATCH), in(VT_DISPATCH))
ZT_DESCRIBE_INTERFACE(IDictionaryChangeWatcher, ZT_IDictionaryChangeWatcher_MEMBERS);

// A read-only view of an entry: it has get_ members only, so changes go through
// IDictionaryLookupResultEntry_UDEntry, which is a separate interface and not derived from this
// one.
struct IDictionaryLookupResultEntry : IDispatch {
    ZT_BROWSING_DUAL(IDictionaryLookupResultEntry)
    virtual HRESULT get_dictionaryName(BSTR* name) = 0;
    virtual HRESULT get_SourcePartOfSpeech(BSTR* value) = 0;
    virtual HRESULT get_SourceSubPartOfSpeech(BSTR* value) = 0;
    // The result is a VARIANT because one inflection can have several forms.
    // DictionaryBrowserAppRef reads it as a list of strings when it has to look an entry up by its
    // text.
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
// The get_ prefix marks a property and is not part of the name automation clients use:
// dictionary_browser_app_ref.cpp asks for "SourceInflection" and invokes it as a property get with
// one text argument. Renaming a member, or changing its arguments, therefore breaks callers that
// no compiler checks.
#define ZT_IDictionaryLookupResultEntry_MEMBERS(M)                    \
    M(get_dictionaryName, 7, retval(VT_BSTR))                         \
    M(get_SourcePartOfSpeech, 8, retval(VT_BSTR))                     \
    M(get_SourceSubPartOfSpeech, 9, retval(VT_BSTR))                  \
    M(get_SourceInflection, 10, in(VT_BSTR), retval(VT_VARIANT))      \
    M(get_SourceInflectionPattern, 11, retval(VT_BSTR))               \
    M(get_SourceGender, 12, retval(VT_BSTR))                          \
    M(get_SourceDialect, 13, retval(VT_BSTR))                         \
    M(get_TranslationPartOfSpeech, 14, retval(VT_BSTR))               \
    M(get_TranslationSubPartOfSpeech, 15, retval(VT_BSTR))            \
    M(get_TranslationInflection, 16, in(VT_BSTR), retval(VT_VARIANT)) \
    M(get_TranslationInflectionPattern, 17, retval(VT_BSTR))          \
    M(get_TranslationGender, 18, retval(VT_BSTR))                     \
    M(get_TranslationDialect, 19, retval(VT_BSTR))                    \
    M(get_SemanticSlot, 20, in(VT_BSTR), retval(VT_VARIANT))          \
    M(get_MiscelaneousAttribute, 21, in(VT_BSTR), retval(VT_BSTR))
ZT_DESCRIBE_INTERFACE(IDictionaryLookupResultEntry, ZT_IDictionaryLookupResultEntry_MEMBERS);

// Counts are kept per inflection name and not per entry, so each call says which one it means. The
// values are floats, described as VT_R4, and may be fractional.
struct IDictionaryLookupResultEntry_LearningData : IDispatch {
    ZT_BROWSING_DUAL(IDictionaryLookupResultEntry_LearningData)
    virtual HRESULT get_DefaultLearningCount(BSTR inflectionName, float* count) = 0;
    virtual HRESULT get_LearningCount(BSTR inflectionName, float* count) = 0;
    virtual HRESULT put_LearningCount(BSTR inflectionName, float count) = 0;
    virtual HRESULT ResetLearningCount(BSTR inflectionName) = 0;

  protected:
    ~IDictionaryLookupResultEntry_LearningData() = default;
};
// The getter and the setter of LearningCount share id 8, and the flag given to Invoke tells them
// apart. Ids still follow the slots, so 9, the setter's place, is left out and ResetLearningCount,
// the fourth slot, gets 10.
#define ZT_IDictionaryLookupResultEntry_LearningData_MEMBERS(M) \
    M(get_DefaultLearningCount, 7, in(VT_BSTR), retval(VT_R4))  \
    M(get_LearningCount, 8, in(VT_BSTR), retval(VT_R4))         \
    M(put_LearningCount, 8, in(VT_BSTR), in(VT_R4))             \
    M(ResetLearningCount, 10, in(VT_BSTR))
ZT_DESCRIBE_INTERFACE(IDictionaryLookupResultEntry_LearningData,
                      ZT_IDictionaryLookupResultEntry_LearningData_MEMBERS);

// The editable form of an entry. A client can Clone one, change the copy and pass both to
// UpdateEntry as the original and the new entry. Getters and setters alternate, and each takes a
// slot, so inserting a property moves everything after it, including the members of the derived
// interface.
struct IDictionaryLookupResultEntry_UDEntry : IDispatch {
    ZT_BROWSING_DUAL(IDictionaryLookupResultEntry_UDEntry)
    virtual HRESULT Clone(IDispatch** result) = 0;
    virtual HRESULT get_SourcePartOfSpeech(BSTR* value) = 0;
    virtual HRESULT put_SourcePartOfSpeech(BSTR value) = 0;
    virtual HRESULT get_SourceSubPartOfSpeech(BSTR* value) = 0;
    virtual HRESULT put_SourceSubPartOfSpeech(BSTR value) = 0;
    // Gives one text for an inflection, where the member of the same name in
    // IDictionaryLookupResultEntry gives a VARIANT that can hold several. Code written for one of
    // them cannot read the other's result.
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
    // The VARIANT is passed by value as an input, so the caller still owns it and clears it after
    // the call.
    virtual HRESULT put_SemanticSlot(BSTR slotName, VARIANT semanticAtoms) = 0;
    virtual HRESULT get_MiscelaneousAttribute(BSTR attributeName, BSTR* value) = 0;
    virtual HRESULT put_MiscelaneousAttribute(BSTR attributeName, BSTR value) = 0;
    virtual HRESULT get_PreferredPOS(LONG* preferred) = 0;
    virtual HRESULT put_PreferredPOS(LONG preferred) = 0;

  protected:
    ~IDictionaryLookupResultEntry_UDEntry() = default;
};
// Each property has one id for both directions, and the next property is two higher:
// get_SourcePartOfSpeech is the second slot, so 8, its setter shares that 8, and the following
// getter has 10. The ids differ from those of IDictionaryLookupResultEntry, where SourceInflection
// is 10 and not 12, so an id looked up on one interface must not be used on the other.
#define ZT_IDictionaryLookupResultEntry_UDEntry_MEMBERS(M)         \
    M(Clone, 7, retval(VT_DISPATCH))                               \
    M(get_SourcePartOfSpeech, 8, retval(VT_BSTR))                  \
    M(put_SourcePartOfSpeech, 8, in(VT_BSTR))                      \
    M(get_SourceSubPartOfSpeech, 10, retval(VT_BSTR))              \
    M(put_SourceSubPartOfSpeech, 10, in(VT_BSTR))                  \
    M(get_SourceInflection, 12, in(VT_BSTR), retval(VT_BSTR))      \
    M(put_SourceInflection, 12, in(VT_BSTR), in(VT_BSTR))          \
    M(get_SourceInflectionPattern, 14, retval(VT_BSTR))            \
    M(put_SourceInflectionPattern, 14, in(VT_BSTR))                \
    M(get_SourceGender, 16, retval(VT_BSTR))                       \
    M(put_SourceGender, 16, in(VT_BSTR))                           \
    M(get_SourceDialect, 18, retval(VT_BSTR))                      \
    M(put_SourceDialect, 18, in(VT_BSTR))                          \
    M(get_TranslationPartOfSpeech, 20, retval(VT_BSTR))            \
    M(put_TranslationPartOfSpeech, 20, in(VT_BSTR))                \
    M(get_TranslationSubPartOfSpeech, 22, retval(VT_BSTR))         \
    M(put_TranslationSubPartOfSpeech, 22, in(VT_BSTR))             \
    M(get_TranslationInflection, 24, in(VT_BSTR), retval(VT_BSTR)) \
    M(put_TranslationInflection, 24, in(VT_BSTR), in(VT_BSTR))     \
    M(get_TranslationInflectionPattern, 26, retval(VT_BSTR))       \
    M(put_TranslationInflectionPattern, 26, in(VT_BSTR))           \
    M(get_TranslationGender, 28, retval(VT_BSTR))                  \
    M(put_TranslationGender, 28, in(VT_BSTR))                      \
    M(get_TranslationDialect, 30, retval(VT_BSTR))                 \
    M(put_TranslationDialect, 30, in(VT_BSTR))                     \
    M(get_SemanticSlot, 32, in(VT_BSTR), retval(VT_VARIANT))       \
    M(put_SemanticSlot, 32, in(VT_BSTR), in(VT_VARIANT))           \
    M(get_MiscelaneousAttribute, 34, in(VT_BSTR), retval(VT_BSTR)) \
    M(put_MiscelaneousAttribute, 34, in(VT_BSTR), in(VT_BSTR))     \
    M(get_PreferredPOS, 36, retval(VT_I4))                         \
    M(put_PreferredPOS, 36, in(VT_I4))
ZT_DESCRIBE_INTERFACE(IDictionaryLookupResultEntry_UDEntry,
                      ZT_IDictionaryLookupResultEntry_UDEntry_MEMBERS);

// Extends the editable entry and so can be used wherever that one is expected. Its base is named
// by hand because ZT_BROWSING_DUAL would declare IDispatch as the base and skip the inherited
// interface.
struct IDictionaryLookupResultEntry_UDEntry_EJ : IDictionaryLookupResultEntry_UDEntry {
    using base_interface = IDictionaryLookupResultEntry_UDEntry;
    static constexpr const IID& iid = IID_IDictionaryLookupResultEntry_UDEntry_EJ;
    // An indexed property: the index is an ordinary first argument, so the setter takes the index
    // and then the text.
    virtual HRESULT get_Postposition(ULONG index, BSTR* text) = 0;
    virtual HRESULT put_Postposition(ULONG index, BSTR text) = 0;

  protected:
    ~IDictionaryLookupResultEntry_UDEntry_EJ() = default;
};
// Continues the numbering of the inherited list, which ends with PreferredPOS at 36, so 38 is the
// next free id in steps of two. A property added to the base list would collide with it.
#define ZT_IDictionaryLookupResultEntry_UDEntry_EJ_MEMBERS(M) \
    ZT_IDictionaryLookupResultEntry_UDEntry_MEMBERS(M)        \
        M(get_Postposition, 38, in(VT_UI4), retval(VT_BSTR))  \
            M(put_Postposition, 38, in(VT_UI4), in(VT_BSTR))
ZT_DESCRIBE_INTERFACE(IDictionaryLookupResultEntry_UDEntry_EJ,
                      ZT_IDictionaryLookupResultEntry_UDEntry_EJ_MEMBERS);

#undef ZT_BROWSING_DUAL
