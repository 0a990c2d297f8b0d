// Owns a kernel-object HANDLE and closes it with CloseHandle.
#pragma once

#include <utility>

#include "platform/win32/sync.h"

namespace win32 {

class UniqueHandle {
  public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        // other is emptied before this handle is replaced, so two owners never hold the same
        // handle.
        if (this != &other) reset(other.release());
        return *this;
    }
    ~UniqueHandle() { reset(); }

    HANDLE get() const { return handle_; }
    // Neither null nor INVALID_HANDLE_VALUE (CreateFile's failure value).
    explicit operator bool() const { return handle_ && handle_ != INVALID_HANDLE_VALUE; }
    // The caller takes over the duty to close the handle.
    HANDLE release() { return std::exchange(handle_, nullptr); }
    void reset(HANDLE handle = nullptr) {
        // Stores the new handle first, then closes the old one; null and INVALID_HANDLE_VALUE own
        // nothing and are not passed to CloseHandle.
        HANDLE old = std::exchange(handle_, handle);
        if (old && old != INVALID_HANDLE_VALUE) CloseHandle(old);
    }

  private:
    HANDLE handle_ = nullptr;
};

}  // namespace win32
