// An in-memory IStream for tests, which can be told to fail or to stop short.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/com/objidl.h"

// AddRef and Release count nothing and never delete, so the test owns the object and must keep it
// alive while a pointer to it is in use. Reads and writes move one shared position.
class TestMemoryStream final : public IStream {
  public:
    std::vector<BYTE> bytes;
    std::size_t position = 0;
    // Checked with FAILED, so a success code such as S_FALSE stored here does not stop a call.
    HRESULT failWith = S_OK;          // returned by every Read/Write when set
    std::size_t capacity = SIZE_MAX;  // writes stop short beyond this size

    TestMemoryStream() = default;
    explicit TestMemoryStream(std::vector<BYTE> content) : bytes(std::move(content)) {}

    HRESULT QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == IID_ISequentialStream || riid == IID_IStream) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }

    // With 5 bytes held and the position at 3, a request for 4 copies 2 and returns S_FALSE. From
    // the end or beyond it copies none.
    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
        if (FAILED(failWith)) return failWith;
        std::size_t n =
            position < bytes.size() ? std::min<std::size_t>(cb, bytes.size() - position) : 0;
        if (n) std::memcpy(pv, bytes.data() + position, n);
        position += n;
        if (pcbRead) *pcbRead = static_cast<ULONG>(n);
        return n == cb ? S_OK : S_FALSE;
    }
    // A write cut off by the capacity still returns S_OK, so only the count tells: with capacity
    // 10 and position 8, a write of 5 stores 2.
    HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
        if (FAILED(failWith)) return failWith;
        std::size_t n = position < capacity ? std::min<std::size_t>(cb, capacity - position) : 0;
        // Grows only. After a seek beyond the end, the gap before the new data is filled with
        // zeros.
        if (bytes.size() < position + n) bytes.resize(position + n);
        if (n) std::memcpy(bytes.data() + position, pv, n);
        position += n;
        if (pcbWritten) *pcbWritten = static_cast<ULONG>(n);
        return S_OK;
    }
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
        LONGLONG base = origin == STREAM_SEEK_SET   ? 0
                        : origin == STREAM_SEEK_CUR ? static_cast<LONGLONG>(position)
                                                    : static_cast<LONGLONG>(bytes.size());
        position = static_cast<std::size_t>(base + move.QuadPart);
        if (newPosition) newPosition->QuadPart = position;
        return S_OK;
    }
    // Leaves the position alone; after shrinking it may lie beyond the end, where Read gives
    // nothing.
    HRESULT SetSize(ULARGE_INTEGER size) override {
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
        return S_OK;
    }
    HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
        return E_NOTIMPL;
    }
    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Revert() override { return S_OK; }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
    HRESULT Clone(IStream**) override { return E_NOTIMPL; }
};
