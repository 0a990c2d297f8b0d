// A stream on memory for the tests of workspace writers: writes fail with failWith when it is
// set, and stop short beyond capacity bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/com/comobject.h"
#include "platform/com/memstream.h"

class LimitedStream final : public ComObject<IStream> {
  public:
    HRESULT failWith = S_OK;
    ULONGLONG capacity = UINT64_MAX;

    LimitedStream() {
        if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, inner_.put())))
            throw std::runtime_error("no memory stream");
    }

    // The bytes written so far.
    std::vector<BYTE> Bytes() const {
        STATSTG stat{};
        HGLOBAL block = nullptr;
        inner_->Stat(&stat, STATFLAG_NONAME);
        GetHGlobalFromStream(inner_.get(), &block);
        std::vector<BYTE> bytes(static_cast<std::size_t>(stat.cbSize.QuadPart));
        if (!bytes.empty()) {
            std::memcpy(bytes.data(), GlobalLock(block), bytes.size());
            GlobalUnlock(block);
        }
        return bytes;
    }

    HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
        if (FAILED(failWith)) return failWith;
        ULARGE_INTEGER position{};
        inner_->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &position);
        const ULONGLONG room = position.QuadPart < capacity ? capacity - position.QuadPart : 0;
        return inner_->Write(pv, static_cast<ULONG>(std::min<ULONGLONG>(cb, room)), pcbWritten);
    }
    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
        return inner_->Read(pv, cb, pcbRead);
    }
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
        return inner_->Seek(move, origin, newPosition);
    }
    HRESULT SetSize(ULARGE_INTEGER size) override { return inner_->SetSize(size); }
    HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
        return E_NOTIMPL;
    }
    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Revert() override { return E_NOTIMPL; }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT Stat(STATSTG* stat, DWORD flags) override { return inner_->Stat(stat, flags); }
    HRESULT Clone(IStream**) override { return E_NOTIMPL; }

  private:
    ComPtr<IStream> inner_;
};
