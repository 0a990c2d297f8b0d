/*
 * Lets clients walk user-dictionary entries through three COM iterators: two move a cursor over
 * the open file, and one moves an index over an array of entry groups made beforehand. Over the
 * file, get_Current, get_AtEnd and the single steps run as lambdas inside SharedStep, which takes
 * the file's gate and turns exceptions into HRESULTs, since none may cross a COM call. Entries
 * read there are wrapped by NewGroup into fresh group objects. The array iterator reads no file,
 * so it needs no gate.
 */
#include "engine-server/frame/ud_entry_iterators.h"

#include <unistd.h>

#include "engine-server/frame/ud_entry_group.h"
#include "platform/com/hresult_error.h"

namespace {

// One step of a file-backed iterator: the file's gate is held shared for the
// step only. A thrown HRESULT is answered as it is, anything else as E_FAIL.
template <class Step>
HRESULT SharedStep(DictionaryGate& gate, Step step) {
    DictionaryGateHolder holder(gate, DictionaryGateHolder::Mode::Shared);
    try {
        step();
        return S_OK;
    } catch (const HResultError& e) {
        return e.Hr();
    } catch (...) {
        return E_FAIL;
    }
}

// Gives a pair that tells objects of different processes apart. Despite its name, thisPtr receives
// the number passed as objectId and not an address; nothing is written if either pointer is null.
HRESULT IdentifyObject(int objectId, int* pid, int* thisPtr) {
    if (!pid || !thisPtr) return E_POINTER;
    *pid = static_cast<int>(::getpid());
    *thisPtr = objectId;
    return S_OK;
}

// The iterator of this process and class behind another object's interface,
// or null. Objects of this process are handed over as the same pointer.
template <class Iterator, class Interface>
Iterator* SameClassIterator(IUnknown* other) {
    ComPtr<Interface> iterator = ComPtr<IUnknown>(other).As<Interface>();
    // A proxy for an object of another process can answer the interface too, but no C++ object of
    // this class stands behind its pointer, so the process is checked before the dynamic_cast.
    if (!iterator || !IsObjectOfThisProcess(other)) return nullptr;
    // The local ComPtr lets go on return, so the result is usable only as long as the caller's
    // `other` keeps the object alive.
    return dynamic_cast<Iterator*>(iterator.get());
}

HRESULT NewGroup(const ej::UDEntryGroup& entry, IUDEntryGroup** group) {
    *group = make_com<COM_UDEntryGroup_EJ>(*entry).detach();
    return S_OK;
}

}  // namespace

// ---- Bidirectional over the file

UDEntryBiDirIteratorFromIterator::UDEntryBiDirIteratorFromIterator(ej::UDFileCursor cursor,
                                                                   IUDFile* file,
                                                                   DictionaryGate& gate)
    : cursor_(std::move(cursor)), file_(file), gate_(gate) {}

HRESULT UDEntryBiDirIteratorFromIterator::get_Current(IUDEntryGroup** group) {
    // The entry is read even when group is null, so such a call is a plain test for an entry at
    // the position and still fails at the end.
    return SharedStep(gate_, [&] {
        ej::UDEntryGroup entry = cursor_.Current();  // DISP_E_BADINDEX at the end
        if (group) NewGroup(entry, group);
    });
}

HRESULT UDEntryBiDirIteratorFromIterator::get_AtEnd(LONG* atEnd) {
    if (!atEnd) return E_POINTER;
    return SharedStep(gate_, [&] { *atEnd = cursor_.AtEnd() ? 1 : 0; });
}

HRESULT UDEntryBiDirIteratorFromIterator::Next() {
    return SharedStep(gate_, [&] { cursor_.Next(); });
}

HRESULT UDEntryBiDirIteratorFromIterator::Previous() {
    return SharedStep(gate_, [&] { cursor_.Prev(); });
}

