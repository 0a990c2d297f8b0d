#include "platform/win32/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <random>
#include <string>

#include "platform/win32/system_error.h"

namespace win32 {

namespace {

// Unique within the folder: our process id, a counter and a random part.
std::string temporaryName(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    static thread_local std::mt19937 random{std::random_device{}()};
    return "." + target.filename().string() + "." + std::to_string(getpid()) + "." +
           std::to_string(counter++) + "." + std::to_string(random() % 1000000) + ".tmp";
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target) : target_(std::move(target)) {
    if (target_.filename().empty()) throw FileSystemError(EISDIR, "Cannot save", target_);
    // A replaced file keeps its permissions; a new one gets the umask's.
    struct stat status;
    bool existing = ::stat(target_.c_str(), &status) == 0;
    mode_t mode = existing ? (status.st_mode & 07777) : 0666;
    for (int attempt = 0; attempt < 100 && !fd_; ++attempt) {
        temporary_ = target_.parent_path() / temporaryName(target_);
        fd_.reset(::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (!fd_ && errno != EEXIST) break;
    }
    if (!fd_) throw FileSystemError(errno, "Cannot create a temporary file for", target_);
    if (existing && ::fchmod(fd_.get(), mode) != 0) fail(errno, "Cannot set the permissions of");
}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

void AtomicFileWriter::discard() {
    if (!fd_) return;
    fd_.reset();
    ::unlink(temporary_.c_str());
}

void AtomicFileWriter::fail(int error, const char* operation) {
    discard();
    throw FileSystemError(error, operation, target_);
}

void AtomicFileWriter::write(std::span<const std::byte> data) {
    if (!fd_) throw FileSystemError(EBADF, "Cannot write", target_);
    while (!data.empty()) {
        ssize_t n = ::write(fd_.get(), data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno, "Cannot write");
        data = data.subspan(static_cast<std::size_t>(n));
    }
}

void AtomicFileWriter::write(std::string_view text) { write(std::as_bytes(std::span(text))); }

void AtomicFileWriter::commit() {
    if (!fd_) throw FileSystemError(EBADF, "Cannot save", target_);
    if (::fsync(fd_.get()) != 0) fail(errno, "Cannot flush");
    if (::close(fd_.release()) != 0) {
        int error = errno;
        ::unlink(temporary_.c_str());
        throw FileSystemError(error, "Cannot close", target_);
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary_.c_str());
        throw FileSystemError(error, "Cannot replace", target_);
    }
    // The new file is in place; only the durability of the rename is left.
    std::filesystem::path folder = target_.parent_path().empty() ? "." : target_.parent_path();
    UniqueFd directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory || ::fsync(directory.get()) != 0)
        throw FileSystemError(errno, "Cannot flush the folder of", target_);
}

}  // namespace win32
