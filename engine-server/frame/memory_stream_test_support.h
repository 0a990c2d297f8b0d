// Streams on global memory for tests and fuzz targets, and a stream that
// fails or stops short on demand.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/com/comobject.h"
#include "platform/com/memstream.h"

// A stream on a new block holding the bytes, positioned at the start.
inline ComPtr<IStream> MemoryStreamWith(const std::vector<BYTE>& bytes = {}) {
    ComPtr<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.put())))
        throw std::runtime_error("CreateStreamOnHGlobal failed");
    if (!bytes.empty() &&
        FAILED(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr)))
        throw std::runtime_error("stream write failed");
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    return stream;
}

// The stream's contents, up to its size (not the whole block beneath it).
inline std::vector<BYTE> StreamBytes(IStream* stream) {
    STATSTG stat{};
    HGLOBAL block = nullptr;
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) ||
        FAILED(GetHGlobalFromStream(stream, &block)))
        throw std::runtime_error("not a stream on global memory");
    std::vector<BYTE> bytes(static_cast<std::size_t>(stat.cbSize.QuadPart));
    if (!bytes.empty()) {
        std::memcpy(bytes.data(), GlobalLock(block), bytes.size());
        GlobalUnlock(block);
    }
    return bytes;
}

// Passes every call to a stream on memory, except that Read and Write fail
// with failWith when it is set, and writes stop short beyond capacity bytes.
class FaultyStream final : public ComObject<IStream> {
  public:
    HRESULT failWith = S_OK;
    ULONGLONG capacity = UINT64_MAX;

    explicit FaultyStream(const std::vector<BYTE>& bytes = {}) : inner_(MemoryStreamWith(bytes)) {}

    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
        if (FAILED(failWith)) return failWith;
        return inner_->Read(pv, cb, pcbRead);
    }
    HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
        if (FAILED(failWith)) return failWith;
        ULARGE_INTEGER position{};
        inner_->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &position);
        ULONGLONG room = position.QuadPart < capacity ? capacity - position.QuadPart : 0;
        return inner_->Write(pv, static_cast<ULONG>(std::min<ULONGLONG>(cb, room)), pcbWritten);
    }
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
        return inner_->Seek(move, origin, newPosition);
    }
    HRESULT SetSize(ULARGE_INTEGER size) override { return inner_->SetSize(size); }
    HRESULT CopyTo(IStream* target, ULARGE_INTEGER cb, ULARGE_INTEGER* read,
                   ULARGE_INTEGER* written) override {
        return inner_->CopyTo(target, cb, read, written);
    }
    HRESULT Commit(DWORD flags) override { return inner_->Commit(flags); }
    HRESULT Revert() override { return inner_->Revert(); }
    HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD type) override {
        return inner_->LockRegion(offset, cb, type);
    }
    HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD type) override {
        return inner_->UnlockRegion(offset, cb, type);
    }
    HRESULT Stat(STATSTG* stat, DWORD flags) override { return inner_->Stat(stat, flags); }
    HRESULT Clone(IStream** out) override { return inner_->Clone(out); }

  private:
    ComPtr<IStream> inner_;
};
