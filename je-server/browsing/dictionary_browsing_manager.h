// The one object through which other programs see the Japanese-to-English
// engine's dictionaries: lookups, dictionary information, user-dictionary
// editing with validation, the entry editor's vocabulary, export and import
// and change watchers, over one translation-preference set.
#pragma once

#include <memory>

#include "engine-server/browsing/dictionary_change_broadcast.h"
#include "engine-server/frame/engine_module.h"
#include "je-server/browsing/je_browsing_interfaces.h"
#include "platform/com/dual_interface.h"

namespace je {

// The engine object's GetDictionaryBrowsingInterface: a new manager over
// the preference object (not a copy) with one reference; E_INVALIDARG for a
// null argument.
HRESULT CreateDictionaryBrowsingManager(IDispatch* preferences, IDispatch** result);

// One COM object carries eight dual interfaces, each with its own IDispatch base. An interface is
// offered in two places that have to agree: this base list, which gives it a vtable, and the list
// in DispatchTableOf, which makes its names callable through IDispatch.
class DictionaryBrowsingManager final
    : public ComObject<
          DualInterface<DictionaryBrowsingManager, IDictionaryBrowsing_Lookup>,
          DualInterface<DictionaryBrowsingManager, IDictionaryBrowsing_DictionaryInfo>,
          DualInterface<DictionaryBrowsingManager, IDictionaryBrowsing_EntryDetailsView>,
          DualInterface<DictionaryBrowsingManager, IDictionaryBrowsing_DictionaryWatcher>,
          DualInterface<DictionaryBrowsingManager, IDictionaryBrowsing_UDEditing>,
          DualInterface<DictionaryBrowsingManager, IDictionaryBrowsing_JEUDEditorHelper>,
          DualInterface<DictionaryBrowsingManager, IDictionaryBrowsing_ExportImport>,
          DualInterface<DictionaryBrowsingManager, IDictionaryBrowsing_ExportEntry>> {
  public:
    explicit DictionaryBrowsingManager(IDispatch* preferences);
    ~DictionaryBrowsingManager() override;

    // Ignores the requested interface id and gives the same merged table for each, so a script
    // holding the Lookup dispatch pointer can still call members of the other interfaces, such as
    // FileSuffix, by name.
    static const DispatchTable<DictionaryBrowsingManager>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<
            DictionaryBrowsingManager, IDictionaryBrowsing_Lookup,
            IDictionaryBrowsing_DictionaryInfo, IDictionaryBrowsing_EntryDetailsView,
            IDictionaryBrowsing_DictionaryWatcher, IDictionaryBrowsing_UDEditing,
            IDictionaryBrowsing_JEUDEditorHelper, IDictionaryBrowsing_ExportImport,
            IDictionaryBrowsing_ExportEntry>();
    }
    // The class inherits IDispatch several times, so a direct conversion would be ambiguous; going
    // through one chosen interface settles it. The pointer carries no added reference.
    IDispatch* AsDispatch() { return static_cast<IDictionaryBrowsing_Lookup*>(this); }

