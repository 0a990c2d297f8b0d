// A failed HRESULT carried as an exception inside a process.
#pragma once

#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/win32/errors.h"

class HResultError : public std::runtime_error {
  public:
    explicit HResultError(HRESULT hr) : std::runtime_error(Describe(hr)), hr_(hr) {}
    HRESULT Hr() const noexcept { return hr_; }

  private:
    static std::string Describe(HRESULT hr) {
        char text[32];
        std::snprintf(text, sizeof text, "HRESULT 0x%08X", static_cast<unsigned>(hr));
        return text;
    }
    HRESULT hr_;
};

// Throws for a failed HRESULT: std::bad_alloc for E_OUTOFMEMORY, else HResultError.
inline void check_hr(HRESULT hr) {
    if (FAILED(hr)) {
        if (hr == E_OUTOFMEMORY) throw std::bad_alloc();
        throw HResultError(hr);
    }
}
