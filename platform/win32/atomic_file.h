// Saves a file by replacing it: the new content goes to a temporary file
// beside the target, which is flushed to disk and renamed over the target,
// and the folder is flushed so the rename itself survives a crash. Until
// commit() succeeds the old file is untouched; a writer destroyed without a
// commit removes its temporary file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>

#include "platform/win32/unique_fd.h"

namespace win32 {

class AtomicFileWriter {
  public:
    // Throws FileSystemError when the temporary file cannot be made.
    explicit AtomicFileWriter(std::filesystem::path target);
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter();

    // Throw FileSystemError; the writer is then spent and commit() throws.
    void write(std::span<const std::byte> data);
    void write(std::string_view text);
    void commit();

    const std::filesystem::path& target() const { return target_; }

  private:
    void fail(int error, const char* operation);
    void discard();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    UniqueFd fd_;
};

}  // namespace win32
