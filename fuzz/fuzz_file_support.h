// Puts fuzz input in an in-memory file that readers taking a file name open.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

class FuzzInputFile {
  public:
    FuzzInputFile(const std::uint8_t* data, std::size_t size)
        : fd_(::memfd_create("fuzz-input", MFD_CLOEXEC)) {
        // An empty input needs no write and leaves a valid empty file; a short write counts as
        // failure.
        if (fd_ >= 0 && size > 0 && ::write(fd_, data, size) != static_cast<ssize_t>(size)) {
            ::close(fd_);
            // Makes Ok false and keeps the destructor from closing the descriptor again.
            fd_ = -1;
        }
    }
    ~FuzzInputFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice.
    FuzzInputFile(const FuzzInputFile&) = delete;
    FuzzInputFile& operator=(const FuzzInputFile&) = delete;

    bool Ok() const { return fd_ >= 0; }
    // Valid only while this object lives, since it names the open descriptor.
    std::string Name() const { return "/proc/self/fd/" + std::to_string(fd_); }

  private:
    int fd_;
};
