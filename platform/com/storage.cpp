#include "platform/com/storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>

#include "platform/com/comobject.h"
#include "platform/com/compound_document.h"
#include "platform/com/taskmem.h"
#include "platform/win32/codepage.h"

using namespace compound_file;

namespace {

// Flags we accept; the rest (conversion, delete-on-release, priority, the
// single-writer mode) are refused rather than half done.
constexpr DWORD kAccessMask = 0x3;
constexpr DWORD kShareMask = 0x70;
constexpr DWORD kRootFlags = kAccessMask | kShareMask | STGM_CREATE | STGM_TRANSACTED |
                             STGM_SIMPLE | STGM_NOSCRATCH | STGM_NOSNAPSHOT;
constexpr DWORD kElementFlags = kAccessMask | kShareMask | STGM_CREATE;
constexpr ULONG kCopyChunk = 64 * 1024;

bool writes(DWORD mode) { return (mode & kAccessMask) != STGM_READ; }
bool reads(DWORD mode) { return (mode & kAccessMask) != STGM_WRITE; }

HRESULT check_mode(DWORD mode, DWORD allowed) {
    if ((mode & ~allowed) != 0 || (mode & kAccessMask) == kAccessMask) return STG_E_INVALIDFLAG;
    DWORD share = mode & kShareMask;
    if (share > STGM_SHARE_DENY_NONE) return STG_E_INVALIDFLAG;
    return S_OK;
}

// Elements below the root are opened for exclusive use, as compound files
// require.
HRESULT check_element_mode(DWORD mode) {
    if (HRESULT hr = check_mode(mode, kElementFlags); FAILED(hr)) return hr;
    return (mode & kShareMask) == STGM_SHARE_EXCLUSIVE ? S_OK : STG_E_INVALIDFLAG;
}

template <class F>
HRESULT guarded(F&& f) {
    try {
        return f();
    } catch (const StorageError& e) {
        return e.Code();
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    } catch (const std::length_error&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
}

// File names go to the system in UTF-8; unpaired surrogates have no UTF-8
// form and make the name invalid.
std::optional<std::string> utf8_path(const WCHAR* path) {
    try {
        std::string out = Utf16ToUtf8(path, InvalidText::Strict);
        if (out.empty()) return std::nullopt;
        return out;
    } catch (const TextConversionError&) {
        return std::nullopt;
    }
}

FILETIME to_filetime(std::uint64_t ticks) {
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}
std::uint64_t from_filetime(const FILETIME& t) {
    return t.dwLowDateTime | (static_cast<std::uint64_t>(t.dwHighDateTime) << 32);
}

LPOLESTR task_string(std::u16string_view text) {
    auto* out = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
    if (!out) throw std::bad_alloc();
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = 0;
    return out;
}

// What Stat and the enumerator report about an element.
struct ElementStat {
    std::u16string name;
    DWORD type;
    std::uint64_t size;
    std::uint64_t created;
    std::uint64_t modified;
    CLSID clsid;
    DWORD state_bits;

    explicit ElementStat(const Element& e)
        : name(e.name),
          type(e.IsStorage() ? STGTY_STORAGE : STGTY_STREAM),
          size(e.IsStorage() ? 0 : e.data.size()),
          created(e.created),
          modified(e.modified),
          clsid(e.clsid),
          state_bits(e.stateBits) {}

    void Fill(STATSTG* out, DWORD mode, DWORD flag) const {
        *out = STATSTG{};
        out->pwcsName = (flag & STATFLAG_NONAME) ? nullptr : task_string(name);
        out->type = type;
        out->cbSize.QuadPart = size;
        out->mtime = to_filetime(modified);
        out->ctime = to_filetime(created);
        out->grfMode = mode;
        out->clsid = clsid;
        out->grfStateBits = state_bits;
    }
};

// Holds one reference and releases it.
template <class T>
class Held {
  public:
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (p_) p_->Release();
    }
    T** out() { return &p_; }
    T* operator->() const { return p_; }
    T* get() const { return p_; }

  private:
    T* p_ = nullptr;
};

HRESULT write_all(IStream* stream, const std::vector<std::uint8_t>& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ULONG chunk = static_cast<ULONG>(std::min<std::size_t>(data.size() - done, kCopyChunk));
        ULONG written = 0;
        HRESULT hr = stream->Write(data.data() + done, chunk, &written);
        if (FAILED(hr)) return hr;
        if (written != chunk) return STG_E_MEDIUMFULL;
        done += chunk;
    }
    return S_OK;
}

