/*
 * Finds the engine's program, technical dictionary and user data folders from the environment, the
 * registry and the platform's standard places. The technical and data folders are created on
 * request, and an empty string tells the caller that one cannot be had. Paths are wide towards
 * callers and in the system's form for file operations, with SystemPathOf and WidePathOf
 * converting between them.
 */
#include "engine-server/frame/engine_data_folders.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/win32/codepage.h"
#include "platform/win32/errors.h"
#include "platform/win32/folders.h"
#include "platform/win32/paths.h"
#include "platform/win32/registry.h"

namespace {

// A REG_SZ value, or nothing when the key or the value is missing.
std::optional<std::u16string> ReadStringValue(HKEY root, const char16_t* subKey,
                                              const char16_t* valueName) {
    RegKey key;
    if (RegOpenKeyExW(root, subKey, 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS)
        return std::nullopt;
    // The first query gives type and size, the second the data.
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key.get(), valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::nullopt;
    // The size is in bytes, and the extra unit leaves room for an odd count. "C:" stored with its
    // terminator is 6 bytes: 4 units are allocated, 3 are read, and the terminator is then
    // dropped.
    std::vector<char16_t> data(size / sizeof(char16_t) + 1);
    if (RegQueryValueExW(key.get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                         &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::u16string value(data.data(), size / sizeof(char16_t));
    while (!value.empty() && value.back() == u'\0') value.pop_back();
    return value;
}

// A lone "/" stays, as the root would otherwise become an empty path.
std::filesystem::path WithoutTrailingSeparator(std::filesystem::path folder) {
    std::string text = folder.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// The folder made when it is missing, as a wide path; empty when it cannot be made.
std::u16string ExistingFolder(const std::filesystem::path& folder) {
    if (folder.empty() || !CreateFolderLevels(folder)) return {};
    return WidePathOf(WithoutTrailingSeparator(folder));
}

}  // namespace

bool CreateFolderLevels(const std::filesystem::path& folder) {
    std::error_code error;
    // create_directories returns false for a folder that already exists, so success is judged by
    // the error code and by what is there afterwards.
    std::filesystem::create_directories(folder, error);
    return !error && std::filesystem::is_directory(folder, error);
}

std::filesystem::path SystemPathOf(std::u16string_view widePath) {
    return std::filesystem::path(win32::SystemPath(widePath));
}

std::u16string WidePathOf(const std::filesystem::path& path) {
    // Replaces what cannot be converted instead of throwing, so such a name may not lead back to
    // the same file.
    return win32::WideFromSystemPath(path.string(), InvalidText::Replace);
}

std::u16string EngineDataFolders::EngineProgramFolder() const {
    // A variable that is set but empty counts as unset.
    if (const char* folder = std::getenv(names_.dataFolderVariable); folder && *folder)
        return WidePathOf(WithoutTrailingSeparator(folder));
    std::filesystem::path folder = win32::ProgramFolder().parent_path() / names_.installFolder;
    // Resolves ".." in the text alone, without asking the file system.
    return WidePathOf(folder.lexically_normal());
}

std::u16string EngineDataFolders::TechnicalDictionaryFolder() const {
    // The user's own setting wins over the machine's, even when it is empty.
    std::optional<std::u16string> installFolder =
        ReadStringValue(HKEY_CURRENT_USER, names_.techDictKey, u"InstallFolder");
    if (!installFolder)
        installFolder = ReadStringValue(HKEY_LOCAL_MACHINE, names_.techDictKey, u"InstallFolder");
    // An empty value counts as set: the installation has no technical dictionaries.
    std::u16string folder = installFolder ? *installFolder : EngineProgramFolder();
    // The subfolder belongs to the program folder alone; a registry value is already the full
    // folder.
    if (!installFolder && *names_.techDictSubfolder && !folder.empty())
        folder += u"/" + AnsiToWide(names_.techDictSubfolder);
    if (folder.empty()) return {};
    try {
        return ExistingFolder(SystemPathOf(folder));
    } catch (const TextConversionError&) {
        return {};
    }
}

std::u16string EngineDataFolders::DataFolder(std::u16string_view relativeFolder) const {
    // The relative folder's backslashes are left to SystemPathOf, and levels that do not exist yet
    // are created.
    return ExistingFolder(win32::ApplicationDataFolder() / SystemPathOf(relativeFolder));
}