HRESULT UDEntryBiDirIteratorFromIterator::get_Count(LONG* count) {
    if (!count) return E_POINTER;
    try {
        *count = static_cast<LONG>(cursor_.GetCount());
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT UDEntryBiDirIteratorFromIterator::get_Position(LONG* position) {
    if (!position) return E_POINTER;
    try {
        *position = static_cast<LONG>(cursor_.GetPosition());
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT UDEntryBiDirIteratorFromIterator::put_Position(LONG position) {
    // The sign is tested before the cast, because -1 would turn into the largest std::size_t. The
    // upper bound is left to the cursor, whose HResultError is answered with its own code.
    if (position < 0) return DISP_E_BADINDEX;
    try {
        cursor_.SetPosition(static_cast<std::size_t>(position));
        return S_OK;
    } catch (const HResultError& e) {
        return e.Hr();
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT UDEntryBiDirIteratorFromIterator::IsSame(IUnknown* other) {
    try {
        auto* iterator =
            SameClassIterator<UDEntryBiDirIteratorFromIterator, IUDEntryBidirectionalIterator>(
                other);
        if (!iterator) return S_FALSE;
        // Two separate iterators count as the same when their cursors match. S_FALSE is a success
        // code as well, so a caller has to compare with S_OK and not use SUCCEEDED.
        return iterator == this || cursor_.SameAs(iterator->cursor_) ? S_OK : S_FALSE;
    } catch (const HResultError& e) {
        return e.Hr();
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT UDEntryBiDirIteratorFromIterator::GetInternalObjectID(int* pid, int* thisPtr) {
    return IdentifyObject(objectId_, pid, thisPtr);
}

// ---- Forward over the file

UDEntryForwardIteratorFromIterator::UDEntryForwardIteratorFromIterator(ej::UDFileMatchCursor cursor,
                                                                       IUDFile* file,
                                                                       DictionaryGate& gate)
    : cursor_(std::move(cursor)), file_(file), gate_(gate) {}

HRESULT UDEntryForwardIteratorFromIterator::get_Current(IUDEntryGroup** group) {
    return SharedStep(gate_, [&] {
        ej::UDEntryGroup entry = cursor_.Current();
        if (group) NewGroup(entry, group);
    });
}

HRESULT UDEntryForwardIteratorFromIterator::get_AtEnd(LONG* atEnd) {
    if (!atEnd) return E_POINTER;
    return SharedStep(gate_, [&] { *atEnd = cursor_.AtEnd() ? 1 : 0; });
}

HRESULT UDEntryForwardIteratorFromIterator::Next() {
    return SharedStep(gate_, [&] { cursor_.Next(); });
}

// Count and position are not offered for a match cursor, and the output is left untouched; the
// array iterator answers all three calls.
HRESULT UDEntryForwardIteratorFromIterator::get_Count(LONG*) { return E_NOTIMPL; }
HRESULT UDEntryForwardIteratorFromIterator::get_Position(LONG*) { return E_NOTIMPL; }
HRESULT UDEntryForwardIteratorFromIterator::put_Position(LONG) { return E_NOTIMPL; }

HRESULT UDEntryForwardIteratorFromIterator::IsSame(IUnknown* other) {
    try {
        auto* iterator =
            SameClassIterator<UDEntryForwardIteratorFromIterator, IUDEntryIterator>(other);
        if (!iterator) return S_FALSE;
        return iterator == this || cursor_.SameAs(iterator->cursor_) ? S_OK : S_FALSE;
    } catch (const HResultError& e) {
        return e.Hr();
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT UDEntryForwardIteratorFromIterator::GetInternalObjectID(int* pid, int* thisPtr) {
    return IdentifyObject(objectId_, pid, thisPtr);
}

// ---- Over a copied array

UDEntryIteratorFromArray::UDEntryIteratorFromArray(std::vector<ComPtr<IUDEntryGroup>> groups)
    : groups_(std::move(groups)) {}

HRESULT UDEntryIteratorFromArray::get_Current(IUDEntryGroup** group) {
    // position_ runs from 0 to groups_.size(), the last value being the end. With two groups, two
    // calls of Next lead to 2, where get_AtEnd gives 1 and both get_Current and Next answer
    // DISP_E_BADINDEX. An empty array starts at its end.
    if (position_ >= groups_.size()) return DISP_E_BADINDEX;
    if (group) groups_[position_].copy_to(group);
    return S_OK;
}

HRESULT UDEntryIteratorFromArray::get_AtEnd(LONG* atEnd) {
    if (!atEnd) return E_POINTER;
    *atEnd = position_ == groups_.size() ? 1 : 0;
    return S_OK;
}

HRESULT UDEntryIteratorFromArray::Next() {
    if (position_ >= groups_.size()) return DISP_E_BADINDEX;
    ++position_;
    return S_OK;
}

HRESULT UDEntryIteratorFromArray::get_Count(LONG* count) {
    if (!count) return E_POINTER;
    *count = static_cast<LONG>(groups_.size());
    return S_OK;
}

HRESULT UDEntryIteratorFromArray::get_Position(LONG* position) {
    if (!position) return E_POINTER;
    // The end can be set but not read back: with three groups put_Position(3) succeeds, and
    // get_Position then answers DISP_E_BADINDEX.
    if (position_ >= groups_.size()) return DISP_E_BADINDEX;
    *position = static_cast<LONG>(position_);
    return S_OK;
}

HRESULT UDEntryIteratorFromArray::put_Position(LONG position) {
    if (position < 0 || static_cast<std::size_t>(position) > groups_.size()) return DISP_E_BADINDEX;
    position_ = static_cast<std::size_t>(position);
    return S_OK;
}

HRESULT UDEntryIteratorFromArray::IsSame(IUnknown* other) {
    auto* iterator = SameClassIterator<UDEntryIteratorFromArray, IUDEntryIterator>(other);
    // Only the very same object counts here; two arrays copied by equal lookups are different
    // iterators.
    return iterator == this ? S_OK : S_FALSE;
}

HRESULT UDEntryIteratorFromArray::GetInternalObjectID(int* pid, int* thisPtr) {
    return IdentifyObject(objectId_, pid, thisPtr);
}
