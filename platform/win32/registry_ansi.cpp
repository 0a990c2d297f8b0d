// The ANSI forms of the registry functions: names, classes and string data
// are converted with the ANSI code page around the wide forms, which store
// strings as UTF-16 just as Windows does.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/codepage.h"
#include "platform/win32/errors.h"
#include "platform/win32/registry.h"

namespace {

constexpr DWORD kNameBuffer = 16384;  // longest value name and its NUL

bool IsStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

std::u16string WideName(LPCSTR name) { return name != nullptr ? AnsiToWide(name) : u""; }

std::vector<BYTE> WideData(const BYTE* data, DWORD size) {
    std::u16string text = AnsiToWide({reinterpret_cast<const char*>(data), size});
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text.data());
    return {bytes, bytes + text.size() * sizeof(WCHAR)};
}

std::string AnsiData(const std::vector<BYTE>& data) {
    std::u16string text(data.size() / sizeof(WCHAR), u'\0');
    if (!text.empty()) std::memcpy(text.data(), data.data(), text.size() * sizeof(WCHAR));
    return WideToAnsi(text);
}

// Hands converted data to the caller as RegQueryValueExA does.
LONG DeliverData(DWORD type, const std::vector<BYTE>& stored, LPDWORD typeOut, LPBYTE buffer,
                 LPDWORD size) {
    std::string converted;
    const BYTE* bytes = stored.data();
    std::size_t length = stored.size();
    if (IsStringType(type)) {
        converted = AnsiData(stored);
        bytes = reinterpret_cast<const BYTE*>(converted.data());
        length = converted.size();
    }
    if (typeOut != nullptr) *typeOut = type;
    if (size == nullptr) return ERROR_SUCCESS;
    DWORD available = *size;
    *size = static_cast<DWORD>(length);
    if (buffer == nullptr) return ERROR_SUCCESS;
    if (available < length) return ERROR_MORE_DATA;
    if (length != 0) std::memcpy(buffer, bytes, length);
    return ERROR_SUCCESS;
}

// Copies a converted name with its NUL into *length bytes.
LONG DeliverName(const std::u16string& name, LPSTR buffer, LPDWORD length) {
    std::string converted = WideToAnsi(name);
    if (*length <= converted.size()) return ERROR_MORE_DATA;
    std::memcpy(buffer, converted.c_str(), converted.size() + 1);
    *length = static_cast<DWORD>(converted.size());
    return ERROR_SUCCESS;
}

// Reads a whole value through the wide form, retrying if it grows meanwhile.
LONG ReadValue(HKEY key, const std::u16string& name, DWORD& type, std::vector<BYTE>& data) {
    for (;;) {
        DWORD size = 0;
        LONG result = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
        if (result != ERROR_SUCCESS) return result;
        data.resize(size);
        result = RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &size);
        if (result == ERROR_MORE_DATA) continue;
        data.resize(size);
        return result;
    }
}

}  // namespace

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                     REGSAM desired, const LPSECURITY_ATTRIBUTES security, PHKEY result,
                     LPDWORD disposition) {
    if (subKey == nullptr) return ERROR_INVALID_PARAMETER;
    std::u16string wideClass = WideName(keyClass);
    return RegCreateKeyExW(key, WideName(subKey).c_str(), reserved,
                           keyClass != nullptr ? wideClass.data() : nullptr, options, desired,
                           security, result, disposition);
}

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result) {
    return RegOpenKeyExW(key, subKey != nullptr ? WideName(subKey).c_str() : nullptr, options,
                         desired, result);
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize) {
    if (reserved != nullptr || (data != nullptr && dataSize == nullptr))
        return ERROR_INVALID_PARAMETER;
    DWORD storedType = 0;
    std::vector<BYTE> stored;
    LONG result = ReadValue(key, WideName(valueName), storedType, stored);
    if (result != ERROR_SUCCESS) return result;
    return DeliverData(storedType, stored, type, data, dataSize);
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD dataSize) {
    if (data == nullptr && dataSize != 0) return ERROR_NOACCESS;
    std::u16string name = WideName(valueName);
    if (!IsStringType(type) || dataSize == 0)
        return RegSetValueExW(key, name.c_str(), reserved, type, data, dataSize);
    std::vector<BYTE> converted = WideData(data, dataSize);
    return RegSetValueExW(key, name.c_str(), reserved, type, converted.data(),
                          static_cast<DWORD>(converted.size()));
}

LONG RegDeleteValueA(HKEY key, LPCSTR valueName) {
    return RegDeleteValueW(key, WideName(valueName).c_str());
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey) {
    if (subKey == nullptr) return ERROR_INVALID_PARAMETER;
    return RegDeleteKeyW(key, WideName(subKey).c_str());
}

LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved,
                   LPSTR keyClass, LPDWORD classLength, PFILETIME lastWriteTime) {
    if (name == nullptr || nameLength == nullptr || reserved != nullptr ||
        (keyClass != nullptr && classLength == nullptr))
        return ERROR_INVALID_PARAMETER;
    std::u16string wide(256, u'\0'), wideClass(256, u'\0');
    for (;;) {
        DWORD length = static_cast<DWORD>(wide.size());
        DWORD wideClassLength = static_cast<DWORD>(wideClass.size());
        LONG result =
            RegEnumKeyExW(key, index, wide.data(), &length, nullptr,
                          keyClass != nullptr ? wideClass.data() : nullptr,
                          keyClass != nullptr ? &wideClassLength : nullptr, lastWriteTime);
        if (result == ERROR_MORE_DATA && wideClass.size() < 32768) {
            // Names fit 256 units; only the class can be longer.
            wideClass.resize(wideClass.size() * 2);
            continue;
        }
        if (result != ERROR_SUCCESS) return result;
        if (LONG error = DeliverName(wide.substr(0, length), name, nameLength);
            error != ERROR_SUCCESS)
            return error;
        if (keyClass != nullptr)
            return DeliverName(wideClass.substr(0, wideClassLength), keyClass, classLength);
        return ERROR_SUCCESS;
    }
}

