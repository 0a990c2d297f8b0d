// Saves a file by replacing it: the new content goes to a temporary file
// beside the target, which is flushed to disk and renamed over the target,
// and the folder is flushed so the rename itself survives a crash. Until
// Commit() succeeds the old file is untouched; a writer destroyed without a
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
    // How Commit() puts the new file in place.
    enum class Placement {
        Replace,      // over the target, whether it exists or not
        NewNameOnly,  // only while no file has the target's name (EEXIST otherwise)
    };

    // Throws FileSystemError when the temporary file cannot be made.
    explicit AtomicFileWriter(std::filesystem::path target);
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter();

    // Throw FileSystemError; the writer is then spent and Commit() throws.
    void Write(std::span<const std::byte> data);
    void Write(std::string_view text);
    // Throws FileSystemError. A failure before the new file has the target's
    // name leaves the old file as it was and removes the temporary one.
    void Commit(Placement placement = Placement::Replace);

    const std::filesystem::path& Target() const { return target_; }
    // For content written by other means than Write(): another open of the
    // temporary file, or its descriptor (open for writing; a lock taken on it
    // holds for the new file). Only before Commit().
    const std::filesystem::path& TemporaryPath() const { return temporary_; }
    int Descriptor() const { return fd_.get(); }
    // After Commit(), hands over the new file's descriptor to a caller that
    // keeps the file open; otherwise the writer closes it.
    UniqueFd TakeDescriptor();

  private:
    [[noreturn]] void Fail(int error, const char* operation);
    void Discard();
    void PutInPlace(Placement placement);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    UniqueFd fd_;
    bool committed_ = false;
};

// Removes the temporary files of writers that died before they finished
// (killed, or the machine stopped) from a folder; the files of live writers
// stay. Each writer does this for its target's folder before it starts.
void RemoveStaleTemporaryFiles(const std::filesystem::path& folder);

}  // namespace win32
