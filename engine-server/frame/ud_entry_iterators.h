// The entry sets a user-dictionary file object hands out: iterators over a
// position in the file (bidirectional or forward) and over a copied array of
// entry groups. Each element read is a new entry group. A file-backed
// iterator holds its file object for its whole life and holds the file's gate
// shared for each step only, so writers run between steps and the iterator
// stays valid while others add or delete entries.
#pragma once

#include <vector>

#include "ej-engine/dictionary/ud_file_object.h"
#include "engine-server/frame/dictionary_gate.h"
#include "engine-server/frame/engine_module.h"
#include "engine-server/frame/internal_object_identification.h"
#include "engine-server/frame/ud_file_interfaces.h"
#include "platform/com/dispatch_table.h"

class UDEntryBiDirIteratorFromIterator final
    : public DispatchObject<UDEntryBiDirIteratorFromIterator, IUDEntryBidirectionalIterator,
                            IInternalObjectIdentification> {
  public:
    // The file object is kept alive through `file`; `gate` is its gate.
    UDEntryBiDirIteratorFromIterator(ej::UDFileCursor cursor, IUDFile* file, DictionaryGate& gate);
    // Its IDispatch answers no names.
    static const DispatchTable<UDEntryBiDirIteratorFromIterator>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<UDEntryBiDirIteratorFromIterator>();
    }

    HRESULT get_Current(IUDEntryGroup** group) override;
    HRESULT get_AtEnd(LONG* atEnd) override;
    HRESULT Next() override;
    HRESULT get_Count(LONG* count) override;
    HRESULT get_Position(LONG* position) override;
    HRESULT put_Position(LONG position) override;
    HRESULT IsSame(IUnknown* other) override;
    HRESULT Previous() override;
    HRESULT GetInternalObjectID(int* pid, int* thisPtr) override;

  private:
    ModuleLockHolder moduleLock_{EngineModuleLock()};
    int objectId_ = NewInternalObjectID();
    ej::UDFileCursor cursor_;
    ComPtr<IUDFile> file_;
    DictionaryGate& gate_;
};

class UDEntryForwardIteratorFromIterator final
    : public DispatchObject<UDEntryForwardIteratorFromIterator, IUDEntryIterator,
                            IInternalObjectIdentification> {
  public:
    UDEntryForwardIteratorFromIterator(ej::UDFileMatchCursor cursor, IUDFile* file,
                                       DictionaryGate& gate);
    // Its IDispatch answers no names.
    static const DispatchTable<UDEntryForwardIteratorFromIterator>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<UDEntryForwardIteratorFromIterator>();
    }

    HRESULT get_Current(IUDEntryGroup** group) override;
    HRESULT get_AtEnd(LONG* atEnd) override;
    HRESULT Next() override;
    HRESULT get_Count(LONG* count) override;
    HRESULT get_Position(LONG* position) override;
    HRESULT put_Position(LONG position) override;
    HRESULT IsSame(IUnknown* other) override;
    HRESULT GetInternalObjectID(int* pid, int* thisPtr) override;

  private:
    ModuleLockHolder moduleLock_{EngineModuleLock()};
    int objectId_ = NewInternalObjectID();
    ej::UDFileMatchCursor cursor_;
    ComPtr<IUDFile> file_;
    DictionaryGate& gate_;
};

class UDEntryIteratorFromArray final
    : public DispatchObject<UDEntryIteratorFromArray, IUDEntryIterator,
                            IInternalObjectIdentification> {
  public:
    explicit UDEntryIteratorFromArray(std::vector<ComPtr<IUDEntryGroup>> groups);
    // Its IDispatch answers no names.
    static const DispatchTable<UDEntryIteratorFromArray>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<UDEntryIteratorFromArray>();
    }

    HRESULT get_Current(IUDEntryGroup** group) override;
    HRESULT get_AtEnd(LONG* atEnd) override;
    HRESULT Next() override;
    HRESULT get_Count(LONG* count) override;
    HRESULT get_Position(LONG* position) override;
    HRESULT put_Position(LONG position) override;
    HRESULT IsSame(IUnknown* other) override;
    HRESULT GetInternalObjectID(int* pid, int* thisPtr) override;

  private:
    ModuleLockHolder moduleLock_{EngineModuleLock()};
    int objectId_ = NewInternalObjectID();
    std::vector<ComPtr<IUDEntryGroup>> groups_;
    std::size_t position_ = 0;
};