    // IDictionaryBrowsing
    HRESULT get_TranslationPreferencesObject(IDispatch** transPrefs) override;
    // Hands out a new schema object at each call, so clients must not compare schemas by pointer.
    HRESULT get_DictionaryBrowsingSchema(IDispatch** schema) override;
    // IDictionaryBrowsing_Lookup
    HRESULT get_SupportedLookupOns(VARIANT* values) override;
    // The names are StartsWith, ExactMatch, RoughMatch and AllEntries. A mode outside this list,
    // such as EndsWith, makes Lookup deliver no entries.
    HRESULT get_SupportedLookupModes(VARIANT* values) override;
    // Names are matched with case: "Noun" filters, while "noun" matches nothing.
    HRESULT get_SupportedLookupPOSes(VARIANT* values) override;
    // Entries reach the callback one by one, and a null item marks the end. S_OK here does not
    // mean that the engine succeeded: a failed lookup shows only as an end mark without entries. A
    // callback that answers S_FALSE gets no further entries but still gets the end mark. Delivery
    // may outlast the manager.
    HRESULT Lookup(BSTR text, BSTR lookupOn, BSTR lookupMode, BSTR lookupPOS,
                   IDispatch* lookupResultCallback) override;
    // IDictionaryBrowsing_DictionaryInfo
    HRESULT get_NumberOfEntries(BSTR dictionaryName, ULONG* count) override;
    HRESULT get_FileSize(BSTR dictionaryName, ULONG* size) override;
    // Writes 1 or 0, not VARIANT_TRUE, which is -1; compare with zero.
    HRESULT get_Modifiable(BSTR dictionaryName, LONG* modifiable) override;
    // IDictionaryBrowsing_EntryDetailsView
    HRESULT get_EditorProgID(BSTR* progID) override;
    // IDictionaryBrowsing_DictionaryWatcher
    HRESULT AddDictionaryWatcher(IDispatch* changeWatcher) override;
    HRESULT RemoveDictionaryWatcher(IDispatch* changeWatcher) override;
    // IDictionaryBrowsing_UDEditing
    HRESULT CreateNewUserDictionary(BSTR fileName) override;
    HRESULT NewEntry(IDispatch** udEntry) override;
    HRESULT ValidateEntry(IDispatch* udEntry, IDispatch* udEntryErrorInterface) override;
    // The null arguments choose the action: no original adds, no new entry deletes, both given
    // replace, and both null succeed without a change. Objects that are not entries of this
    // service give E_INVALIDARG. The entry is validated here too, whether or not ValidateEntry was
    // called before.
    HRESULT UpdateEntry(BSTR udName, IDispatch* origUDEntry, IDispatch* newUDEntry,
                        IDispatch* udEntryErrorInterface) override;
    // IDictionaryBrowsing_JEUDEditorHelper
    HRESULT get_SourceAttrNames(BSTR srcPOS, VARIANT* names) override;
    HRESULT get_SourceAttrValues(BSTR srcPOS, BSTR attrName, VARIANT* values) override;
    HRESULT get_SourceAttrDefaultValue(BSTR srcPOS, BSTR attrName, BSTR* value) override;
    HRESULT get_TranslationPOSNames(BSTR srcPOS, VARIANT* names) override;
    HRESULT get_TranslationAttrNames(BSTR trgPOS, VARIANT* names) override;
    HRESULT get_TranslationAttrValues(BSTR trgPOS, BSTR attrName, VARIANT* values) override;
    HRESULT get_TranslationAttrDefaultValue(BSTR trgPOS, BSTR attrName, BSTR* value) override;
    HRESULT get_SourceAttributeForUI(BSTR srcText, BSTR srcPOS, BSTR attrName, BSTR attrValue,
                                     BSTR* label) override;
    HRESULT get_TranslationAttributeForUI(BSTR trgText, BSTR trgPOS, BSTR attrName, BSTR attrValue,
                                          BSTR* label) override;
    HRESULT get_ValidSourcePOS(BSTR srcText, VARIANT* names) override;
    HRESULT get_ValidSourceSubPOS(BSTR srcText, BSTR srcPOS, VARIANT* names) override;
    // IDictionaryBrowsing_ExportImport
    HRESULT Export(VARIANT arrayOfEntries, IDispatch* progressInterface, BSTR* exportText) override;
    HRESULT Import(BSTR dictionaryName, BSTR importText, IDispatch* progressInterface,
                   IDispatch* ErrorInterface) override;
    HRESULT get_FileSuffix(BSTR* suffix) override;
    // IDictionaryBrowsing_ExportEntry
    HRESULT ExportOneEntry(IDispatch* entryInterface, BSTR* exportText) override;
    HRESULT GetExportHeader(BSTR* exportHeader) override;
    HRESULT GetExportFooter(BSTR* exportFooter) override;

  private:
    // A clone of the preference set that lists one dictionary, or none.
    ComPtr<IDispatch> PreferencesFor(std::u16string_view dictionary) const;
    // False, with the outputs filled, when a new entry is a duplicate or
    // the check could not be completed.
    bool DuplicateCheck(IDispatch* preferences, IDispatch* original, IDispatch* entry,
                        struct ValidationOutputs& out);
    // The manager itself seen through its helper interface. No reference is added, so the caller
    // must not release it.
    IDictionaryBrowsing_JEUDEditorHelper* Helper() {
        return static_cast<IDictionaryBrowsing_JEUDEditorHelper*>(this);
    }

    // Declared first so that it is destroyed last: the module stays locked until the members below
    // have released their objects.
    ModuleLockHolder moduleLock_{EngineModuleLock()};
    // Shared with the caller. Narrowing to one dictionary is done on a clone from PreferencesFor,
    // so the caller's set keeps its dictionary list.
    ComPtr<IDispatch> preferences_;
    // Shared ownership, so the watcher list lives as long as its last holder, which need not be
    // the manager.
    std::shared_ptr<ManagerWatchers> watchers_;
};

inline constexpr std::u16string_view kJEEntryEditorProgID = u"ZPDictEntryEditor_JE.Application";

}  // namespace je