// Which children of a storage a copy leaves out.
struct CopyExclusions {
    bool storages = false;
    bool streams = false;
    std::vector<std::u16string> names;

    bool Excludes(const Element& e) const {
        if (e.IsStorage() ? storages : streams) return true;
        return std::any_of(names.begin(), names.end(),
                           [&](const std::u16string& n) { return CompareNames(n, e.name) == 0; });
    }
};

HRESULT copy_contents(const Element& source, IStorage* dest, const CopyExclusions& exclusions);

// Writes one element into `dest` under `name`; `replace` decides whether an
// element already there gives way.
HRESULT copy_element(const Element& e, IStorage* dest, const std::u16string& name, bool replace) {
    const DWORD create = (replace ? STGM_CREATE : STGM_FAILIFTHERE) | STGM_SHARE_EXCLUSIVE;
    if (!e.IsStorage()) {
        Held<IStream> stream;
        HRESULT hr = dest->CreateStream(name.c_str(), create | STGM_WRITE, 0, 0, stream.out());
        return FAILED(hr) ? hr : write_all(stream.get(), e.data);
    }
    Held<IStorage> storage;
    HRESULT hr = E_FAIL;
    if (replace) {
        // Storages already there are merged into, as a storage copy does.
        hr = dest->OpenStorage(name.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                               nullptr, 0, storage.out());
    }
    if (FAILED(hr)) {
        hr = dest->CreateStorage(name.c_str(), create | STGM_READWRITE, 0, 0, storage.out());
    }
    if (FAILED(hr)) return hr;
    return copy_contents(e, storage.get(), CopyExclusions{});
}

