#include "platform/win32/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "platform/win32/file_calls.h"
#include "platform/win32/system_error.h"

namespace win32 {

namespace {

// Short whatever the target's name, so that a target near the file-name
// limit still has room for its temporary; O_EXCL makes it unique.
std::string TemporaryName() {
    static thread_local std::mt19937_64 random{std::random_device{}() ^
                                               (std::uint64_t(getpid()) << 32)};
    char name[32];
    std::snprintf(name, sizeof name, ".zt-%016llx.tmp", static_cast<unsigned long long>(random()));
    return name;
}

bool IsTemporaryName(const std::string& name) {
    return name.size() > 8 && name.starts_with(".zt-") && name.ends_with(".tmp");
}

// A writer holds this lock on its temporary file from its creation to its
// end, so a temporary file nobody holds it on was left by a writer that died.
// The byte lies past any content, where no other lock of ours goes.
bool LockTemporary(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = std::numeric_limits<off_t>::max() - 1;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// The path still names the open file (no one has removed or replaced it).
bool StillNamed(int fd, const std::filesystem::path& path) {
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace

void RemoveStaleTemporaryFiles(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::filesystem::path path = it->path();
        if (!IsTemporaryName(path.filename().string())) continue;
        UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat status;
        if (!fd || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        // Taken, the lock keeps a writer that has just made the file from using
        // it: that writer picks another name.
        if (LockTemporary(fd.get())) ::unlink(path.c_str());
    }
}

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target) : target_(std::move(target)) {
    if (target_.filename().empty()) throw FileSystemError(EISDIR, "Cannot save", target_);
    RemoveStaleTemporaryFiles(target_.parent_path());
    // A replaced file keeps its permissions; a new one gets the umask's.
    struct stat status;
    bool existing = ::stat(target_.c_str(), &status) == 0;
    mode_t mode = existing ? (status.st_mode & 07777) : 0666;
    for (int attempt = 0; attempt < 100 && !fd_; ++attempt) {
        temporary_ = target_.parent_path() / TemporaryName();
        fd_.reset(file_calls::CreateNew(temporary_.c_str(), O_WRONLY | O_CLOEXEC, mode));
        if (!fd_ && errno != EEXIST) break;
        // Lost to a cleaner that took the file for a stale one: it removes it.
        // (Where the system has no such locks, no cleaner removes anything.)
        if (fd_ && !LockTemporary(fd_.get()) && (errno == EAGAIN || errno == EACCES)) fd_.reset();
        // A cleaner may also have taken its lock, removed the file and let go before
        // ours: then the name no longer leads to our file.
        if (fd_ && !StillNamed(fd_.get(), temporary_)) fd_.reset();
    }
    if (!fd_) throw FileSystemError(errno, "Cannot create a temporary file for", target_);
    if (existing && ::fchmod(fd_.get(), mode) != 0) Fail(errno, "Cannot set the permissions of");
}

AtomicFileWriter::~AtomicFileWriter() {
    if (!committed_) Discard();
}

void AtomicFileWriter::Discard() {
    if (!fd_) return;
    fd_.reset();
    ::unlink(temporary_.c_str());
}

void AtomicFileWriter::Fail(int error, const char* operation) {
    Discard();
    throw FileSystemError(error, operation, target_);
}

void AtomicFileWriter::Write(std::span<const std::byte> data) {
    if (!fd_ || committed_) throw FileSystemError(EBADF, "Cannot write", target_);
    while (!data.empty()) {
        ssize_t n = file_calls::Write(fd_.get(), data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(errno, "Cannot write");
        data = data.subspan(static_cast<std::size_t>(n));
    }
}

void AtomicFileWriter::Write(std::string_view text) { Write(std::as_bytes(std::span(text))); }

void AtomicFileWriter::Commit(Placement placement) {
    if (!fd_ || committed_) throw FileSystemError(EBADF, "Cannot save", target_);
    if (file_calls::Sync(fd_.get()) != 0) Fail(errno, "Cannot flush");
    PutInPlace(placement);
    committed_ = true;
    // The new file is in place; only the durability of the rename is left.
    std::filesystem::path folder = target_.parent_path().empty() ? "." : target_.parent_path();
    UniqueFd directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory || file_calls::Sync(directory.get()) != 0)
        throw FileSystemError(errno, "Cannot flush the folder of", target_);
}

void AtomicFileWriter::PutInPlace(Placement placement) {
    if (placement == Placement::Replace) {
        if (file_calls::Rename(temporary_.c_str(), target_.c_str()) != 0)
            Fail(errno, "Cannot replace");
        return;
    }
    // A second link takes the name only while it is free; then the temporary
    // name goes.
    if (file_calls::Link(temporary_.c_str(), target_.c_str()) != 0) Fail(errno, "Cannot create");
    ::unlink(temporary_.c_str());
}

UniqueFd AtomicFileWriter::TakeDescriptor() {
    if (!committed_) throw FileSystemError(EBADF, "Not saved yet", target_);
    return std::move(fd_);
}

}  // namespace win32
