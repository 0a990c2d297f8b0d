// The one object through which other programs reach the English-to-Japanese
// engine's dictionaries: lookups, dictionary information, user-dictionary
// editing, export and import, learning reset, entry helpers and change
// watchers, over the dictionaries of the translation style it was made with.
#pragma once

#include <memory>

#include "engine-server/browsing/dictionary_change_broadcast.h"
#include "engine-server/frame/engine_module.h"
#include "framework/dictionary_browsing_interfaces.h"
#include "platform/com/dual_interface.h"

// Joins ten dual interfaces in one COM object, so a client holding one part can reach the others
// through QueryInterface, and late-bound callers reach all their names through one shared dispatch
// table. The style given at construction is kept for the object's life and decides which
// dictionaries the calls accept by name. Edits made through one manager are told to the watchers
// of other managers whose styles list the same dictionary, which is why the watcher record is held
// by shared ownership.
class DictionaryBrowsingManager final
    : public ComObject<
          DualInterface<DictionaryBrowsingManager, IDictionaryBrowsing_Lookup>,
          DualInterface<DictionaryBrowsingManager, IDictionaryBrowsing_EntryDetailsView>,
          DualInterface<DictionaryBrowsingManager, IDictionaryBrowsing_DictionaryInfo>,
          DualInterface<DictionaryBrowsingManager, IDictionaryBrowsing_UDEditing>,
          DualInterface<DictionaryBrowsingManager, IDictionaryBrowsing_ExportImport>,
          DualInterface<DictionaryBrowsingManager, IDictionaryBrowsing_ExportEntry>,
          DualInterface<DictionaryBrowsingManager, IDictionaryBrowsing_Learning>,
          DualInterface<DictionaryBrowsingManager, IDictionaryBrowsing_InflectionHelper>,
          DualInterface<DictionaryBrowsingManager, IDictionaryBrowsing_DictionaryWatcher>,
          DualInterface<DictionaryBrowsingManager, IDictionaryBrowsing_EJUDEditorHelper>> {
  public:
    // The style may be null for the engine's own user-dictionary creation.
    explicit DictionaryBrowsingManager(IDispatch* style);
    ~DictionaryBrowsingManager() override;

    // One table serves every part: the names do not repeat across the parts.
    static const DispatchTable<DictionaryBrowsingManager>& DispatchTableOf(REFIID) {
        // The interface ID is ignored, so a name resolves alike whichever part the caller holds. A
        // new part must be added both here and in the base list above; if it is left out here,
        // late-bound callers cannot find its names.
        return DescribedDispatchTable<
            DictionaryBrowsingManager, IDictionaryBrowsing_Lookup,
            IDictionaryBrowsing_EntryDetailsView, IDictionaryBrowsing_DictionaryInfo,
            IDictionaryBrowsing_UDEditing, IDictionaryBrowsing_ExportImport,
            IDictionaryBrowsing_ExportEntry, IDictionaryBrowsing_Learning,
            IDictionaryBrowsing_InflectionHelper, IDictionaryBrowsing_DictionaryWatcher,
            IDictionaryBrowsing_EJUDEditorHelper>();
    }
    // IDispatch is a base once for every part, so a plain conversion would be ambiguous. Going
    // through the lookup part picks one of them, and the same one on every call.
    IDispatch* AsDispatch() { return static_cast<IDictionaryBrowsing_Lookup*>(this); }

    // IDictionaryBrowsing
    HRESULT get_TranslationPreferencesObject(IDispatch** transPrefs) override;
    // Makes a new schema object on every call, so two calls give different pointers.
    HRESULT get_DictionaryBrowsingSchema(IDispatch** schema) override;
    // IDictionaryBrowsing_Lookup
    HRESULT get_SupportedLookupOns(VARIANT* values) override;
    HRESULT get_SupportedLookupModes(VARIANT* values) override;
    HRESULT get_SupportedLookupPOSes(VARIANT* values) override;
    // Hits go to the callback one by one, followed by an end item. S_OK says that the lookup was
    // accepted; a caller has to wait for the end item before it uses the hits. A callback that
    // answers E_ABORT stops the hits but still gets the end item.
    HRESULT Lookup(BSTR text, BSTR lookupOn, BSTR lookupMode, BSTR lookupPOS,
                   IDispatch* lookupResultCallback) override;
    // IDictionaryBrowsing_EntryDetailsView
    HRESULT get_EditorProgID(BSTR* progID) override;
    // IDictionaryBrowsing_DictionaryInfo
    HRESULT get_NumberOfEntries(BSTR dictionaryName, ULONG* count) override;
    HRESULT get_FileSize(BSTR dictionaryName, ULONG* size) override;
    HRESULT get_Modifiable(BSTR dictionaryName, LONG* modifiable) override;
    // IDictionaryBrowsing_UDEditing
    HRESULT CreateNewUserDictionary(BSTR fileName) override;
    HRESULT NewEntry(IDispatch** udEntry) override;
    // Answers S_OK for a good entry, S_FALSE when the checks find errors in its content, and
    // E_INVALIDARG when its fields cannot be converted at all.
    HRESULT ValidateEntry(IDispatch* udEntry, IDispatch* udEntryErrorInterface) override;
    // A null original adds the new entry, a null new entry deletes the original, and two entries
    // replace one by the other.
    HRESULT UpdateEntry(BSTR udName, IDispatch* origUDEntry, IDispatch* newUDEntry,
                        IDispatch* udEntryErrorInterface) override;
    // IDictionaryBrowsing_ExportImport
    HRESULT Export(VARIANT arrayOfEntries, IDispatch* progressInterface, BSTR* exportText) override;
    // An entry refused as a duplicate is reported and skipped, and the import still succeeds.
    HRESULT Import(BSTR dictionaryName, BSTR importText, IDispatch* progressInterface,
                   IDispatch* ErrorInterface) override;
    HRESULT get_FileSuffix(BSTR* suffix) override;
    // IDictionaryBrowsing_ExportEntry
    HRESULT ExportOneEntry(IDispatch* entryInterface, BSTR* exportText) override;
    HRESULT GetExportHeader(BSTR* exportHeader) override;
    HRESULT GetExportFooter(BSTR* exportFooter) override;
    // IDictionaryBrowsing_Learning
    HRESULT get_ResetAllWeightsAvailable(BSTR dictName, LONG* available) override;
    HRESULT ResetAllWeights(BSTR dictName) override;
    // IDictionaryBrowsing_InflectionHelper
    HRESULT CreateInflection(BSTR originalWord, BSTR inflection, BSTR* inflected) override;
    HRESULT POSGuess(BSTR originalWord, BSTR* guessedPOS, BSTR* guessedBaseForm) override;
    // IDictionaryBrowsing_DictionaryWatcher
    HRESULT AddDictionaryWatcher(IDispatch* changeWatcher) override;
    HRESULT RemoveDictionaryWatcher(IDispatch* changeWatcher) override;
    // IDictionaryBrowsing_EJUDEditorHelper
    HRESULT GetKanaPostpositionMenuForPOS(BSTR pos, BSTR verbSubType, BSTR prepositionType,
                                          BSTR adjSubtype, VARIANT* menuItemName) override;
    HRESULT GetJPOSMenu(BSTR pos, BSTR verbSubType, BSTR prepositionType, BSTR adjSubtype,
                        BSTR japanese, JPOSChoices* jposChoice, VARIANT* choiceBuf) override;

  private:
    // Nested so that it can use the manager's private members.
    class MyImporter;
    template <class Answer>
    HRESULT DictionaryInfo(BSTR dictionaryName, Answer answer);

    // Declared first and so destroyed last: the module stays locked until the style and the
    // watcher record below have been released.
    ModuleLockHolder moduleLock_{EngineModuleLock()};
    // Null when the engine makes a manager just to create a user dictionary.
    ComPtr<IDispatch> style_;
    std::shared_ptr<ManagerWatchers> watchers_;
};

// The ProgID of the English-to-Japanese entry editor program.
inline constexpr std::u16string_view kEntryEditorProgID = u"ZTDictEntryEditor_EJ.Application.2";
