// BSTR: a UTF-16 string whose pointer is preceded by a 4-byte byte count and
// followed by a NUL character. Strings may hold embedded NULs; a null BSTR
// is the empty string.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "platform/com/oletypes.h"
#include "platform/win32/errors.h"

BSTR SysAllocString(const OLECHAR* psz);
BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui);
// Copies ui bytes (not characters); a null psz leaves the contents zeroed.
BSTR SysAllocStringByteLen(LPCSTR psz, UINT len);
UINT SysStringLen(BSTR pbstr);
UINT SysStringByteLen(BSTR bstr);
void SysFreeString(BSTR bstrString);
// Replace *pbstr with a copy of psz; psz may point into *pbstr. FALSE when out of memory.
INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len);

inline std::u16string_view bstr_view(BSTR s) {
    return s ? std::u16string_view(s, SysStringLen(s)) : std::u16string_view();
}

// Owns one BSTR.
class BStr {
  public:
    BStr() noexcept = default;
    BStr(std::nullptr_t) noexcept {}
    // Throws std::bad_alloc when out of memory.
    explicit BStr(std::u16string_view text);
    explicit BStr(const OLECHAR* text) : BStr(text ? std::u16string_view(text) : u"") {}
    BStr(const BStr& other);
    BStr(BStr&& other) noexcept : s_(std::exchange(other.s_, nullptr)) {}
    ~BStr() { SysFreeString(s_); }
    BStr& operator=(const BStr& other);
    BStr& operator=(BStr&& other) noexcept;

    BSTR get() const noexcept { return s_; }
    // For out parameters: frees the current string and gives the slot.
    BSTR* put() noexcept {
        reset();
        return &s_;
    }
    void attach(BSTR s) noexcept {
        reset();
        s_ = s;
    }
    BSTR detach() noexcept { return std::exchange(s_, nullptr); }
    void reset() noexcept { SysFreeString(std::exchange(s_, nullptr)); }
    // Hands out a copy through an out parameter.
    HRESULT copy_to(BSTR* out) const noexcept;

    UINT Length() const noexcept { return SysStringLen(s_); }
    UINT byte_length() const noexcept { return SysStringByteLen(s_); }
    bool empty() const noexcept { return Length() == 0; }
    std::u16string_view View() const noexcept { return bstr_view(s_); }
    std::u16string Str() const { return std::u16string(View()); }

    friend bool operator==(const BStr& a, std::u16string_view b) noexcept { return a.View() == b; }
    friend bool operator==(const BStr& a, const BStr& b) noexcept { return a.View() == b.View(); }

  private:
    BSTR s_ = nullptr;
};
