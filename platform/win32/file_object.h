// The kernel object behind a file handle, for the platform code that works
// on open files (mapping, locks).
#pragma once

#include <string>

#include "platform/win32/kernel_object.h"
#include "platform/win32/unique_fd.h"

namespace win32 {

class FileObject final : public KernelObject {
  public:
    FileObject(UniqueFd fd, std::string path, bool readable, bool writable)
        : fd(std::move(fd)), path(std::move(path)), readable(readable), writable(writable) {}

    const UniqueFd fd;
    const std::string path;  // the system's form, for messages
    const bool readable;
    const bool writable;
};

}  // namespace win32
