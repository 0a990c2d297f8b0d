/*
 * Keeps a compound file as a tree in memory and writes it back by replacing the whole file. Create
 * and Open obtain a locked descriptor and a root element; changes then stay in memory until
 * Commit, or until Close for a direct-mode document. SaveFile locks the new file before it takes
 * the name, and the document holds that descriptor so the sharing mode lasts. Transacted documents
 * also keep a copy of the last committed tree, from which Revert restores. Failures travel as
 * StorageError, with errno values translated to storage codes.
 */
#include "platform/com/compound_document.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <span>

#include "platform/com/objidl.h"
#include "platform/win32/atomic_file.h"
#include "platform/win32/system_error.h"

namespace compound_file {

namespace {

using win32::AtomicFileWriter;
using win32::UniqueFd;

HRESULT FromErrno(int error, HRESULT otherwise) {
    switch (error) {
        case ENOENT:
            return STG_E_FILENOTFOUND;
        case EEXIST:
            return STG_E_FILEALREADYEXISTS;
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

[[noreturn]] void Fail(const std::string& what, HRESULT otherwise) {
    // Read errno first, since building the message may change it. For the same reason callers come
    // here straight after the failing call.
    int error = errno;
    throw StorageError(FromErrno(error, otherwise), what + ": " + std::strerror(error));
}

// The flock operation that carries a sharing mode, or 0 for none.
int LockOperation(DWORD mode) {
    DWORD share = mode & 0x70;
    // Write access is tested first, so a writer locks exclusively even with STGM_SHARE_DENY_NONE.
    // A reader with that flag takes no lock, while one with STGM_SHARE_DENY_WRITE, or with no
    // sharing bits at all, falls through to the shared lock.
    if ((mode & 3) != STGM_READ) return LOCK_EX;
    if (share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_READ) return LOCK_EX;
    if (share == STGM_SHARE_DENY_NONE) return 0;
    return LOCK_SH;
}

void TakeLock(int fd, int operation) {
    if (operation == 0) return;
    // LOCK_NB makes a conflict fail at once as a sharing violation instead of blocking the caller
    // until the other holder closes.
    while (flock(fd, operation | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) throw StorageError(STG_E_SHAREVIOLATION, "file is in use");
        Fail("lock", STG_E_LOCKVIOLATION);
    }
}

std::string ParentFolder(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A missing file, told apart from a missing folder as the system does.
[[noreturn]] void NotFound(const std::string& path) {
    struct stat st {};
    bool folder = ::stat(ParentFolder(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    throw StorageError(folder ? STG_E_FILENOTFOUND : STG_E_PATHNOTFOUND, "not found: " + path);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens and locks the file, making sure the lock is on the file the path
// names now (a save may have replaced it between open and lock).
UniqueFd OpenLocked(const std::string& path, DWORD mode) {
    bool writable = (mode & 3) != STGM_READ;
    // If a save renames a new file over the path after the open, the lock obtained belongs to the
    // replaced file. The descriptor is then closed, which drops that lock, and the path is opened
    // again. The limit keeps constant replacement from looping forever.
    for (int attempt = 0; attempt < 100; ++attempt) {
        UniqueFd file(::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC));
        if (!file && errno == ENOENT) NotFound(path);
        if (!file) Fail("open " + path, STG_E_ACCESSDENIED);
        struct stat opened {};
        if (fstat(file.get(), &opened) != 0) Fail("stat " + path, STG_E_READFAULT);
        if (!S_ISREG(opened.st_mode)) throw StorageError(STG_E_ACCESSDENIED, "not a file");
        TakeLock(file.get(), LockOperation(mode));
        struct stat named {};
        if (::stat(path.c_str(), &named) == 0 && SameFile(opened, named)) return file;
    }
    throw StorageError(STG_E_SHAREVIOLATION, "file keeps changing: " + path);
}

// The open file, read where the reader asks: never more than the format
// reaches, however long the file.
class FileSource final : public ByteSource {
  public:
    // Borrows the descriptor, which must stay open while the source is in use. The size is fixed
    // here, so ReadAt may return fewer bytes than Size promises if the file shrinks later.
    explicit FileSource(int fd) : fd_(fd) {
        struct stat st {};
        if (fstat(fd, &st) != 0) Fail("stat", STG_E_READFAULT);
        size_ = static_cast<std::uint64_t>(st.st_size);
    }
    std::uint64_t Size() const override { return size_; }
    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const override {
        std::size_t done = 0;
        while (done < out.size()) {
            ssize_t n = ::pread(fd_, out.data() + done, out.size() - done,
                                static_cast<off_t>(offset + done));
            if (n < 0) {
                if (errno == EINTR) continue;
                Fail("read", STG_E_READFAULT);
            }
            if (n == 0) break;  // cut short while we read
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

  private:
    int fd_;
    std::uint64_t size_ = 0;
};

// Saves `bytes` as the file at `path` and returns the new file. It is locked
// with `lock` before it takes the name, so that no other open gets in
// between.
UniqueFd SaveFile(const std::string& path, const std::vector<std::uint8_t>& bytes, int lock,
                  AtomicFileWriter::Placement placement) {
    try {
        AtomicFileWriter writer(path);
        writer.Write(std::as_bytes(std::span(bytes)));
        TakeLock(writer.Descriptor(), lock);
        writer.Commit(placement);
        return writer.TakeDescriptor();
    } catch (const win32::FileSystemError& e) {
        // NotFound looks at the parent folder, so a save into a folder that is gone reports
        // STG_E_PATHNOTFOUND. A StorageError from TakeLock is not caught here and reaches the
        // caller unchanged.
        if (e.code().value() == ENOENT) NotFound(path);
        throw StorageError(FromErrno(e.code().value(), STG_E_WRITEFAULT), e.what());
    }
}

ElementPtr NewRoot() {
    ElementPtr root = MakeStorage(std::u16string(format::kRootEntryName));
    root->modified = FileTimeNow();
    return root;
}

}  // namespace

std::uint64_t FileTimeNow() {
    using namespace std::chrono;
    constexpr std::uint64_t kUnixEpoch = 116444736000000000ull;  // 1970 in 100 ns since 1601
    // Nanoseconds divided by 100 give FILETIME ticks: one second after the Unix epoch is 10000000
    // ticks, so the result is 116444736010000000.
    auto ticks = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
    return kUnixEpoch + static_cast<std::uint64_t>(ticks);
}

CompoundDocument::CompoundDocument(std::string path, DWORD mode, UniqueFd file, ElementPtr root)
    : path_(std::move(path)), mode_(mode), file_(std::move(file)), root_(std::move(root)) {
    // Reads root_, not the parameter, which has been moved from by now. The copy gives Revert a
    // state to return to before the first Commit.
    if (Transacted()) committed_ = CloneTree(*root_);
}

bool CompoundDocument::Writable() const { return (mode_ & 3) != STGM_READ; }

bool CompoundDocument::Transacted() const { return (mode_ & STGM_TRANSACTED) != 0; }

std::shared_ptr<CompoundDocument> CompoundDocument::Create(const std::string& path, DWORD mode) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) Fail("stat " + path, STG_E_ACCESSDENIED);
        // A new file exists at once, empty, so that others see the name taken.
        ElementPtr root = NewRoot();
        try {
            UniqueFd file = SaveFile(path, WriteCompoundFile(*root), LockOperation(mode),
                                     AtomicFileWriter::Placement::NewNameOnly);
            return std::shared_ptr<CompoundDocument>(
                new CompoundDocument(path, mode, std::move(file), std::move(root)));
        } catch (const StorageError& e) {
            // Another process may create the file between the stat and the save. With STGM_CREATE
            // that file is then handled like one that existed from the start; otherwise the error
            // goes to the caller.
            if (e.Code() != STG_E_FILEALREADYEXISTS || !(mode & STGM_CREATE)) throw;
        }
    } else if (!(mode & STGM_CREATE)) {
        throw StorageError(STG_E_FILEALREADYEXISTS, "file exists: " + path);
    }
    // An existing file is replaced only when the new document is saved.
    UniqueFd file = OpenLocked(path, mode);
    std::shared_ptr<CompoundDocument> document(
        new CompoundDocument(path, mode, std::move(file), NewRoot()));
    // The disk still holds the old content, so the empty tree counts as a change: a direct-mode
    // document replaces the file on Close even if nothing was added. A transacted one leaves the
    // old file in place unless Commit is called.
    document->dirty_ = true;
    document->neverSaved_ = true;
    return document;
}

std::shared_ptr<CompoundDocument> CompoundDocument::Open(const std::string& path, DWORD mode) {
    UniqueFd file = OpenLocked(path, mode);
    // The tree is read in full here, after any lock is taken; the descriptor is kept afterwards to
    // hold that lock.
    ElementPtr root = ReadCompoundFile(FileSource(file.get()));
    return std::shared_ptr<CompoundDocument>(
        new CompoundDocument(path, mode, std::move(file), std::move(root)));
}

void CompoundDocument::Commit() {
    if (!Writable()) throw StorageError(STG_E_ACCESSDENIED, "opened for reading");
    if (!dirty_) return;
    // The old descriptor is released by this assignment, when the new file is already locked and
    // in place, so the lock has no gap. If the save throws, file_ and dirty_ keep their values and
    // a later Commit can try again.
    file_ = SaveFile(path_, WriteCompoundFile(*root_), LockOperation(mode_),
                     AtomicFileWriter::Placement::Replace);
    dirty_ = false;
    neverSaved_ = false;
    if (Transacted()) committed_ = CloneTree(*root_);
}

void CompoundDocument::Revert() {
    if (!Transacted()) return;
    for (auto& [name, child] : root_->children) DetachTree(*child);
    // Restoring from a copy keeps committed_ intact for the next Revert. The root element itself
    // stays and just its contents are replaced, so pointers to it remain valid, unlike the
    // children detached above.
    ElementPtr copy = CloneTree(*committed_);
    root_->children = std::move(copy->children);
    root_->clsid = copy->clsid;
    root_->stateBits = copy->stateBits;
    root_->created = copy->created;
    root_->modified = copy->modified;
    // Normally the tree now matches the file and is clean. If the document was created over an
    // existing file and not yet saved, the file still has the old content, so it stays dirty and
    // Commit will write.
    dirty_ = neverSaved_;
}

void CompoundDocument::Close() noexcept {
    if (closed_) return;
    // Uncommitted changes of a transacted document are dropped here. The save has to come before
    // closed_ is set and the descriptor is let go, and its exceptions must be caught because
    // leaving a noexcept function would end the process.
    if (!Transacted() && Writable() && dirty_) {
        try {
            Commit();
        } catch (...) {
            // Nothing to report to; the old file is intact.
        }
    }
    closed_ = true;
    file_.reset();
}

}  // namespace compound_file
