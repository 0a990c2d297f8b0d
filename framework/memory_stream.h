// A stream over bytes in memory, for objects persisted into registry values.
#pragma once

#include <vector>

#include "platform/com/comobject.h"
#include "platform/com/objidl.h"

class MemoryStream final : public ComObject<IStream> {
  public:
    explicit MemoryStream(std::vector<BYTE> bytes = {}) : bytes_(std::move(bytes)) {}
    const std::vector<BYTE>& Bytes() const { return bytes_; }

    HRESULT QueryInterface(REFIID riid, void** out) override;
    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override;
    HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    HRESULT SetSize(ULARGE_INTEGER size) override;
    HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override;
    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Revert() override { return S_OK; }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override;
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override;
    HRESULT Stat(STATSTG* statstg, DWORD flags) override;
    HRESULT Clone(IStream** out) override;

  private:
    std::vector<BYTE> bytes_;
    std::size_t position_ = 0;
};
