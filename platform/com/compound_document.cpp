#include "platform/com/compound_document.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/com/objidl.h"

namespace compound_file {

namespace {

HRESULT from_errno(int error, HRESULT otherwise) {
    switch (error) {
        case ENOENT:
            return STG_E_FILENOTFOUND;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return STG_E_PATHNOTFOUND;
        case EACCES:
        case EPERM:
        case EISDIR:
            return STG_E_ACCESSDENIED;
        case EROFS:
            return STG_E_DISKISWRITEPROTECTED;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return STG_E_MEDIUMFULL;
        case EMFILE:
        case ENFILE:
            return STG_E_TOOMANYOPENFILES;
        case ENOMEM:
            return STG_E_INSUFFICIENTMEMORY;
        default:
            return otherwise;
    }
}

[[noreturn]] void fail(const std::string& what, HRESULT otherwise) {
    int error = errno;
    throw StorageError(from_errno(error, otherwise), what + ": " + std::strerror(error));
}

// The flock operation that carries a sharing mode, or 0 for none.
int lock_operation(DWORD mode) {
    DWORD share = mode & 0x70;
    if ((mode & 3) != STGM_READ) return LOCK_EX;
    if (share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_READ) return LOCK_EX;
    if (share == STGM_SHARE_DENY_NONE) return 0;
    return LOCK_SH;
}

void take_lock(int fd, int operation) {
    if (operation == 0) return;
    while (flock(fd, operation | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) throw StorageError(STG_E_SHAREVIOLATION, "file is in use");
        fail("lock", STG_E_LOCKVIOLATION);
    }
}

std::string parent_folder(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A missing file, told apart from a missing folder as the system does.
[[noreturn]] void not_found(const std::string& path) {
    struct stat st {};
    bool folder = ::stat(parent_folder(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    throw StorageError(folder ? STG_E_FILENOTFOUND : STG_E_PATHNOTFOUND, "not found: " + path);
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens and locks the file, making sure the lock is on the file the path
// names now (a save may have replaced it between open and lock).
FileLock open_locked(const std::string& path, DWORD mode) {
    bool writable = (mode & 3) != STGM_READ;
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) not_found(path);
        if (fd < 0) fail("open " + path, STG_E_ACCESSDENIED);
        FileLock lock(fd);
        struct stat opened {};
        if (fstat(fd, &opened) != 0) fail("stat " + path, STG_E_READFAULT);
        if (!S_ISREG(opened.st_mode)) throw StorageError(STG_E_ACCESSDENIED, "not a file");
        take_lock(fd, lock_operation(mode));
        struct stat named {};
        if (::stat(path.c_str(), &named) == 0 && same_file(opened, named)) return lock;
    }
    throw StorageError(STG_E_SHAREVIOLATION, "file keeps changing: " + path);
}

std::vector<std::uint8_t> read_all(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0) fail("stat", STG_E_READFAULT);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("read", STG_E_READFAULT);
        }
        if (n == 0) break;  // cut short while we read
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

// Removes the temporary file unless the save went through.
class TemporaryFile {
  public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!kept_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& path() const { return path_; }
    void keep() { kept_ = true; }

  private:
    std::string path_;
    bool kept_ = false;
};

// Writes `bytes` as the file at `path`: into a new file beside it, flushed,
// then renamed over it (`replace`) or linked to the name only if it is free.
// Returns the new file, locked with `lock`.
FileLock save_file(const std::string& path, const std::vector<std::uint8_t>& bytes, int lock,
                   bool replace) {
    const std::string folder = parent_folder(path);
    std::random_device random;
    int fd = -1;
    std::string temporary_path;
    for (int attempt = 0; fd < 0; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "/.~stg%08x%08x.tmp", random(), random());
        temporary_path = folder + name;
        fd = ::open(temporary_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == ENOENT) not_found(path);
        if (fd < 0 && (errno != EEXIST || attempt > 100)) {
            fail("create " + temporary_path, STG_E_WRITEFAULT);
        }
    }
    FileLock file(fd);
    TemporaryFile temporary(temporary_path);

    struct stat old {};
    if (replace && ::stat(path.c_str(), &old) == 0) {
        fchmod(fd, old.st_mode & 07777);  // best effort: keep the old file's permissions
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("write " + temporary_path, STG_E_WRITEFAULT);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) fail("flush " + temporary_path, STG_E_WRITEFAULT);
    take_lock(fd, lock);

    if (replace) {
        if (::rename(temporary_path.c_str(), path.c_str()) != 0) {
            fail("replace " + path, STG_E_WRITEFAULT);
        }
        temporary.keep();
    } else if (::link(temporary_path.c_str(), path.c_str()) != 0) {
        if (errno == EEXIST) throw StorageError(STG_E_FILEALREADYEXISTS, "file exists: " + path);
        fail("create " + path, STG_E_WRITEFAULT);
    }
    int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd >= 0) {
        ::fsync(folder_fd);
        ::close(folder_fd);
    }
    return file;
}

ElementPtr new_root() {
    ElementPtr root = make_storage(u"Root Entry");
    root->modified = filetime_now();
    return root;
}

}  // namespace

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

