/*
 * Keeps an application's settings as registry values under the current user's Software key, one
 * subkey for each section. SectionPath builds the path, OpenSection opens or creates the key, and
 * an empty path or key is the shared sign that there is nothing to work on. Readers answer it with
 * the caller's default, and writers with false.
 */
#include "platform/ui/app_profile.h"

#include <vector>

#include "platform/win32/errors.h"
#include "platform/win32/registry.h"

namespace ui {

namespace {

// Opens the section, or creates it when create is set.
RegKey OpenSection(const std::u16string& path, REGSAM access, bool create = false) {
    RegKey key;
    if (path.empty()) return key;
    const LONG result =
        create ? RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr,
                                 REG_OPTION_NON_VOLATILE, access, nullptr, key.put(), nullptr)
               : RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, access, key.put());
    // Leaves the key empty on failure, so callers need only test the key and no error code.
    if (result != ERROR_SUCCESS) key.reset();
    return key;
}

bool Write(const std::u16string& path, std::u16string_view entry, DWORD type, const void* data,
           DWORD size) {
    const RegKey key = OpenSection(path, KEY_WRITE, true);
    // The registry calls need a terminated string, which a string_view does not promise.
    const std::u16string name(entry);
    return key && RegSetValueExW(key.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data),
                                 size) == ERROR_SUCCESS;
}

}  // namespace

std::u16string AppProfile::SectionPath(std::u16string_view section) const {
    if (!HasRegistryKey() || section.empty()) return {};
    // With the key Vendor, the profile App and the section Window this gives
    // Software\Vendor\App\Window.
    return u"Software\\" + registryKey_ + u"\\" + profileName_ + u"\\" + std::u16string(section);
}

std::u16string AppProfile::GetProfileString(std::u16string_view section, std::u16string_view entry,
                                            std::u16string_view defaultValue) const {
    const RegKey key = OpenSection(SectionPath(section), KEY_READ);
    const std::u16string name(entry);
    DWORD type = 0, size = 0;
    // The first query passes no buffer and asks only for the type and the size in bytes.
    if (!key ||
        RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return std::u16string(defaultValue);
    // The extra zero unit ends text that was stored without a terminator: 6 bytes give 4 units,
    // and the query may fill only the first three. If the value has grown since the first query,
    // the second one fails and the default is returned.
    std::vector<char16_t> text(size / sizeof(char16_t) + 1, u'\0');
    if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS)
        return std::u16string(defaultValue);
    return std::u16string(text.data());
}

unsigned AppProfile::GetProfileInt(std::u16string_view section, std::u16string_view entry,
                                   unsigned defaultValue) const {
    const RegKey key = OpenSection(SectionPath(section), KEY_READ);
    const std::u16string name(entry);
    DWORD type = 0, value = 0, size = sizeof value;
    if (!key ||
        RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value),
                         &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
        return defaultValue;
    return value;
}

bool AppProfile::WriteProfileString(std::u16string_view section, std::u16string_view entry,
                                    std::u16string_view value) {
    const std::u16string text(value);
    // The size is in bytes and includes the terminator: "abc" is stored as 8.
    return Write(SectionPath(section), entry, REG_SZ, text.c_str(),
                 static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
}

bool AppProfile::WriteProfileInt(std::u16string_view section, std::u16string_view entry,
                                 unsigned value) {
    const DWORD data = value;
    return Write(SectionPath(section), entry, REG_DWORD, &data, sizeof data);
}

bool AppProfile::DeleteProfileEntry(std::u16string_view section, std::u16string_view entry) {
    const std::u16string path = SectionPath(section);
    // Tested apart from the key, because OpenSection returns an empty key in both cases and only a
    // missing path counts as failure.
    if (path.empty()) return false;
    const RegKey key = OpenSection(path, KEY_WRITE);
    if (!key) return true;
    const std::u16string name(entry);
    const LONG result = RegDeleteValueW(key.get(), name.c_str());
    // An entry that is already absent counts as deleted, so a repeated call succeeds as well.
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

}  // namespace ui
