#include <string>
#include <vector>

#include "platform/win32/errors.h"
#include "platform/win32/registry.h"

namespace {

constexpr DWORD kMaxKeyNameLength = 256;

std::vector<std::u16string> SubkeyNames(HKEY key) {
    std::vector<std::u16string> names;
    for (DWORD index = 0;; ++index) {
        char16_t name[kMaxKeyNameLength];
        DWORD length = kMaxKeyNameLength;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    return names;
}

std::vector<std::u16string> ValueNames(HKEY key) {
    std::vector<std::u16string> names;
    for (DWORD index = 0;; ++index) {
        std::vector<char16_t> name(16384);
        DWORD length = static_cast<DWORD>(name.size());
        if (RegEnumValueW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        names.emplace_back(name.data(), length);
    }
    return names;
}

}  // namespace

LONG RegDeleteTreeW(HKEY key, LPCWSTR subKey) {
    RegKey opened;
    LONG result = RegOpenKeyExW(key, subKey ? subKey : u"", 0, KEY_READ | KEY_WRITE, opened.put());
    if (result != ERROR_SUCCESS) return result;
    // Names first, deletions after: deleting while enumerating shifts the indexes.
    for (const std::u16string& name : SubkeyNames(opened.get())) {
        result = RegDeleteTreeW(opened.get(), name.c_str());
        if (result != ERROR_SUCCESS) return result;
    }
    if (subKey) {
        opened.reset();
        return RegDeleteKeyW(key, subKey);
    }
    for (const std::u16string& name : ValueNames(opened.get())) {
        result = RegDeleteValueW(opened.get(), name.c_str());
        if (result != ERROR_SUCCESS) return result;
    }
    return ERROR_SUCCESS;
}