HRESULT copy_contents(const Element& source, IStorage* dest, const CopyExclusions& exclusions) {
    HRESULT hr = dest->SetClass(source.clsid);
    if (FAILED(hr)) return hr;
    for (const auto& [name, child] : source.children) {
        if (exclusions.Excludes(*child)) continue;
        hr = copy_element(*child, dest, name, true);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

class StatEnumerator final : public ComObject<IEnumSTATSTG> {
  public:
    StatEnumerator(std::shared_ptr<const std::vector<ElementStat>> entries, std::size_t next)
        : entries_(std::move(entries)), next_(next) {}

    HRESULT Next(ULONG celt, STATSTG* rgelt, ULONG* pceltFetched) override {
        if (!rgelt || (celt != 1 && !pceltFetched)) return STG_E_INVALIDPOINTER;
        ULONG fetched = 0;
        HRESULT hr = guarded([&] {
            for (; fetched < celt && next_ < entries_->size(); ++fetched, ++next_) {
                (*entries_)[next_].Fill(&rgelt[fetched], 0, STATFLAG_DEFAULT);
            }
            return S_OK;
        });
        if (FAILED(hr)) {
            for (ULONG i = 0; i < fetched; ++i) CoTaskMemFree(rgelt[i].pwcsName);
            next_ -= fetched;
            fetched = 0;
        }
        if (pceltFetched) *pceltFetched = fetched;
        if (FAILED(hr)) return hr;
        return fetched == celt ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG celt) override {
        std::size_t left = entries_->size() - next_;
        next_ += std::min<std::size_t>(celt, left);
        return celt <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        next_ = 0;
        return S_OK;
    }
    HRESULT Clone(IEnumSTATSTG** ppenum) override {
        if (!ppenum) return STG_E_INVALIDPOINTER;
        *ppenum = nullptr;
        return guarded([&] {
            *ppenum = new StatEnumerator(entries_, next_);
            return S_OK;
        });
    }

  private:
    std::shared_ptr<const std::vector<ElementStat>> entries_;
    std::size_t next_;
};

// What every handle on an element of a document shares.
class ElementHandle {
  protected:
    ElementHandle(std::shared_ptr<CompoundDocument> document, ElementPtr element, DWORD mode)
        : document_(std::move(document)), element_(std::move(element)), mode_(mode) {}

    // STG_E_REVERTED once the element was destroyed or reverted, or the
    // root closed.
    HRESULT Usable() const {
        return document_->Closed() || element_->detached ? STG_E_REVERTED : S_OK;
    }
    HRESULT Writable() const { return writes(mode_) ? S_OK : STG_E_ACCESSDENIED; }
    void Changed() { document_->MarkDirty(); }

    std::shared_ptr<CompoundDocument> document_;
    ElementPtr element_;
    DWORD mode_;
};

class StreamObject final : public ComObject<IStream>, private ElementHandle {
  public:
    StreamObject(std::shared_ptr<CompoundDocument> document, ElementPtr element, DWORD mode,
                 std::uint64_t position = 0)
        : ElementHandle(std::move(document), std::move(element), mode), position_(position) {}

    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
        if (pcbRead) *pcbRead = 0;
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        std::lock_guard lock(document_->Mutex());
        if (HRESULT hr = Usable(); FAILED(hr)) return hr;
        if (!reads(mode_)) return STG_E_ACCESSDENIED;
        ULONG n = read_locked(pv, cb);
        if (pcbRead) *pcbRead = n;
        return S_OK;
    }

    HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
        if (pcbWritten) *pcbWritten = 0;
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        std::lock_guard lock(document_->Mutex());
        if (HRESULT hr = Usable(); FAILED(hr)) return hr;
        if (HRESULT hr = Writable(); FAILED(hr)) return hr;
        if (cb == 0) return S_OK;
        if (position_ > kMaxStreamSize || cb > kMaxStreamSize - position_) return STG_E_MEDIUMFULL;
        return guarded([&] {
            std::vector<std::uint8_t>& data = element_->data;
            if (data.size() < position_ + cb) data.resize(position_ + cb);
            std::memcpy(data.data() + position_, pv, cb);
            position_ += cb;
            Changed();
            if (pcbWritten) *pcbWritten = cb;
            return S_OK;
        });
    }

    HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override {
        std::lock_guard lock(document_->Mutex());
        if (HRESULT hr = Usable(); FAILED(hr)) return hr;
        std::uint64_t base;
        switch (dwOrigin) {
            case STREAM_SEEK_SET:
                base = 0;
                break;
            case STREAM_SEEK_CUR:
                base = position_;
                break;
            case STREAM_SEEK_END:
                base = element_->data.size();
                break;
            default:
                return STG_E_INVALIDFUNCTION;
        }
        std::int64_t move = dlibMove.QuadPart;
        std::uint64_t target;
        if (move < 0) {
            std::uint64_t back = 0 - static_cast<std::uint64_t>(move);
            if (back > base) return STG_E_INVALIDFUNCTION;
            target = base - back;
        } else {
            if (static_cast<std::uint64_t>(move) > UINT64_MAX - base) return STG_E_INVALIDFUNCTION;
            target = base + static_cast<std::uint64_t>(move);
        }
        position_ = target;
        if (plibNewPosition) plibNewPosition->QuadPart = target;
        return S_OK;
    }

    HRESULT SetSize(ULARGE_INTEGER libNewSize) override {
        std::lock_guard lock(document_->Mutex());
        if (HRESULT hr = Usable(); FAILED(hr)) return hr;
        if (HRESULT hr = Writable(); FAILED(hr)) return hr;
        if (libNewSize.QuadPart > kMaxStreamSize) return STG_E_MEDIUMFULL;
        return guarded([&] {
            element_->data.resize(static_cast<std::size_t>(libNewSize.QuadPart));
            Changed();
            return S_OK;
        });
    }

    HRESULT CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                   ULARGE_INTEGER* pcbWritten) override {
        if (pcbRead) pcbRead->QuadPart = 0;
        if (pcbWritten) pcbWritten->QuadPart = 0;
        if (!pstm) return STG_E_INVALIDPOINTER;
        std::uint64_t total_read = 0, total_written = 0;
        std::vector<std::uint8_t> buffer(kCopyChunk);
        HRESULT hr = S_OK;
        while (total_read < cb.QuadPart) {
            ULONG want =
                static_cast<ULONG>(std::min<std::uint64_t>(cb.QuadPart - total_read, kCopyChunk));
            ULONG got;
            {
                // Not held while writing: the destination may be a stream of
                // this same document.
                std::lock_guard lock(document_->Mutex());
                if (hr = Usable(); FAILED(hr)) break;
                if (!reads(mode_)) {
                    hr = STG_E_ACCESSDENIED;
                    break;
                }
                got = read_locked(buffer.data(), want);
            }
            if (got == 0) break;
            total_read += got;
            ULONG written = 0;
            hr = pstm->Write(buffer.data(), got, &written);
            total_written += written;
            if (FAILED(hr)) break;
            if (written < got) {
                hr = STG_E_MEDIUMFULL;
                break;
            }
        }
        if (pcbRead) pcbRead->QuadPart = total_read;
        if (pcbWritten) pcbWritten->QuadPart = total_written;
        return hr;
    }

    // Streams have no transaction of their own.
    HRESULT Commit(DWORD) override {
        std::lock_guard lock(document_->Mutex());
        return Usable();
    }
    HRESULT Revert() override {
        std::lock_guard lock(document_->Mutex());
        return Usable();
    }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }

    HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) override {
        if (!pstatstg) return STG_E_INVALIDPOINTER;
        std::lock_guard lock(document_->Mutex());
        if (HRESULT hr = Usable(); FAILED(hr)) return hr;
        return guarded([&] {
            ElementStat(*element_).Fill(pstatstg, mode_, grfStatFlag);
            return S_OK;
        });
    }

    HRESULT Clone(IStream** ppstm) override {
        if (!ppstm) return STG_E_INVALIDPOINTER;
        *ppstm = nullptr;
        std::lock_guard lock(document_->Mutex());
        if (HRESULT hr = Usable(); FAILED(hr)) return hr;
        return guarded([&] {
            *ppstm = new StreamObject(document_, element_, mode_, position_);
            return S_OK;
        });
    }

  private:
    ULONG read_locked(void* pv, ULONG cb) {
        const std::vector<std::uint8_t>& data = element_->data;
        if (position_ >= data.size()) return 0;
        ULONG n = static_cast<ULONG>(std::min<std::uint64_t>(cb, data.size() - position_));
        std::memcpy(pv, data.data() + position_, n);
        position_ += n;
        return n;
    }

    std::uint64_t position_;
};