LONG RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameLength,
                   LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    if (valueName == nullptr || valueNameLength == nullptr || reserved != nullptr ||
        (data != nullptr && dataSize == nullptr))
        return ERROR_INVALID_PARAMETER;
    std::u16string wide(kNameBuffer, u'\0');
    DWORD length = kNameBuffer;
    DWORD storedType = 0;
    LONG result =
        RegEnumValueW(key, index, wide.data(), &length, nullptr, &storedType, nullptr, nullptr);
    if (result != ERROR_SUCCESS) return result;
    wide.resize(length);
    if (LONG error = DeliverName(wide, valueName, valueNameLength); error != ERROR_SUCCESS)
        return error;
    if (data == nullptr && dataSize == nullptr) {
        if (type != nullptr) *type = storedType;
        return ERROR_SUCCESS;
    }
    std::vector<BYTE> stored;
    result = ReadValue(key, wide, storedType, stored);
    if (result != ERROR_SUCCESS) return result;
    return DeliverData(storedType, stored, type, data, dataSize);
}

LONG RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classLength, LPDWORD reserved,
                      LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                      LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                      LPDWORD securityDescriptorSize, PFILETIME lastWriteTime) {
    if (reserved != nullptr || (keyClass != nullptr && classLength == nullptr))
        return ERROR_INVALID_PARAMETER;
    DWORD wideClassLength = 0, subKeyCount = 0, valueCount = 0, maxData = 0;
    LONG result =
        RegQueryInfoKeyW(key, nullptr, &wideClassLength, nullptr, &subKeyCount, nullptr, nullptr,
                         &valueCount, nullptr, &maxData, securityDescriptorSize, lastWriteTime);
    if (result != ERROR_SUCCESS) return result;

    // Lengths in the ANSI code page differ from the UTF-16 ones, so measure
    // the converted names; a reading handle of our own may enumerate.
    RegKey reader;
    result = RegOpenKeyExW(key, nullptr, 0, KEY_READ, reader.put());
    if (result != ERROR_SUCCESS) return result;
    DWORD subKeyMax = 0, classMax = 0, nameMax = 0;
    std::u16string wide(kNameBuffer, u'\0');
    std::u16string wideClass(wideClassLength + 1, u'\0');
    std::vector<WCHAR> subClass(32768);
    for (DWORD i = 0;; ++i) {
        DWORD length = 256;
        DWORD subClassLength = static_cast<DWORD>(subClass.size());
        result = RegEnumKeyExW(reader.get(), i, wide.data(), &length, nullptr, subClass.data(),
                               &subClassLength, nullptr);
        if (result == ERROR_NO_MORE_ITEMS) break;
        if (result != ERROR_SUCCESS) return result;
        subKeyMax =
            std::max(subKeyMax, static_cast<DWORD>(WideToAnsi(wide.substr(0, length)).size()));
        classMax = std::max(
            classMax, static_cast<DWORD>(WideToAnsi({subClass.data(), subClassLength}).size()));
    }
    for (DWORD i = 0;; ++i) {
        DWORD length = kNameBuffer;
        DWORD type = 0;
        result =
            RegEnumValueW(reader.get(), i, wide.data(), &length, nullptr, &type, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS) break;
        if (result != ERROR_SUCCESS) return result;
        std::u16string name = wide.substr(0, length);
        nameMax = std::max(nameMax, static_cast<DWORD>(WideToAnsi(name).size()));
        if (IsStringType(type)) {
            std::vector<BYTE> stored;
            if (ReadValue(reader.get(), name, type, stored) == ERROR_SUCCESS)
                maxData = std::max(maxData, static_cast<DWORD>(AnsiData(stored).size()));
        }
    }
    if (keyClass != nullptr || classLength != nullptr) {
        DWORD length = static_cast<DWORD>(wideClass.size());
        result = RegQueryInfoKeyW(key, wideClass.data(), &length, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (result != ERROR_SUCCESS) return result;
        std::string converted = WideToAnsi(wideClass.substr(0, length));
        if (keyClass != nullptr) {
            if (*classLength <= converted.size()) {
                *classLength = static_cast<DWORD>(converted.size());
                return ERROR_MORE_DATA;
            }
            std::memcpy(keyClass, converted.c_str(), converted.size() + 1);
        }
        *classLength = static_cast<DWORD>(converted.size());
    }
    if (subKeys != nullptr) *subKeys = subKeyCount;
    if (maxSubKeyLength != nullptr) *maxSubKeyLength = subKeyMax;
    if (maxClassLength != nullptr) *maxClassLength = classMax;
    if (values != nullptr) *values = valueCount;
    if (maxValueNameLength != nullptr) *maxValueNameLength = nameMax;
    if (maxValueLength != nullptr) *maxValueLength = maxData;
    return ERROR_SUCCESS;
}