std::uint64_t filetime_now() {
    using namespace std::chrono;
    constexpr std::uint64_t kUnixEpoch = 116444736000000000ull;  // 1970 in 100 ns since 1601
    auto ticks = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
    return kUnixEpoch + static_cast<std::uint64_t>(ticks);
}

CompoundDocument::CompoundDocument(std::string path, DWORD mode, FileLock lock, ElementPtr root)
    : path_(std::move(path)), mode_(mode), lock_(std::move(lock)), root_(std::move(root)) {
    if (transacted()) committed_ = clone_tree(*root_);
}

bool CompoundDocument::writable() const { return (mode_ & 3) != STGM_READ; }

bool CompoundDocument::transacted() const { return (mode_ & STGM_TRANSACTED) != 0; }

std::shared_ptr<CompoundDocument> CompoundDocument::create(const std::string& path, DWORD mode) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) fail("stat " + path, STG_E_ACCESSDENIED);
        // A new file exists at once, empty, so that others see the name taken.
        ElementPtr root = new_root();
        try {
            FileLock lock =
                save_file(path, write_compound_file(*root), lock_operation(mode), false);
            return std::shared_ptr<CompoundDocument>(
                new CompoundDocument(path, mode, std::move(lock), std::move(root)));
        } catch (const StorageError& e) {
            if (e.code() != STG_E_FILEALREADYEXISTS || !(mode & STGM_CREATE)) throw;
        }
    } else if (!(mode & STGM_CREATE)) {
        throw StorageError(STG_E_FILEALREADYEXISTS, "file exists: " + path);
    }
    // An existing file is replaced only when the new document is saved.
    FileLock lock = open_locked(path, mode);
    std::shared_ptr<CompoundDocument> document(
        new CompoundDocument(path, mode, std::move(lock), new_root()));
    document->dirty_ = true;
    document->never_saved_ = true;
    return document;
}

std::shared_ptr<CompoundDocument> CompoundDocument::open(const std::string& path, DWORD mode) {
    FileLock lock = open_locked(path, mode);
    std::vector<std::uint8_t> bytes = read_all(lock.fd());
    ElementPtr root = read_compound_file(bytes);
    return std::shared_ptr<CompoundDocument>(
        new CompoundDocument(path, mode, std::move(lock), std::move(root)));
}

void CompoundDocument::commit() {
    if (!writable()) throw StorageError(STG_E_ACCESSDENIED, "opened for reading");
    if (!dirty_) return;
    lock_ = save_file(path_, write_compound_file(*root_), lock_operation(mode_), true);
    dirty_ = false;
    never_saved_ = false;
    if (transacted()) committed_ = clone_tree(*root_);
}

void CompoundDocument::revert() {
    if (!transacted()) return;
    for (auto& [name, child] : root_->children) detach_tree(*child);
    ElementPtr copy = clone_tree(*committed_);
    root_->children = std::move(copy->children);
    root_->clsid = copy->clsid;
    root_->state_bits = copy->state_bits;
    root_->created = copy->created;
    root_->modified = copy->modified;
    dirty_ = never_saved_;
}

void CompoundDocument::close() noexcept {
    if (closed_) return;
    if (!transacted() && writable() && dirty_) {
        try {
            commit();
        } catch (...) {
            // Nothing to report to; the old file is intact.
        }
    }
    closed_ = true;
    lock_ = FileLock();
}

}  // namespace compound_file