class StorageObject final : public ComObject<IStorage>, private ElementHandle {
  public:
    // `root_name` is set for the root: Stat reports the file's name.
    StorageObject(std::shared_ptr<CompoundDocument> document, ElementPtr element, DWORD mode,
                  int depth, std::optional<std::u16string> root_name = std::nullopt)
        : ElementHandle(std::move(document), std::move(element), mode),
          depth_(depth),
          root_name_(std::move(root_name)) {}

    ~StorageObject() {
        if (root_name_) {
            std::lock_guard lock(document_->Mutex());
            document_->Close();
        }
    }

    HRESULT CreateStream(const OLECHAR* pwcsName, DWORD grfMode, DWORD, DWORD,
                         IStream** ppstm) override {
        return create_element(pwcsName, grfMode, ppstm, Element::Kind::Stream);
    }
    HRESULT OpenStream(const OLECHAR* pwcsName, void* reserved1, DWORD grfMode, DWORD,
                       IStream** ppstm) override {
        if (reserved1) return STG_E_INVALIDPARAMETER;
        return open_element(pwcsName, grfMode, ppstm, Element::Kind::Stream);
    }
    HRESULT CreateStorage(const OLECHAR* pwcsName, DWORD grfMode, DWORD, DWORD,
                          IStorage** ppstg) override {
        return create_element(pwcsName, grfMode, ppstg, Element::Kind::Storage);
    }
    HRESULT OpenStorage(const OLECHAR* pwcsName, IStorage* pstgPriority, DWORD grfMode,
                        SNB snbExclude, DWORD, IStorage** ppstg) override {
        if (pstgPriority || snbExclude) return STG_E_INVALIDPARAMETER;
        return open_element(pwcsName, grfMode, ppstg, Element::Kind::Storage);
    }

