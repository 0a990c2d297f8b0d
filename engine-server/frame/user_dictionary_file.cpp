/*
 * Opens, reads, edits and saves one user dictionary for COM clients. Load opens the file and
 * enters the object in the open-file table; until then the calls that need the file answer E_FAIL.
 * Lookups hold the gate shared, while Load, Save and the edits hold it exclusively. The three
 * edits share EditEntry, and cursors into the file leave through HandOut as iterators that keep
 * this object alive. Failures of the file object arrive as exceptions and are turned into HRESULTs
 * in each call. The destructor saves and closes the file, then leaves the table.
 */
#include "engine-server/frame/user_dictionary_file.h"

#include <cstring>
#include <optional>

#include "ej-engine/dictionary/dictionary_exceptions.h"
#include "ej-engine/dictionary/multi_stream_file.h"
#include "engine-server/frame/ud_entry_group.h"
#include "engine-server/frame/ud_entry_iterators.h"
#include "engine-server/frame/user_dictionary_table.h"
#include "platform/com/hresult_error.h"
#include "platform/com/taskmem.h"
#include "platform/win32/paths.h"

namespace {

// A std::u16string must not be built from a null pointer, so null from a client becomes an empty
// text.
std::u16string TextOf(const WCHAR* text) { return text ? std::u16string(text) : std::u16string(); }

// The answer of a reading call that failed with an exception.
HRESULT ReadFailure() {
    try {
        // Rethrows the exception being handled in order to sort it by type, so this may be called
        // only from inside a catch block; elsewhere a bare throw ends the process.
        throw;
    } catch (const ej::InvalidEntry&) {
        return E_INVALIDARG;
    } catch (const HResultError& e) {
        return e.Hr();
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace

UDFile::~UDFile() {
    // The file is written and closed before the entry goes, so that a lookup
    // waiting for the entry opens the file only after this object let it go.
    if (file_) {
        // An exception that left a destructor would end the process, so a failed save is dropped
        // and the closing goes on.
        try {
            file_->Save();
        } catch (...) {
        }
        file_.reset();
    }
    RevokeFromTable();
}

UDFile* UDFile::FromInterface(IUnknown* object) {
    ComPtr<IUDFile> file = ComPtr<IUnknown>(object).As<IUDFile>();
    // The result carries no reference of its own; the caller's `object` has to keep the file alive
    // while it is used.
    return file ? dynamic_cast<UDFile*>(file.get()) : nullptr;
}

std::shared_ptr<ej::UDFileObject> UDFile::SharedFileObject() {
    if (!file_) return nullptr;
    // Members are destroyed in reverse order, so the file reference goes before `self`. If
    // releasing `self` then runs ~UDFile, this holder no longer shares the file that the
    // destructor closes.
    struct Holder {
        ComPtr<IUDFile> self;
        std::shared_ptr<ej::UDFileObject> file;
    };
    auto holder = std::make_shared<Holder>(Holder{ComPtr<IUDFile>(this), file_});
    // The aliasing constructor gives a pointer to the dictionary that counts references on the
    // holder, so each copy keeps both the file and this object.
    return std::shared_ptr<ej::UDFileObject>(holder, holder->file.get());
}

void UDFile::RegisterInTable() {
    // UDFile has several interface bases, and a cast to another one may give a different address.
    // Registering and revoking both use the IUDFile base so that the table sees the same pointer.
    UDFileEJROT::Table().Register(fileName_, static_cast<IUDFile*>(this));
}

void UDFile::RevokeFromTable() {
    // An empty name means that nothing was loaded, or that a failed Load has already cleaned up.
    if (!fileName_.empty()) UDFileEJROT::Table().Revoke(fileName_, static_cast<IUDFile*>(this));
}

void UDFile::HandOut(ej::UDFileCursor cursor, IUDEntryBidirectionalIterator** iterator) {
    *iterator = make_com<UDEntryBiDirIteratorFromIterator>(std::move(cursor), this, gate_).detach();
}

// ---- IUDFile

HRESULT UDFile::get_Entries(IUDEntryBidirectionalIterator** iterator) { return Begin(iterator); }

HRESULT UDFile::Begin(IUDEntryBidirectionalIterator** iterator) {
    return LowerBound(nullptr, iterator);
}

HRESULT UDFile::LowerBound(const WCHAR* headword, IUDEntryBidirectionalIterator** iterator) {
    DictionaryGateHolder holder(gate_, DictionaryGateHolder::Mode::Shared);
    // Tested only once the gate is held, because Load sets file_ under the exclusive gate and the
    // state could change while this call waits.
    if (!file_) return E_FAIL;
    if (!iterator) return E_POINTER;
    try {
        HandOut(file_->GetIteratorAt(TextOf(headword)), iterator);
        return S_OK;
    } catch (...) {
        return ReadFailure();
    }
}

HRESULT UDFile::EditEntry(Edit edit, IDispatch* oldEntry, IDispatch* newEntry,
                          IUDEntryBidirectionalIterator** iterator) {
    // A replacement in a read-only file is refused before waiting for the gate and before the
    // entries are looked at. Adding and deleting have no such test here.
    if (edit == Edit::Replace && file_ && !file_->IsModifiable()) return E_ACCESSDENIED;
    DictionaryGateHolder holder(gate_, DictionaryGateHolder::Mode::Exclusive);
    if (!file_) return E_FAIL;
    ComPtr<IUDEntryGroup> oldGroup = ComPtr<IDispatch>(oldEntry).As<IUDEntryGroup>();
    ComPtr<IUDEntryGroup> newGroup = ComPtr<IDispatch>(newEntry).As<IUDEntryGroup>();
    // For Add and Delete, oldGroup is the one entry given and newGroup stays unused; Replace needs
    // both.
    if (!oldGroup || (edit == Edit::Replace && !newGroup)) return E_POINTER;
    try {
        const ej::UDEntryInOSS_EX oldRecord = UDEntryRecordFromGroup(oldGroup.get());
        std::optional<ej::UDFileCursor> position;
        switch (edit) {
            case Edit::Add:
                position.emplace(file_->AddEntry(oldRecord));
                break;
            case Edit::Delete:
                position.emplace(file_->DeleteEntry(oldRecord));
                break;
            case Edit::Replace:
                position.emplace(
                    file_->ReplaceEntry(oldRecord, UDEntryRecordFromGroup(newGroup.get())));
                break;
        }
        if (iterator) HandOut(std::move(*position), iterator);
        return S_OK;
    } catch (const ej::InvalidEntry&) {
        // The same exception gets a different answer for each edit. An invalid entry gives
        // E_INVALIDARG for Add and Replace but E_FAIL for Delete, and a lack of space gives
        // STG_E_MEDIUMFULL for Add alone.
        return edit == Edit::Delete ? E_FAIL : E_INVALIDARG;
    } catch (const ej::NonUniqueEntry&) {
        return edit == Edit::Delete ? E_FAIL : hresult(0x80040201);
    } catch (const ej::MultiStreamFile::NotEnoughSpaceException&) {
        return edit == Edit::Add ? STG_E_MEDIUMFULL : E_FAIL;
    } catch (const HResultError& e) {
        return e.Hr();
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT UDFile::AddEntry(IDispatch* entry, IUDEntryBidirectionalIterator** iterator) {
    return EditEntry(Edit::Add, entry, nullptr, iterator);
}

HRESULT UDFile::DeleteEntry(IDispatch* entry, IUDEntryBidirectionalIterator** iterator) {
    return EditEntry(Edit::Delete, entry, nullptr, iterator);
}

HRESULT UDFile::ReplaceEntry(IDispatch* oldEntry, IDispatch* newEntry,
                             IUDEntryBidirectionalIterator** iterator) {
    return EditEntry(Edit::Replace, oldEntry, newEntry, iterator);
}

HRESULT UDFile::get_Modifiable(LONG* modifiable) {
    if (!modifiable) return E_POINTER;
    *modifiable = file_ && file_->IsModifiable() ? 1 : 0;
    return S_OK;
}

HRESULT UDFile::get_FileSize(LONG* size) {
    if (!size) return E_POINTER;
    *size = file_ ? static_cast<LONG>(file_->GetFileSize()) : 0;
    return S_OK;
}

HRESULT UDFile::get_NumberOfEntries(LONG* count) {
    if (!count) return E_POINTER;
    *count = file_ ? static_cast<LONG>(file_->GetEntryCount()) : 0;
    return S_OK;
}

// ---- IUDFileTranslation

HRESULT UDFile::FindInflectedForm(const WCHAR* word, IUDEntryBidirectionalIterator** iterator,
                                  LONG* longerEntries) {
    DictionaryGateHolder holder(gate_, DictionaryGateHolder::Mode::Shared);
    if (!file_) return E_FAIL;
    if (!iterator) return E_POINTER;
    try {
        bool longer = false;
        HandOut(file_->FindFrom(TextOf(word), &longer), iterator);
        if (longerEntries) *longerEntries = longer ? 1 : 0;
        return S_OK;
    } catch (...) {
        return ReadFailure();
    }
}

HRESULT UDFile::GetEntriesForInflectedForm(const WCHAR* word, IUDEntryIterator** iterator) {
    return GetEntriesForInflectedFormEx(word, iterator, nullptr);
}

HRESULT UDFile::GetEntriesForInflectedFormEx(const WCHAR* word, IUDEntryIterator** iterator,
                                             LONG* longerEntries) {
    DictionaryGateHolder holder(gate_, DictionaryGateHolder::Mode::Shared);
    if (!file_) return E_FAIL;
    if (!iterator) return E_POINTER;
    try {
        bool longer = false;
        std::vector<ComPtr<IUDEntryGroup>> groups;
        // All matches are copied under one shared hold of the gate, so no writer can come between
        // two of them. No match gives an empty iterator and S_OK.
        for (ej::UDFileMatchCursor match = file_->FindInitialSubstring(TextOf(word), &longer);
             !match.AtEnd(); match.Next())
            groups.push_back(make_com<COM_UDEntryGroup_EJ>(*match.Current()));
        *iterator = make_com<UDEntryIteratorFromArray>(std::move(groups)).detach();
        if (longerEntries) *longerEntries = longer ? 1 : 0;
        return S_OK;
    } catch (const HResultError& e) {
        return e.Hr();
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT UDFile::FindInitialSubstring(const WCHAR* text, IUDEntryIterator** iterator,
                                     LONG* longerEntries) {
    DictionaryGateHolder holder(gate_, DictionaryGateHolder::Mode::Shared);
    if (!file_) return E_FAIL;
    if (!iterator) return E_POINTER;
    try {
        bool longer = false;
        *iterator = make_com<UDEntryForwardIteratorFromIterator>(
                        file_->FindInitialSubstring(TextOf(text), &longer), this, gate_)
                        .detach();
        if (longerEntries) *longerEntries = longer ? 1 : 0;
        return S_OK;
    } catch (...) {
        return ReadFailure();
    }
}

// ---- IPersistFile

HRESULT UDFile::GetClassID(CLSID* pClassID) {
    if (!pClassID) return E_POINTER;
    *pClassID = CLSID_UDFile;
    return S_OK;
}

// Every change is written to the file as it is made.
HRESULT UDFile::IsDirty() { return file_ ? S_FALSE : E_FAIL; }

HRESULT UDFile::Load(LPCOLESTR pszFileName, DWORD dwMode) {
    DictionaryGateHolder holder(gate_, DictionaryGateHolder::Mode::Exclusive);
    // An object is loaded once for its life; only after a failed Load, which resets everything
    // below, can it be tried again.
    if (file_) return CO_E_ALREADYINITIALIZED;
    const bool create = (dwMode & STGM_CREATE) != 0;
    try {
        fileName_ = TextOf(pszFileName);
        file_ = ej::UDFileObject::Open(win32::SystemPath(fileName_), create);
        RegisterInTable();
        return S_OK;
    } catch (...) {
        // Revoking comes before the name is cleared, since RevokeFromTable does nothing for an
        // empty name.
        RevokeFromTable();
        file_.reset();
        fileName_.clear();
        try {
            // Throws the exception of the outer handler again, now that the object is back in its
            // unloaded state, to choose the answer by its type.
            throw;
        } catch (const ej::MultiStreamFile::FileAlreadyExistsException&) {
            return STG_E_FILEALREADYEXISTS;
        } catch (const ej::MultiStreamFile::FileNotFoundException&) {
            return STG_E_FILENOTFOUND;
        } catch (const ej::MultiStreamFile::NotEnoughSpaceException&) {
            return STG_E_MEDIUMFULL;
        } catch (...) {
            return E_FAIL;
        }
    }
}

HRESULT UDFile::Save(LPCOLESTR pszFileName, BOOL) {
    DictionaryGateHolder holder(gate_, DictionaryGateHolder::Mode::Exclusive);
    if (!file_) return E_FAIL;
    // The file can be saved only in place, which a client asks for with a null name.
    if (pszFileName) return E_NOTIMPL;
    try {
        file_->Save();
        return S_OK;
    } catch (const HResultError& e) {
        return e.Hr();
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT UDFile::SaveCompleted(LPCOLESTR) { return file_ ? S_OK : E_FAIL; }

HRESULT UDFile::GetCurFile(LPOLESTR* ppszFileName) {
    DictionaryGateHolder holder(gate_, DictionaryGateHolder::Mode::Shared);
    if (fileName_.empty()) return E_FAIL;
    if (!ppszFileName) return E_POINTER;
    // The size covers the closing null: a name of 5 characters takes (5 + 1) * 2 = 12 bytes. The
    // caller owns the copy and frees it with CoTaskMemFree.
    const std::size_t bytes = (fileName_.size() + 1) * sizeof(WCHAR);
    auto* name = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!name) return E_OUTOFMEMORY;
    std::memcpy(name, fileName_.c_str(), bytes);
    *ppszFileName = name;
    return S_OK;
}

HRESULT UDFile::InterfaceSupportsErrorInfo(REFIID riid) {
    // Only IUDFile is reported as giving error information; the other interfaces of this object,
    // IUDFileTranslation among them, get S_FALSE.
    return IsEqualIID(riid, IID_IUDFile) ? S_OK : S_FALSE;
}
