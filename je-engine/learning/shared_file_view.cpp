/*
 * Maps a file read-write and shared, and opens such files from engine paths. Map, Flush and Unmap
 * report failure by their result and do not throw.
 */
#include "je-engine/learning/shared_file_view.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/win32/file_calls.h"
#include "platform/win32/paths.h"

namespace je {

bool SharedFileView::Map(int fd, std::size_t size) {
    // Drops an earlier mapping, which would otherwise be lost when data_ is overwritten.
    Unmap();
    struct stat info;
    if (fstat(fd, &info) != 0) return false;
    // Touching mapped pages that lie wholly past the end of the file raises SIGBUS, so a short
    // file is grown first. A longer one is left alone.
    if (static_cast<std::size_t>(info.st_size) < size &&
        ftruncate(fd, static_cast<off_t>(size)) != 0)
        return false;
    void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (view == MAP_FAILED) return false;
    data_ = static_cast<unsigned char*>(view);
    size_ = size;
    return true;
}

bool SharedFileView::Flush(std::size_t bytes) const {
    if (!data_) return false;
    if (win32::InjectedFileError(win32::FileOperation::fsync) != 0) return false;
    return msync(data_, bytes < size_ ? bytes : size_, MS_SYNC) == 0;
}

bool SharedFileView::Unmap() {
    if (!data_) return true;
    const bool unmapped = munmap(data_, size_) == 0;
    // Cleared even when munmap fails, so the destructor does not try again.
    data_ = nullptr;
    size_ = 0;
    return unmapped;
}

std::string learning_system_path(const std::string& path) {
    try {
        return win32::SystemPath(path);
    } catch (const std::exception&) {
        return {};
    }
}

win32::UniqueFd open_learning_file(const std::string& path) {
    const std::string system = learning_system_path(path);
    if (system.empty()) {
        // Set by hand because the failed conversion opens nothing; callers compare errno with
        // ENOENT to decide about creating the file.
        errno = EINVAL;
        return win32::UniqueFd();
    }
    return win32::UniqueFd(win32::file_calls::OpenForWriting(system.c_str(), O_RDWR | O_CLOEXEC));
}

}  // namespace je
