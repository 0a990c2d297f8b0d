// From errno to Win32 error codes, and the exception our own file code
// throws for a failed system call.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/win32/types.h"

DWORD Win32ErrorFromErrno(int error);

namespace win32 {

// Sets the thread's last error from `error` (errno by default).
void SetLastErrorFromErrno(int error);
void SetLastErrorFromErrno();

// A failed operation on a file: the errno (as std::generic_category) and the
// file it was about.
class FileSystemError : public std::system_error {
  public:
    FileSystemError(int error, const std::string& operation, std::filesystem::path path);
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace win32
