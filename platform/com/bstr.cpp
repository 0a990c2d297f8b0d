/*
 * Implements the Sys* string functions over calloc and free, together with the copying parts of
 * the BStr holder. Callers hold a pointer just past the count, so new strings all come from
 * allocate and must be released through SysFreeString, which steps back to the start of the block.
 * The C functions report failure with a null or FALSE result, while the BStr constructors throw.
 */
#include "platform/com/bstr.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t kPrefix = sizeof(DWORD);
// The byte count must fit the prefix with room for the terminator.
constexpr UINT kMaxBytes = 0x7FFFFFF0u;

BYTE* block_of(BSTR s) { return reinterpret_cast<BYTE*>(s) - kPrefix; }

// A BSTR of `bytes` bytes, zeroed, with its terminator.
BSTR allocate(UINT bytes) {
    if (bytes > kMaxBytes) return nullptr;
    // Zeroed memory supplies both the terminator and the contents when there is no source: 8 bytes
    // of text take a 4 + 8 + 2 = 14 byte block.
    auto* block = static_cast<BYTE*>(std::calloc(1, kPrefix + bytes + sizeof(OLECHAR)));
    if (!block) return nullptr;
    const DWORD count = bytes;
    std::memcpy(block, &count, kPrefix);
    return reinterpret_cast<BSTR>(block + kPrefix);
}

BSTR copy_bytes(const void* data, UINT bytes) {
    BSTR s = allocate(bytes);
    if (s && data) std::memcpy(s, data, bytes);
    return s;
}

std::size_t olestr_length(const OLECHAR* s) {
    std::size_t n = 0;
    while (s[n]) ++n;
    return n;
}

}  // namespace

BSTR SysAllocString(const OLECHAR* psz) {
    if (!psz) return nullptr;
    const std::size_t length = olestr_length(psz);
    if (length > kMaxBytes / sizeof(OLECHAR)) return nullptr;
    return copy_bytes(psz, static_cast<UINT>(length * sizeof(OLECHAR)));
}

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
    // Checked before the cast, which would cut a large product short: 0x80000001 characters would
    // become a count of 2.
    if (ui > kMaxBytes / sizeof(OLECHAR)) return nullptr;
    return copy_bytes(strIn, static_cast<UINT>(ui * sizeof(OLECHAR)));
}

BSTR SysAllocStringByteLen(LPCSTR psz, UINT len) { return copy_bytes(psz, len); }

UINT SysStringByteLen(BSTR bstr) {
    if (!bstr) return 0;
    DWORD count;
    std::memcpy(&count, block_of(bstr), kPrefix);
    return count;
}

// An odd byte count rounds down, so 3 bytes are 1 character.
UINT SysStringLen(BSTR pbstr) { return SysStringByteLen(pbstr) / sizeof(OLECHAR); }

void SysFreeString(BSTR bstrString) {
    if (bstrString) std::free(block_of(bstrString));
}

INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len) {
    if (!pbstr) return FALSE;
    // Copy before freeing: psz may point into the old string.
    BSTR fresh = SysAllocStringLen(psz, len);
    // On failure the caller still owns the old string, unchanged.
    if (!fresh) return FALSE;
    SysFreeString(*pbstr);
    *pbstr = fresh;
    return TRUE;
}

INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz) {
    if (!pbstr) return FALSE;
    // A null source gives a null BSTR here, whereas SysReAllocStringLen makes a zeroed string of
    // the length asked for.
    if (!psz) {
        SysFreeString(*pbstr);
        *pbstr = nullptr;
        return TRUE;
    }
    const std::size_t length = olestr_length(psz);
    if (length > kMaxBytes / sizeof(OLECHAR)) return FALSE;
    return SysReAllocStringLen(pbstr, psz, static_cast<UINT>(length));
}

BStr::BStr(std::u16string_view text) {
    if (text.size() > kMaxBytes / sizeof(OLECHAR)) throw std::bad_alloc();
    s_ = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!s_) throw std::bad_alloc();
}

BStr::BStr(const BStr& other) {
    if (other.s_) {
        // Copying by bytes keeps an odd count, which a copy by characters would lose.
        s_ = copy_bytes(other.s_, other.byte_length());
        if (!s_) throw std::bad_alloc();
    }
}

BStr& BStr::operator=(const BStr& other) {
    if (this != &other) {
        // The copy may throw, so it comes before any change to this object; after the swap its
        // destructor frees the old string.
        BStr copy(other);
        std::swap(s_, copy.s_);
    }
    return *this;
}

BStr& BStr::operator=(BStr&& other) noexcept {
    if (this != &other) attach(other.detach());
    return *this;
}

HRESULT BStr::copy_to(BSTR* out) const noexcept {
    if (!out) return E_POINTER;
    *out = nullptr;
    // A null string is handed out as null with S_OK, so callers must tell failure by the HRESULT.
    if (!s_) return S_OK;
    *out = copy_bytes(s_, byte_length());
    return *out ? S_OK : E_OUTOFMEMORY;
}
