#include "platform/com/guid.h"

#include <random>

#include "platform/com/taskmem.h"

namespace {

// Offsets of the hex digit pairs of each byte in the text form, in the order
// of the GUID's fields (Data1..Data3 big-endian in text, Data4 as stored).
constexpr int kHyphens[] = {9, 14, 19, 24};

int hex_value(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

template <class Char>
void format(REFGUID g, Char* out) {
    static constexpr char digits[] = "0123456789ABCDEF";
    int pos = 0;
    auto put_hex = [&](std::uint64_t value, int count) {
        for (int i = count - 1; i >= 0; --i) out[pos++] = digits[(value >> (4 * i)) & 0xF];
    };
    out[pos++] = '{';
    put_hex(g.Data1, 8);
    out[pos++] = '-';
    put_hex(g.Data2, 4);
    out[pos++] = '-';
    put_hex(g.Data3, 4);
    out[pos++] = '-';
    put_hex(g.Data4[0], 2);
    put_hex(g.Data4[1], 2);
    out[pos++] = '-';
    for (int i = 2; i < 8; ++i) put_hex(g.Data4[i], 2);
    out[pos++] = '}';
}

template <class Char>
std::optional<GUID> parse(std::basic_string_view<Char> text) {
    if (text.size() != GUID_STRING_LENGTH || text.front() != '{' || text.back() != '}')
        return std::nullopt;
    for (int h : kHyphens)
        if (text[h] != '-') return std::nullopt;
    std::size_t pos = 1;
    bool ok = true;
    auto take = [&](int count) {
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i) {
            if (text[pos] == '-') ++pos;
            int v = hex_value(static_cast<char16_t>(text[pos++]));
            if (v < 0) ok = false;
            value = (value << 4) | static_cast<unsigned>(v < 0 ? 0 : v);
        }
        return value;
    };
    GUID g;
    g.Data1 = static_cast<DWORD>(take(8));
    g.Data2 = static_cast<WORD>(take(4));
    g.Data3 = static_cast<WORD>(take(4));
    for (BYTE& b : g.Data4) b = static_cast<BYTE>(take(2));
    if (!ok) return std::nullopt;
    return g;
}

std::size_t olestr_length(LPCOLESTR s) {
    std::size_t n = 0;
    while (s[n] != 0 && n <= GUID_STRING_LENGTH) ++n;
    return n;
}

HRESULT string_from_guid(REFGUID g, LPOLESTR* out) {
    if (!out) return E_INVALIDARG;
    auto* text = static_cast<LPOLESTR>(CoTaskMemAlloc((GUID_STRING_LENGTH + 1) * sizeof(OLECHAR)));
    *out = text;
    if (!text) return E_OUTOFMEMORY;
    StringFromGUID2(g, text, GUID_STRING_LENGTH + 1);
    return S_OK;
}

HRESULT guid_from_olestr(LPCOLESTR text, GUID* out, HRESULT malformed) {
    if (!out) return E_INVALIDARG;
    if (!text) {
        *out = GUID_NULL;
        return S_OK;
    }
    auto g = parse(std::u16string_view(text, olestr_length(text)));
    if (!g) return malformed;
    *out = *g;
    return S_OK;
}

}  // namespace

int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax) {
    if (!lpsz || cchMax < GUID_STRING_LENGTH + 1) return 0;
    format(rguid, lpsz);
    lpsz[GUID_STRING_LENGTH] = 0;
    return GUID_STRING_LENGTH + 1;
}

HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz) {
    return string_from_guid(rclsid, lplpsz);
}

HRESULT StringFromIID(REFIID rclsid, LPOLESTR* lplpsz) { return string_from_guid(rclsid, lplpsz); }

HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid) {
    return guid_from_olestr(lpsz, pclsid, CO_E_CLASSSTRING);
}

HRESULT IIDFromString(LPCOLESTR lpsz, IID* lpiid) {
    return guid_from_olestr(lpsz, lpiid, E_INVALIDARG);
}

HRESULT CoCreateGuid(GUID* pguid) {
    if (!pguid) return E_INVALIDARG;
    std::random_device source;
    std::uniform_int_distribution<unsigned> byte(0, 255);
    auto* bytes = reinterpret_cast<BYTE*>(pguid);
    for (std::size_t i = 0; i < sizeof(GUID); ++i) bytes[i] = static_cast<BYTE>(byte(source));
    pguid->Data3 = static_cast<WORD>((pguid->Data3 & 0x0FFF) | 0x4000);    // version 4
    pguid->Data4[0] = static_cast<BYTE>((pguid->Data4[0] & 0x3F) | 0x80);  // RFC 4122 variant
    return S_OK;
}

std::u16string guid_to_u16string(REFGUID guid) {
    std::u16string text(GUID_STRING_LENGTH, u'\0');
    format(guid, text.data());
    return text;
}

std::string guid_to_string(REFGUID guid) {
    std::string text(GUID_STRING_LENGTH, '\0');
    format(guid, text.data());
    return text;
}

std::optional<GUID> guid_from_string(std::u16string_view text) { return parse(text); }

std::optional<GUID> guid_from_string(std::string_view text) { return parse(text); }
