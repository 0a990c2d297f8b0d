#include "framework/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <new>

HRESULT MemoryStream::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_ISequentialStream)) {
        *out = static_cast<ISequentialStream*>(this);
        AddRef();
        return S_OK;
    }
    return ComObject<IStream>::QueryInterface(riid, out);
}

HRESULT MemoryStream::Read(void* pv, ULONG cb, ULONG* pcbRead) {
    if (!pv && cb) return STG_E_INVALIDPOINTER;
    std::size_t available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
    std::size_t count = std::min<std::size_t>(cb, available);
    if (count) std::memcpy(pv, bytes_.data() + position_, count);
    position_ += count;
    if (pcbRead) *pcbRead = static_cast<ULONG>(count);
    return count == cb ? S_OK : S_FALSE;
}

HRESULT MemoryStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten) {
    if (!pv && cb) return STG_E_INVALIDPOINTER;
    try {
        if (bytes_.size() < position_ + cb) bytes_.resize(position_ + cb);
    } catch (const std::bad_alloc&) {
        return STG_E_MEDIUMFULL;
    }
    if (cb) std::memcpy(bytes_.data() + position_, pv, cb);
    position_ += cb;
    if (pcbWritten) *pcbWritten = cb;
    return S_OK;
}

HRESULT MemoryStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
    LONGLONG base = 0;
    if (origin == STREAM_SEEK_CUR)
        base = static_cast<LONGLONG>(position_);
    else if (origin == STREAM_SEEK_END)
        base = static_cast<LONGLONG>(bytes_.size());
    else if (origin != STREAM_SEEK_SET)
        return STG_E_INVALIDFUNCTION;
    LONGLONG target = base + move.QuadPart;
    if (target < 0) return STG_E_INVALIDFUNCTION;
    position_ = static_cast<std::size_t>(target);
    if (newPosition) newPosition->QuadPart = position_;
    return S_OK;
}

HRESULT MemoryStream::SetSize(ULARGE_INTEGER size) {
    try {
        bytes_.resize(static_cast<std::size_t>(size.QuadPart));
    } catch (...) {
        return STG_E_MEDIUMFULL;
    }
    return S_OK;
}

HRESULT MemoryStream::CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) {
    return E_NOTIMPL;
}

HRESULT MemoryStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
    return STG_E_INVALIDFUNCTION;
}

HRESULT MemoryStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
    return STG_E_INVALIDFUNCTION;
}

HRESULT MemoryStream::Stat(STATSTG* statstg, DWORD) {
    if (!statstg) return STG_E_INVALIDPOINTER;
    *statstg = STATSTG{};
    statstg->type = STGTY_STREAM;
    statstg->cbSize.QuadPart = bytes_.size();
    return S_OK;
}

HRESULT MemoryStream::Clone(IStream** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}
