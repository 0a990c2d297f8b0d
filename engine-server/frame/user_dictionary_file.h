// UDFile: one open English-to-Japanese user dictionary as a COM object. The
// open user-dictionary table makes it and loads it, so every client of the
// process that names one file shares one object; its gate lets any number of
// readers in at once and a writer alone.
#pragma once

#include <memory>
#include <string>

#include "ej-engine/dictionary/ud_file_object.h"
#include "engine-server/frame/dictionary_gate.h"
#include "engine-server/frame/engine_module.h"
#include "engine-server/frame/ud_file_interfaces.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/errorinfo.h"
#include "platform/com/objidl.h"
#include "platform/com/weak_reference.h"

// {591E5F02-4F06-421B-A805-468636BC3FFE}
inline constexpr CLSID CLSID_UDFile{
    0x591E5F02, 0x4F06, 0x421B, {0xA8, 0x05, 0x46, 0x86, 0x36, 0xBC, 0x3F, 0xFE}};

class UDFile final
    : public WeaklyReferenced<DispatchObject<UDFile, IUDFile, IUDFileTranslation, IPersistFile,
                                             ISupportErrorInfo, IWeakReferenceSource>> {
  public:
    UDFile() = default;
    ~UDFile() override;

    // Its IDispatch answers no names.
    static const DispatchTable<UDFile>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<UDFile>();
    }
    // The object behind an interface of a UDFile of this process, or null.
    static UDFile* FromInterface(IUnknown* object);

    // The open dictionary, for the dictionary model: the reference keeps this
    // object (and so its place in the open user-dictionary table) alive.
    // Null when nothing is loaded.
    std::shared_ptr<ej::UDFileObject> SharedFileObject();
    DictionaryGate& Gate() { return gate_; }

    // IUDFile
    HRESULT get_Entries(IUDEntryBidirectionalIterator** iterator) override;
    HRESULT Begin(IUDEntryBidirectionalIterator** iterator) override;
    HRESULT LowerBound(const WCHAR* headword, IUDEntryBidirectionalIterator** iterator) override;
    HRESULT AddEntry(IDispatch* entry, IUDEntryBidirectionalIterator** iterator) override;
    HRESULT DeleteEntry(IDispatch* entry, IUDEntryBidirectionalIterator** iterator) override;
    HRESULT ReplaceEntry(IDispatch* oldEntry, IDispatch* newEntry,
                         IUDEntryBidirectionalIterator** iterator) override;
    HRESULT get_Modifiable(LONG* modifiable) override;
    HRESULT get_FileSize(LONG* size) override;
    HRESULT get_NumberOfEntries(LONG* count) override;

    // IUDFileTranslation
    HRESULT FindInflectedForm(const WCHAR* word, IUDEntryBidirectionalIterator** iterator,
                              LONG* longerEntries) override;
    HRESULT GetEntriesForInflectedForm(const WCHAR* word, IUDEntryIterator** iterator) override;
    HRESULT GetEntriesForInflectedFormEx(const WCHAR* word, IUDEntryIterator** iterator,
                                         LONG* longerEntries) override;
    HRESULT FindInitialSubstring(const WCHAR* text, IUDEntryIterator** iterator,
                                 LONG* longerEntries) override;

    // IPersistFile
    HRESULT GetClassID(CLSID* pClassID) override;
    HRESULT IsDirty() override;
    HRESULT Load(LPCOLESTR pszFileName, DWORD dwMode) override;
    HRESULT Save(LPCOLESTR pszFileName, BOOL fRemember) override;
    HRESULT SaveCompleted(LPCOLESTR pszFileName) override;
    HRESULT GetCurFile(LPOLESTR* ppszFileName) override;

    // ISupportErrorInfo
    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

  private:
    enum class Edit { Add, Delete, Replace };
    HRESULT EditEntry(Edit edit, IDispatch* oldEntry, IDispatch* newEntry,
                      IUDEntryBidirectionalIterator** iterator);
    // A new iterator on the cursor, handed out with one reference.
    void HandOut(ej::UDFileCursor cursor, IUDEntryBidirectionalIterator** iterator);
    void RegisterInTable();
    void RevokeFromTable();

    ModuleLockHolder moduleLock_{EngineModuleLock()};
    std::shared_ptr<ej::UDFileObject> file_;
    std::u16string fileName_;
    DictionaryGate gate_;
};