    HRESULT CopyTo(DWORD ciidExclude, const IID* rgiidExclude, SNB snbExclude,
                   IStorage* pstgDest) override {
        if (!pstgDest || (ciidExclude && !rgiidExclude)) return STG_E_INVALIDPOINTER;
        if (pstgDest == this) return STG_E_ACCESSDENIED;
        return guarded([&] {
            CopyExclusions exclusions;
            for (DWORD i = 0; i < ciidExclude; ++i) {
                exclusions.storages |= rgiidExclude[i] == IID_IStorage;
                exclusions.streams |= rgiidExclude[i] == IID_IStream;
            }
            for (SNB name = snbExclude; name && *name; ++name) exclusions.names.emplace_back(*name);
            ElementPtr snapshot;
            {
                std::lock_guard lock(document_->Mutex());
                if (HRESULT hr = Usable(); FAILED(hr)) return hr;
                snapshot = CloneTree(*element_);
            }
            return copy_contents(*snapshot, pstgDest, exclusions);
        });
    }

    HRESULT MoveElementTo(const OLECHAR* pwcsName, IStorage* pstgDest, const OLECHAR* pwcsNewName,
                          DWORD grfFlags) override {
        if (!pwcsName || !pstgDest || !pwcsNewName) return STG_E_INVALIDPOINTER;
        if (grfFlags != STGMOVE_MOVE && grfFlags != STGMOVE_COPY) return STG_E_INVALIDFLAG;
        return guarded([&] {
            ElementPtr snapshot;
            {
                std::lock_guard lock(document_->Mutex());
                if (HRESULT hr = Usable(); FAILED(hr)) return hr;
                if (grfFlags == STGMOVE_MOVE) {
                    if (HRESULT hr = Writable(); FAILED(hr)) return hr;
                }
                auto it = element_->children.find(pwcsName);
                if (it == element_->children.end()) return STG_E_FILENOTFOUND;
                snapshot = CloneTree(*it->second);
            }
            HRESULT hr = copy_element(*snapshot, pstgDest, pwcsNewName, false);
            if (FAILED(hr) || grfFlags == STGMOVE_COPY) return hr;
            std::lock_guard lock(document_->Mutex());
            remove_child(pwcsName);
            return S_OK;
        });
    }

    HRESULT Commit(DWORD) override {
        std::lock_guard lock(document_->Mutex());
        if (HRESULT hr = Usable(); FAILED(hr)) return hr;
        // Storages below the root are direct: their changes are already in
        // the root's tree.
        if (!root_name_ || !writes(mode_)) return S_OK;
        return guarded([&] {
            document_->Commit();
            return S_OK;
        });
    }

    HRESULT Revert() override {
        std::lock_guard lock(document_->Mutex());
        if (HRESULT hr = Usable(); FAILED(hr)) return hr;
        if (root_name_)
            return guarded([&] {
                document_->Revert();
                return S_OK;
            });
        return S_OK;
    }

