// A learning file mapped read-write and shared: every process that maps the
// file sees the others' changes at once. The file is made as long as the
// mapping (sparse on disk); its used size is the owner's to keep.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win32/unique_fd.h"

namespace je {

class SharedFileView {
  public:
    SharedFileView() = default;
    SharedFileView(const SharedFileView&) = delete;
    SharedFileView& operator=(const SharedFileView&) = delete;
    ~SharedFileView() { Unmap(); }

    // Grows the file to `size` when shorter and maps `size` bytes; false with
    // errno set on failure.
    bool Map(int fd, std::size_t size);
    // Flushes the first bytes to disk: false on failure.
    bool Flush(std::size_t bytes) const;
    bool Unmap();

    unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }
    explicit operator bool() const { return data_ != nullptr; }

  private:
    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

// Opens a file of the learning folder (an engine path) for reading and
// writing: an invalid descriptor, errno set, when it cannot be.
win32::UniqueFd open_learning_file(const std::string& path);
// The system form of an engine path, empty when it does not convert.
std::string learning_system_path(const std::string& path);

}  // namespace je
