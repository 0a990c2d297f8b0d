#include "platform/win32/registry_dump.h"

#include <cstdio>
#include <cstring>

#include "platform/win32/codepage.h"
#include "platform/win32/errors.h"

namespace zt::registry {

namespace {

const char* TypeName(DWORD type) {
    static const char* const names[] = {"REG_NONE",
                                        "REG_SZ",
                                        "REG_EXPAND_SZ",
                                        "REG_BINARY",
                                        "REG_DWORD",
                                        "REG_DWORD_BIG_ENDIAN",
                                        "REG_LINK",
                                        "REG_MULTI_SZ",
                                        "REG_RESOURCE_LIST",
                                        "REG_FULL_RESOURCE_DESCRIPTOR",
                                        "REG_RESOURCE_REQUIREMENTS_LIST",
                                        "REG_QWORD"};
    return type < std::size(names) ? names[type] : nullptr;
}

// UTF-8 with backslashes and control characters escaped, so that every
// value stays on its line.
std::string escaped(const std::u16string& text) {
    std::string out;
    for (char c : Utf16ToUtf8(text)) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\0':
                out += "\\0";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(c));
                    out += hex;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::string HexBytes(const std::vector<BYTE>& data) {
    std::string out;
    char hex[4];
    for (std::size_t i = 0; i < data.size(); ++i) {
        std::snprintf(hex, sizeof hex, i == 0 ? "%02x" : " %02x", data[i]);
        out += hex;
    }
    return out;
}

std::string ValueText(DWORD type, const std::vector<BYTE>& data) {
    bool text = type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
    if (text && data.size() % 2 == 0) {
        std::u16string units(data.size() / 2, u'\0');
        if (!units.empty()) std::memcpy(units.data(), data.data(), data.size());
        // The terminating NUL (two for a multi-string) is not shown.
        if (!units.empty() && units.back() == u'\0') units.pop_back();
        if (type == REG_MULTI_SZ && !units.empty() && units.back() == u'\0') units.pop_back();
        return escaped(units);
    }
    char number[48];
    if (type == REG_DWORD && data.size() == 4) {
        DWORD value;
        std::memcpy(&value, data.data(), 4);
        std::snprintf(number, sizeof number, "0x%08x (%u)", value, value);
        return number;
    }
    if (type == REG_QWORD && data.size() == 8) {
        std::uint64_t value;
        std::memcpy(&value, data.data(), 8);
        std::snprintf(number, sizeof number, "0x%016llx (%llu)",
                      static_cast<unsigned long long>(value),
                      static_cast<unsigned long long>(value));
        return number;
    }
    return HexBytes(data);
}

}  // namespace

std::string FormatValue(DWORD type, const std::vector<BYTE>& data) {
    std::string name;
    if (const char* known = TypeName(type)) {
        name = known;
    } else {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%x", type);
        name = hex;
    }
    return name + ":" + ValueText(type, data);
}

LONG DumpKey(HKEY key, const std::string& title, std::ostream& out) {
    out << title << '\n';
    std::u16string name(16384, u'\0');
    std::vector<BYTE> data(256);  // never empty: a null buffer would only ask for the size
    for (DWORD index = 0;;) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD type = 0, size = static_cast<DWORD>(data.size());
        LONG result =
            RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type, data.data(), &size);
        if (result == ERROR_MORE_DATA) {
            data.resize(size);
            continue;
        }
        if (result == ERROR_NO_MORE_ITEMS) break;
        if (result != ERROR_SUCCESS) return result;
        std::u16string valueName = name.substr(0, nameLength);
        out << (valueName.empty() ? std::string("@") : escaped(valueName)) << " = "
            << FormatValue(type, std::vector<BYTE>(data.begin(), data.begin() + size)) << '\n';
        ++index;
    }
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        LONG result =
            RegEnumKeyExW(key, i, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS) break;
        if (result != ERROR_SUCCESS) return result;
        std::u16string subName = name.substr(0, nameLength);
        RegKey subKey;
        result = RegOpenKeyExW(key, subName.c_str(), 0, KEY_READ, subKey.put());
        if (result != ERROR_SUCCESS) return result;
        out << '\n';
        result = DumpKey(subKey.get(), title + "\\" + Utf16ToUtf8(subName), out);
        if (result != ERROR_SUCCESS) return result;
    }
    return ERROR_SUCCESS;
}

}  // namespace zt::registry
