#include "platform/win32/mapping.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/win32/codepage.h"
#include "platform/win32/errors.h"
#include "platform/win32/file_object.h"
#include "platform/win32/last_error.h"
#include "platform/win32/system_error.h"

using win32::FileObject;
using win32::KernelObjectTable;
using win32::UniqueFd;

namespace {

// Shared memory names: the user's own prefix, then the Windows name in UTF-8
// with every byte outside [A-Za-z0-9._-] escaped, so that distinct names stay
// distinct and none can reach outside the prefix. Long names end in a hash.
std::string SharedMemoryName(std::u16string_view name) {
    std::string utf8 = Utf16ToUtf8(name);
    std::string escaped;
    for (unsigned char c : utf8) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '.' || c == '_' || c == '-') {
            escaped += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            escaped += hex;
        }
    }
    if (escaped.size() > 200) {
        std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
        for (unsigned char c : utf8) hash = (hash ^ c) * 1099511628211ULL;
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "~%016llx", static_cast<unsigned long long>(hash));
        escaped = escaped.substr(0, 150) + suffix;
    }
    return "/ztpro." + std::to_string(getuid()) + ".map." + escaped;
}

// Every process holds a shared flock on each named object it has open.
// Creating, opening and closing run under one exclusive lock of the user's,
// so "nobody else holds it" can be checked and acted on without a race: an
// object nobody holds is left over from a process that died, and is removed.
class NamespaceLock {
  public:
    NamespaceLock()
        : fd_(shm_open(("/ztpro." + std::to_string(getuid()) + ".map-lock").c_str(),
                       O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (!fd_) throw Failure(errno);
        while (flock(fd_.get(), LOCK_EX) != 0) {
            if (errno != EINTR) throw Failure(errno);
        }
    }

    struct Failure : std::system_error {
        explicit Failure(int error)
            : std::system_error(error, std::generic_category(), "mapping name lock") {}
    };

  private:
    UniqueFd fd_;  // closing it releases the lock
};

bool HeldByNobodyElse(int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0; }

class MappingObject final : public win32::KernelObject {
  public:
    MappingObject(UniqueFd fd, ULONGLONG size, bool writable, std::string sharedName = {})
        : fd(std::move(fd)), size(size), writable(writable), sharedName(std::move(sharedName)) {}

    ~MappingObject() override {
        if (sharedName.empty()) return;
        try {
            NamespaceLock lock;
            if (HeldByNobodyElse(fd.get())) shm_unlink(sharedName.c_str());
        } catch (const NamespaceLock::Failure&) {
            // The object stays; the next process to find it unheld removes it.
        }
    }