    HRESULT EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** ppenum) override {
        if (!ppenum) return STG_E_INVALIDPOINTER;
        *ppenum = nullptr;
        std::lock_guard lock(document_->Mutex());
        if (HRESULT hr = Usable(); FAILED(hr)) return hr;
        return guarded([&] {
            auto entries = std::make_shared<std::vector<ElementStat>>();
            entries->reserve(element_->children.size());
            for (const auto& [name, child] : element_->children) entries->emplace_back(*child);
            *ppenum = new StatEnumerator(std::move(entries), 0);
            return S_OK;
        });
    }

    HRESULT DestroyElement(const OLECHAR* pwcsName) override {
        if (!pwcsName) return STG_E_INVALIDPOINTER;
        std::lock_guard lock(document_->Mutex());
        if (HRESULT hr = Usable(); FAILED(hr)) return hr;
        if (HRESULT hr = Writable(); FAILED(hr)) return hr;
        return remove_child(pwcsName) ? S_OK : STG_E_FILENOTFOUND;
    }

    HRESULT RenameElement(const OLECHAR* pwcsOldName, const OLECHAR* pwcsNewName) override {
        if (!pwcsOldName || !pwcsNewName) return STG_E_INVALIDPOINTER;
        std::lock_guard lock(document_->Mutex());
        if (HRESULT hr = Usable(); FAILED(hr)) return hr;
        if (HRESULT hr = Writable(); FAILED(hr)) return hr;
        if (!IsValidName(pwcsNewName)) return STG_E_INVALIDNAME;
        return guarded([&] {
            auto& children = element_->children;
            auto it = children.find(pwcsOldName);
            if (it == children.end()) return STG_E_FILENOTFOUND;
            auto there = children.find(pwcsNewName);
            if (there != children.end() && there != it) return STG_E_FILEALREADYEXISTS;
            auto node = children.extract(it);
            node.key() = pwcsNewName;
            node.mapped()->name = pwcsNewName;
            children.insert(std::move(node));
            Touch();
            return S_OK;
        });
    }

    HRESULT SetElementTimes(const OLECHAR* pwcsName, const FILETIME* pctime, const FILETIME*,
                            const FILETIME* pmtime) override {
        std::lock_guard lock(document_->Mutex());
        if (HRESULT hr = Usable(); FAILED(hr)) return hr;
        if (HRESULT hr = Writable(); FAILED(hr)) return hr;
        Element* target = element_.get();
        if (pwcsName) {
            auto it = element_->children.find(pwcsName);
            if (it == element_->children.end()) return STG_E_FILENOTFOUND;
            target = it->second.get();
        }
        // The format keeps times for storages only; access times not at all.
        if (!target->IsStorage()) return S_OK;
        if (pctime) target->created = from_filetime(*pctime);
        if (pmtime) target->modified = from_filetime(*pmtime);
        Changed();
        return S_OK;
    }

    HRESULT SetClass(REFCLSID clsid) override {
        std::lock_guard lock(document_->Mutex());
        if (HRESULT hr = Usable(); FAILED(hr)) return hr;
        if (HRESULT hr = Writable(); FAILED(hr)) return hr;
        element_->clsid = clsid;
        Changed();
        return S_OK;
    }

    HRESULT SetStateBits(DWORD grfStateBits, DWORD grfMask) override {
        std::lock_guard lock(document_->Mutex());
        if (HRESULT hr = Usable(); FAILED(hr)) return hr;
        if (HRESULT hr = Writable(); FAILED(hr)) return hr;
        element_->stateBits = (element_->stateBits & ~grfMask) | (grfStateBits & grfMask);
        Changed();
        return S_OK;
    }

    HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) override {
        if (!pstatstg) return STG_E_INVALIDPOINTER;
        std::lock_guard lock(document_->Mutex());
        if (HRESULT hr = Usable(); FAILED(hr)) return hr;
        return guarded([&] {
            ElementStat stat(*element_);
            if (root_name_) stat.name = *root_name_;
            stat.Fill(pstatstg, mode_, grfStatFlag);
            return S_OK;
        });
    }

  private:
    void Touch() {
        element_->modified = FileTimeNow();
        Changed();
    }

    bool remove_child(const OLECHAR* name) {
        auto it = element_->children.find(name);
        if (it == element_->children.end()) return false;
        DetachTree(*it->second);
        element_->children.erase(it);
        Touch();
        return true;
    }

    template <class Interface>
    HRESULT create_element(const OLECHAR* name, DWORD mode, Interface** out, Element::Kind kind) {
        if (!out) return STG_E_INVALIDPOINTER;
        *out = nullptr;
        if (!name) return STG_E_INVALIDPOINTER;
        if (HRESULT hr = check_element_mode(mode); FAILED(hr)) return hr;
        std::lock_guard lock(document_->Mutex());
        if (HRESULT hr = Usable(); FAILED(hr)) return hr;
        if (HRESULT hr = Writable(); FAILED(hr)) return hr;
        if (!IsValidName(name)) return STG_E_INVALIDNAME;
        // Deeper trees could not be read back.
        if (kind == Element::Kind::Storage && depth_ + 1 >= kMaxNesting) {
            return STG_E_INSUFFICIENTMEMORY;
        }
        return guarded([&] {
            auto& children = element_->children;
            auto it = children.find(name);
            if (it != children.end()) {
                if (!(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
                DetachTree(*it->second);
                children.erase(it);
            }
            ElementPtr element =
                kind == Element::Kind::Stream ? MakeStream(name) : MakeStorage(name);
            if (kind == Element::Kind::Storage)
                element->created = element->modified = FileTimeNow();
            children.emplace(element->name, element);
            Touch();
            *out = make_handle<Interface>(element, mode);
            return S_OK;
        });
    }

    template <class Interface>
    HRESULT open_element(const OLECHAR* name, DWORD mode, Interface** out, Element::Kind kind) {
        if (!out) return STG_E_INVALIDPOINTER;
        *out = nullptr;
        if (!name) return STG_E_INVALIDPOINTER;
        if (HRESULT hr = check_element_mode(mode); FAILED(hr)) return hr;
        if (mode & STGM_CREATE) return STG_E_INVALIDFLAG;
        std::lock_guard lock(document_->Mutex());
        if (HRESULT hr = Usable(); FAILED(hr)) return hr;
        if (writes(mode) && !writes(mode_)) return STG_E_ACCESSDENIED;
        auto it = element_->children.find(name);
        if (it == element_->children.end() || it->second->kind != kind) return STG_E_FILENOTFOUND;
        return guarded([&] {
            *out = make_handle<Interface>(it->second, mode);
            return S_OK;
        });
    }

    template <class Interface>
    Interface* make_handle(const ElementPtr& element, DWORD mode) {
        if constexpr (std::is_same_v<Interface, IStream>) {
            return new StreamObject(document_, element, mode);
        } else {
            return new StorageObject(document_, element, mode, depth_ + 1);
        }
    }

    int depth_;  // 0 for the root
    std::optional<std::u16string> root_name_;
};

HRESULT open_root(const WCHAR* pwcsName, DWORD grfMode, IStorage** ppstgOpen, bool create) {
    std::optional<std::string> path = utf8_path(pwcsName);
    if (!path) return STG_E_INVALIDNAME;
    return guarded([&] {
        auto document = create ? CompoundDocument::Create(*path, grfMode)
                               : CompoundDocument::Open(*path, grfMode);
        ElementPtr root = document->Root();
        *ppstgOpen = new StorageObject(std::move(document), std::move(root), grfMode, 0,
                                       std::u16string(pwcsName));
        return S_OK;
    });
}

}  // namespace

