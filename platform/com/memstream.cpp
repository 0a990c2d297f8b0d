#include "platform/com/memstream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/com/comobject.h"

namespace {

// Streams on memory keep 32-bit sizes.
constexpr ULONGLONG kMaxSize = 0xFFFFFFFFu;

// The block shared by a stream and its clones.
class SharedBlock {
  public:
    SharedBlock(HGLOBAL handle, bool free_on_release)
        : handle_(handle), free_on_release_(free_on_release), size_(GlobalSize(handle)) {}
    ~SharedBlock() {
        if (free_on_release_) GlobalFree(handle_);
    }
    SharedBlock(const SharedBlock&) = delete;
    SharedBlock& operator=(const SharedBlock&) = delete;

    HGLOBAL Handle() const { return handle_; }

    ULONGLONG size() {
        std::lock_guard lock(mutex_);
        return size_;
    }

    ULONG Read(ULONGLONG position, void* out, ULONG count) {
        std::lock_guard lock(mutex_);
        if (position >= size_) return 0;
        const ULONG n = static_cast<ULONG>(std::min<ULONGLONG>(count, size_ - position));
        if (n) {
            auto* data = static_cast<BYTE*>(GlobalLock(handle_));
            std::memcpy(out, data + position, n);
            GlobalUnlock(handle_);
        }
        return n;
    }

    HRESULT Write(ULONGLONG position, const void* in, ULONG count) {
        std::lock_guard lock(mutex_);
        const ULONGLONG end = position + count;
        if (end > kMaxSize) return STG_E_MEDIUMFULL;
        if (end > size_) {
            // Grow geometrically so that many small writes stay cheap.
            const SIZE_T capacity = GlobalSize(handle_);
            if (end > capacity) {
                const ULONGLONG wanted = std::min(kMaxSize, std::max<ULONGLONG>(end, capacity * 2));
                if (!GlobalReAlloc(handle_, wanted, GMEM_MOVEABLE)) return STG_E_MEDIUMFULL;
            }
            Zero(size_, end);
            size_ = end;
        }
        auto* data = static_cast<BYTE*>(GlobalLock(handle_));
        std::memcpy(data + position, in, count);
        GlobalUnlock(handle_);
        return S_OK;
    }

    HRESULT resize(ULONGLONG size) {
        std::lock_guard lock(mutex_);
        if (size != GlobalSize(handle_) && !GlobalReAlloc(handle_, size, GMEM_MOVEABLE))
            return STG_E_MEDIUMFULL;
        if (size > size_) Zero(size_, size);
        size_ = size;
        return S_OK;
    }

  private:
    // Bytes past the old end may hold what an earlier, longer stream left.
    void Zero(ULONGLONG from, ULONGLONG to) {
        if (to <= from) return;
        auto* data = static_cast<BYTE*>(GlobalLock(handle_));
        std::memset(data + from, 0, to - from);
        GlobalUnlock(handle_);
    }

    std::mutex mutex_;
    HGLOBAL handle_;
    bool free_on_release_;
    ULONGLONG size_;
};

class HGlobalStream : public ComObject<IStream> {
  public:
    HGlobalStream(std::shared_ptr<SharedBlock> block, ULONGLONG position)
        : block_(std::move(block)), position_(position) {}

    HGLOBAL Handle() const { return block_->Handle(); }

    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        const ULONG n = block_->Read(position_, pv, cb);
        position_ += n;
        if (pcbRead) *pcbRead = n;
        return S_OK;
    }

    HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
        if (pcbWritten) *pcbWritten = 0;
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        if (cb == 0) return S_OK;
        HRESULT hr = block_->Write(position_, pv, cb);
        if (FAILED(hr)) return hr;
        position_ += cb;
        if (pcbWritten) *pcbWritten = cb;
        return S_OK;
    }

    HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override {
        LONGLONG base;
        switch (dwOrigin) {
            case STREAM_SEEK_SET:
                base = 0;
                break;
            case STREAM_SEEK_CUR:
                base = static_cast<LONGLONG>(position_);
                break;
            case STREAM_SEEK_END:
                base = static_cast<LONGLONG>(block_->size());
                break;
            default:
                return STG_E_INVALIDFUNCTION;
        }
        const LONGLONG move = dlibMove.QuadPart;
        if (move < -base || (move > 0 && static_cast<ULONGLONG>(move) > kMaxSize - base))
            return STG_E_INVALIDFUNCTION;
        position_ = static_cast<ULONGLONG>(base + move);
        if (plibNewPosition) plibNewPosition->QuadPart = position_;
        return S_OK;
    }

    HRESULT SetSize(ULARGE_INTEGER libNewSize) override {
        if (libNewSize.QuadPart > kMaxSize) return STG_E_INVALIDFUNCTION;
        return block_->resize(libNewSize.QuadPart);
    }

    HRESULT CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                   ULARGE_INTEGER* pcbWritten) override {
        if (!pstm) return STG_E_INVALIDPOINTER;
        // Through a buffer: the target may be a clone sharing this block.
        std::vector<BYTE> buffer(std::min<ULONGLONG>(cb.QuadPart, 64 * 1024));
        ULONGLONG read_total = 0, written_total = 0;
        HRESULT hr = S_OK;
        while (read_total < cb.QuadPart) {
            const ULONG want =
                static_cast<ULONG>(std::min<ULONGLONG>(buffer.size(), cb.QuadPart - read_total));
            ULONG got = 0;
            Read(buffer.data(), want, &got);
            if (got == 0) break;
            read_total += got;
            ULONG written = 0;
            hr = pstm->Write(buffer.data(), got, &written);
            written_total += written;
            if (FAILED(hr) || written < got) break;
        }
        if (pcbRead) pcbRead->QuadPart = read_total;
        if (pcbWritten) pcbWritten->QuadPart = written_total;
        return hr;
    }

    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Revert() override { return S_OK; }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }

    HRESULT Stat(STATSTG* pstatstg, DWORD) override {
        if (!pstatstg) return STG_E_INVALIDPOINTER;
        *pstatstg = STATSTG{};
        pstatstg->type = STGTY_STREAM;
        pstatstg->cbSize.QuadPart = block_->size();
        pstatstg->grfMode = STGM_READWRITE;
        return S_OK;
    }

    HRESULT Clone(IStream** ppstm) override {
        if (!ppstm) return STG_E_INVALIDPOINTER;
        *ppstm = new (std::nothrow) HGlobalStream(block_, position_);
        return *ppstm ? S_OK : E_OUTOFMEMORY;
    }

  private:
    std::shared_ptr<SharedBlock> block_;
    ULONGLONG position_;
};

}  // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, IStream** ppstm) {
    if (!ppstm) return E_INVALIDARG;
    *ppstm = nullptr;
    HGLOBAL owned = nullptr;
    if (!hGlobal) {
        hGlobal = owned = GlobalAlloc(GMEM_MOVEABLE | GMEM_NODISCARD, 0);
        if (!hGlobal) return E_OUTOFMEMORY;
    }
    try {
        auto block = std::make_shared<SharedBlock>(hGlobal, fDeleteOnRelease != FALSE);
        *ppstm = new HGlobalStream(std::move(block), 0);
    } catch (const std::bad_alloc&) {
        GlobalFree(owned);
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT GetHGlobalFromStream(IStream* pstm, HGLOBAL* phglobal) {
    if (!pstm || !phglobal) return E_INVALIDARG;
    auto* stream = dynamic_cast<HGlobalStream*>(pstm);
    if (!stream) return E_INVALIDARG;
    *phglobal = stream->Handle();
    return S_OK;
}