    const UniqueFd fd;
    const ULONGLONG size;
    const bool writable;
    const std::string sharedName;
};

// Opens the named object, removing it first when it is left over.
UniqueFd OpenShared(const std::string& name, int mode) {
    UniqueFd fd(shm_open(name.c_str(), mode | O_CLOEXEC, 0));
    if (fd && HeldByNobodyElse(fd.get())) {
        shm_unlink(name.c_str());
        fd.reset();
        errno = ENOENT;
    }
    return fd;
}

HANDLE InsertShared(UniqueFd fd, bool writable, const std::string& name) {
    struct stat status;
    if (fstat(fd.get(), &status) != 0 || flock(fd.get(), LOCK_SH) != 0) {
        win32::SetLastErrorFromErrno();
        return nullptr;
    }
    return KernelObjectTable::insert(
        new MappingObject(std::move(fd), static_cast<ULONGLONG>(status.st_size), writable, name));
}

HANDLE CreateSharedMemory(ULONGLONG size, bool writable, const std::u16string& name) {
    if (size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (name.empty()) {
        UniqueFd fd(memfd_create("ztpro-mapping", MFD_CLOEXEC));
        if (!fd || ftruncate(fd.get(), static_cast<off_t>(size)) != 0) {
            win32::SetLastErrorFromErrno();
            return nullptr;
        }
        SetLastError(ERROR_SUCCESS);
        return KernelObjectTable::insert(new MappingObject(std::move(fd), size, writable));
    }
    std::string sharedName = SharedMemoryName(name);
    try {
        NamespaceLock lock;
        if (UniqueFd existing = OpenShared(sharedName, O_RDWR)) {
            HANDLE handle = InsertShared(std::move(existing), writable, sharedName);
            if (handle) SetLastError(ERROR_ALREADY_EXISTS);
            return handle;
        }
        UniqueFd fd(shm_open(sharedName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!fd) {
            win32::SetLastErrorFromErrno();
            return nullptr;
        }
        if (ftruncate(fd.get(), static_cast<off_t>(size)) != 0) {
            win32::SetLastErrorFromErrno();
            shm_unlink(sharedName.c_str());
            return nullptr;
        }
        HANDLE handle = InsertShared(std::move(fd), writable, sharedName);
        if (handle) SetLastError(ERROR_SUCCESS);
        return handle;
    } catch (const NamespaceLock::Failure& e) {
        win32::SetLastErrorFromErrno(e.code().value());
        return nullptr;
    }
}

HANDLE OpenSharedMemory(DWORD access, const std::u16string& name) {
    if (name.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool writable = access & FILE_MAP_WRITE;
    std::string sharedName = SharedMemoryName(name);
    try {
        NamespaceLock lock;
        UniqueFd fd = OpenShared(sharedName, writable ? O_RDWR : O_RDONLY);
        if (!fd) {
            win32::SetLastErrorFromErrno();
            return nullptr;
        }
        return InsertShared(std::move(fd), writable, sharedName);
    } catch (const NamespaceLock::Failure& e) {
        win32::SetLastErrorFromErrno(e.code().value());
        return nullptr;
    }
}

HANDLE MapFile(HANDLE handle, ULONGLONG size, bool writable) {
    auto file = KernelObjectTable::reference<FileObject>(handle);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!file->readable || (writable && !file->writable)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    struct stat status;
    if (fstat(file->fd.get(), &status) != 0) {
        win32::SetLastErrorFromErrno();
        return nullptr;
    }
    auto fileSize = static_cast<ULONGLONG>(status.st_size);
    if (size == 0) {
        if (fileSize == 0) {
            SetLastError(ERROR_FILE_INVALID);
            return nullptr;
        }
        size = fileSize;
    } else if (size > fileSize) {
        // A writable mapping grows its file; a read-only one cannot.
        if (!writable) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        if (ftruncate(file->fd.get(), static_cast<off_t>(size)) != 0) {
            win32::SetLastErrorFromErrno();
            return nullptr;
        }
    }
    // Its own descriptor, so the file handle may be closed first.
    UniqueFd fd(fcntl(file->fd.get(), F_DUPFD_CLOEXEC, 0));
    if (!fd) {
        win32::SetLastErrorFromErrno();
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return KernelObjectTable::insert(new MappingObject(std::move(fd), size, writable));
}

HANDLE CreateFileMapping(HANDLE file, DWORD protect, DWORD high, DWORD low,
                         const std::u16string& name) {
    DWORD page = protect & 0xFF;
    if (page != PAGE_READONLY && page != PAGE_READWRITE && page != PAGE_WRITECOPY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool writable = page == PAGE_READWRITE;
    ULONGLONG size = (static_cast<ULONGLONG>(high) << 32) | low;
    if (file == INVALID_HANDLE_VALUE) return CreateSharedMemory(size, writable, name);
    return MapFile(file, size, writable);
}

std::u16string NameOf(LPCSTR name) { return name ? AnsiToWide(name) : std::u16string(); }
std::u16string NameOf(LPCWSTR name) { return name ? std::u16string(name) : std::u16string(); }

// Views by base address, for unmapping and flushing.
struct Views {
    std::mutex lock;
    std::map<std::uintptr_t, std::size_t> lengths;
};

Views& views() {
    static auto* instance = new Views;
    return *instance;
}

std::size_t PageSize() {
    static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

}  // namespace

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCSTR name) {
    return CreateFileMapping(file, protect, maximumSizeHigh, maximumSizeLow, NameOf(name));
}

HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCWSTR name) {
    return CreateFileMapping(file, protect, maximumSizeHigh, maximumSizeLow, NameOf(name));
}

HANDLE OpenFileMappingA(DWORD desiredAccess, BOOL, LPCSTR name) {
    return OpenSharedMemory(desiredAccess, NameOf(name));
}

HANDLE OpenFileMappingW(DWORD desiredAccess, BOOL, LPCWSTR name) {
    return OpenSharedMemory(desiredAccess, NameOf(name));
}

LPVOID MapViewOfFile(HANDLE handle, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow,
                     SIZE_T numberOfBytesToMap) {
    auto mapping = KernelObjectTable::reference<MappingObject>(handle);
    if (!mapping) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ULONGLONG offset = (static_cast<ULONGLONG>(fileOffsetHigh) << 32) | fileOffsetLow;
    if (offset % PageSize() != 0) {
        SetLastError(ERROR_MAPPED_ALIGNMENT);
        return nullptr;
    }
    if (offset >= mapping->size || numberOfBytesToMap > mapping->size - offset) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    std::size_t length = numberOfBytesToMap ? numberOfBytesToMap : mapping->size - offset;
    bool copy = desiredAccess == FILE_MAP_COPY;
    bool write = (desiredAccess & FILE_MAP_WRITE) != 0;
    if (write && !copy && !mapping->writable) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    int protection = PROT_READ | (write || copy ? PROT_WRITE : 0);
    void* view = mmap(nullptr, length, protection, copy ? MAP_PRIVATE : MAP_SHARED,
                      mapping->fd.get(), static_cast<off_t>(offset));
    if (view == MAP_FAILED) {
        win32::SetLastErrorFromErrno();
        return nullptr;
    }
    std::lock_guard lock(views().lock);
    views().lengths[reinterpret_cast<std::uintptr_t>(view)] = length;
    return view;
}

BOOL UnmapViewOfFile(LPCVOID baseAddress) {
    std::lock_guard lock(views().lock);
    auto found = views().lengths.find(reinterpret_cast<std::uintptr_t>(baseAddress));
    if (found == views().lengths.end()) {
        SetLastError(ERROR_INVALID_ADDRESS);
        return FALSE;
    }
    munmap(const_cast<void*>(baseAddress), found->second);
    views().lengths.erase(found);
    return TRUE;
}

BOOL FlushViewOfFile(LPCVOID baseAddress, SIZE_T numberOfBytesToFlush) {
    auto address = reinterpret_cast<std::uintptr_t>(baseAddress);
    std::lock_guard lock(views().lock);
    auto view = views().lengths.upper_bound(address);
    if (view == views().lengths.begin() ||
        address >= std::prev(view)->first + std::prev(view)->second) {
        SetLastError(ERROR_INVALID_ADDRESS);
        return FALSE;
    }
    --view;
    std::uintptr_t viewEnd = view->first + view->second;
    std::uintptr_t start = address - (address - view->first) % PageSize();
    std::uintptr_t end = numberOfBytesToFlush && numberOfBytesToFlush < viewEnd - address
                             ? address + numberOfBytesToFlush
                             : viewEnd;
    if (msync(reinterpret_cast<void*>(start), end - start, MS_SYNC) != 0) {
        win32::SetLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

namespace win32 {

MappedFile::MappedFile(const std::filesystem::path& path, Pages pages) {
    UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) throw FileSystemError(errno, "Cannot open", path);
    *this = MappedFile(fd.get(), path, pages);
}

MappedFile::MappedFile(int fd, const std::filesystem::path& name, Pages pages) {
    struct stat status;
    if (fstat(fd, &status) != 0) throw FileSystemError(errno, "Cannot open", name);
    if (S_ISDIR(status.st_mode)) throw FileSystemError(EISDIR, "Cannot map", name);
    size_ = static_cast<std::size_t>(status.st_size);
    if (size_ == 0) return;
    void* view = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    if (view == MAP_FAILED) throw FileSystemError(errno, "Cannot map", name);
    data_ = static_cast<const std::byte*>(view);
    if (pages == Pages::Huge) madvise(view, size_, MADV_HUGEPAGE);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        this->~MappedFile();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

bool MappedFile::Read(void* out, std::size_t size, std::size_t offset) const {
    if (offset > size_ || size > size_ - offset) return false;
    if (size != 0) std::memcpy(out, data_ + offset, size);
    return true;
}

MappedFile::~MappedFile() {
    if (data_) munmap(const_cast<std::byte*>(data_), size_);
}

}  // namespace win32