HRESULT StgCreateDocfile(const WCHAR* pwcsName, DWORD grfMode, DWORD reserved,
                         IStorage** ppstgOpen) {
    if (!ppstgOpen) return STG_E_INVALIDPOINTER;
    *ppstgOpen = nullptr;
    // Without a name the system would make a temporary file; nothing here
    // needs one.
    if (!pwcsName) return STG_E_INVALIDNAME;
    if (reserved) return STG_E_INVALIDPARAMETER;
    if (HRESULT hr = check_mode(grfMode, kRootFlags); FAILED(hr)) return hr;
    if (!writes(grfMode)) return STG_E_INVALIDFLAG;
    return open_root(pwcsName, grfMode, ppstgOpen, true);
}

HRESULT StgOpenStorage(const WCHAR* pwcsName, IStorage* pstgPriority, DWORD grfMode, SNB snbExclude,
                       DWORD reserved, IStorage** ppstgOpen) {
    if (!ppstgOpen) return STG_E_INVALIDPOINTER;
    *ppstgOpen = nullptr;
    if (!pwcsName) return STG_E_INVALIDNAME;
    if (reserved) return STG_E_INVALIDPARAMETER;
    // Opening from a priority storage and excluding elements are not
    // supported.
    if (pstgPriority || snbExclude) return STG_E_INVALIDFUNCTION;
    if (HRESULT hr = check_mode(grfMode, kRootFlags & ~STGM_CREATE); FAILED(hr)) return hr;
    return open_root(pwcsName, grfMode, ppstgOpen, false);
}

HRESULT StgIsStorageFile(const WCHAR* pwcsName) {
    if (!pwcsName) return STG_E_INVALIDNAME;
    std::optional<std::string> path = utf8_path(pwcsName);
    if (!path) return STG_E_INVALIDNAME;
    int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? STG_E_FILENOTFOUND : STG_E_ACCESSDENIED;
    win32::UniqueFd file(fd);
    std::uint8_t header[format::kHeaderSize];
    std::size_t done = 0;
    while (done < sizeof header) {
        ssize_t n = ::read(fd, header + done, sizeof header - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return STG_E_READFAULT;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done == sizeof header && HasSignature(header) ? S_OK : S_FALSE;
}
