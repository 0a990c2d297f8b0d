/*
 * Answers the Windows calls for special and temporary folders from the XDG settings, the
 * environment and the home folder. The A and W functions pass their buffer to a template for its
 * character type, which finds the folder as a system path and converts it only at the end.
 * GetFolderPath turns conversion and file system exceptions into an HRESULT, and
 * GetSpecialFolderPath turns that into a BOOL and a last error. Nothing is cached: a changed
 * environment or user-dirs.dirs counts from the next call.
 */
#include "platform/win32/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/win32/errors.h"
#include "platform/win32/last_error.h"
#include "platform/win32/paths.h"
#include "platform/win32/system_error.h"

namespace win32 {

namespace {

// An environment variable that names an absolute folder; XDG says to ignore
// relative ones.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // An empty value fails this test too and counts as unset.
    if (!value || value[0] != '/') return std::nullopt;
    return std::filesystem::path(value);
}

// The value of `key` in user-dirs.dirs: "$HOME/..." or an absolute path in
// double quotes, backslash escaping the next character.
std::optional<std::filesystem::path> UserDirectory(const std::string& key) {
    auto config = AbsoluteFromEnvironment("XDG_CONFIG_HOME").value_or(HomeFolder() / ".config");
    // If the file is missing, the loop reads no line and the caller falls back to its default.
    std::ifstream in(config / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        auto rest = line.find_first_not_of(" \t", start + key.size());
        // Only blanks may stand between key and '=', so a longer key that merely starts with this
        // one is passed over.
        if (rest == std::string::npos || line[rest] != '=') continue;
        auto open = line.find('"', rest);
        if (open == std::string::npos) continue;
        std::string value;
        bool closed = false;
        for (std::size_t i = open + 1; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value += line[i];
            }
        }
        // A line that cannot be used is skipped, and a later one for the same key may still
        // answer.
        if (!closed) continue;
        if (value.starts_with("$HOME")) {
            std::string tail = value.substr(5);
            // "$HOME" has five characters; what follows must be empty or start with a slash, so
            // "$HOMEWORK/x" is not taken for the home folder.
            if (!tail.empty() && tail.front() != '/') continue;
            while (!tail.empty() && tail.front() == '/') tail.erase(0, 1);
            // The slashes had to go first, because joining an absolute path replaces the left
            // side: "$HOME/Papers" would end up as "/Papers".
            return tail.empty() ? HomeFolder() : HomeFolder() / tail;
        }
        if (value.starts_with('/')) return std::filesystem::path(value);
    }
    return std::nullopt;
}

// Creates the missing levels of `folder`; private, as XDG asks of its folders.
void CreateFolder(const std::filesystem::path& folder) {
    std::filesystem::path level;
    for (const auto& part : folder) {
        level /= part;
        // EEXIST is normal for the upper levels. It also comes back for a plain file of that name,
        // which the is_directory test in answer then reports as missing.
        if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST)
            throw FileSystemError(errno, "Cannot create the folder", level);
    }
}

struct FolderAnswer {
    std::string path;  // the system's form
    bool exists = false;
};

// nullopt: the CSIDL is not one we map.
std::optional<FolderAnswer> answer(int csidl, bool create) {
    // The flags share the int with the folder number and must be masked off before the lookup.
    auto folder = SpecialFolder(csidl & ~CSIDL_FLAG_MASK);
    if (!folder) return std::nullopt;
    if (create) CreateFolder(*folder);
    std::error_code error;
    // The overload with an error code does not throw; a folder that cannot be examined counts as
    // missing.
    return FolderAnswer{folder->string(), std::filesystem::is_directory(*folder, error)};
}

// `missing` is the result for a folder that does not exist; the path is written to the buffer even
// then.
template <class Char>
HRESULT GetFolderPath(int csidl, Char* path, HRESULT missing) {
    if (!path) return E_INVALIDARG;
    try {
        auto found = answer(csidl, (csidl & CSIDL_FLAG_CREATE) != 0);
        if (!found) return E_INVALIDARG;
        std::basic_string<Char> text = FromSystemPath<Char>(found->path);
        // Counted in Char units, so in bytes for the ANSI form; a text of exactly MAX_PATH would
        // leave no room for the null.
        if (text.size() >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
        CopyToBuffer<Char>(text, path, MAX_PATH);
        return found->exists ? S_OK : missing;
    } catch (const TextConversionError&) {
        return HRESULT_FROM_WIN32(ERROR_NO_UNICODE_TRANSLATION);
    } catch (const FileSystemError& e) {
        return HRESULT_FROM_WIN32(static_cast<LONG>(Win32ErrorFromErrno(e.code().value())));
    }
}

template <class Char>
BOOL GetSpecialFolderPath(Char* path, int csidl, BOOL create) {
    // S_OK for a missing folder makes this call succeed with the path alone, whether or not the
    // folder is there.
    HRESULT hr = GetFolderPath(csidl | (create ? CSIDL_FLAG_CREATE : 0), path, S_OK);
    if (FAILED(hr)) {
        // Takes the Win32 code back out of the HRESULT: ERROR_FILENAME_EXCED_RANGE, 206, was
        // wrapped as 0x800700CE and becomes 206 again.
        SetLastError(HRESULT_FACILITY(hr) == FACILITY_WIN32 ? HRESULT_CODE(hr)
                                                            : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

template <class Char>
DWORD GetTempPath(DWORD bufferLength, Char* buffer) {
    std::string folder = AbsoluteFromEnvironment("TMPDIR").value_or("/tmp").string();
    // The result ends in a separator, as on Windows, so callers can append a file name directly.
    if (!folder.ends_with('/')) folder += '/';
    try {
        return CopyToBuffer<Char>(FromSystemPath<Char>(folder), buffer, bufferLength);
    } catch (const TextConversionError&) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
}

}  // namespace

std::filesystem::path HomeFolder() {
    // An empty HOME counts as unset; then the user database is asked, and the root is the last
    // resort.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/";
}

std::filesystem::path DocumentsFolder() {
    // The environment wins over user-dirs.dirs, and "Documents" in the home folder is used if
    // neither gives an absolute path.
    if (auto fromEnvironment = AbsoluteFromEnvironment("XDG_DOCUMENTS_DIR"))
        return *fromEnvironment;
    return UserDirectory("XDG_DOCUMENTS_DIR").value_or(HomeFolder() / "Documents");
}

std::filesystem::path ApplicationDataFolder() {
    auto base = AbsoluteFromEnvironment("XDG_DATA_HOME").value_or(HomeFolder() / ".local/share");
    return base / "ztpro";
}

std::optional<std::filesystem::path> SpecialFolder(int csidl) {
    switch (csidl) {
        case CSIDL_PERSONAL:
            return DocumentsFolder();
        // All three share one per-user folder, so data stored as common is not visible to other
        // users.
        case CSIDL_APPDATA:
        case CSIDL_LOCAL_APPDATA:
        case CSIDL_COMMON_APPDATA:
            return ApplicationDataFolder();
        default:
            return std::nullopt;
    }
}

}  // namespace win32

BOOL SHGetSpecialFolderPathA(HWND, LPSTR path, int csidl, BOOL create) {
    return win32::GetSpecialFolderPath(path, csidl, create);
}

BOOL SHGetSpecialFolderPathW(HWND, LPWSTR path, int csidl, BOOL create) {
    return win32::GetSpecialFolderPath(path, csidl, create);
}

HRESULT SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD, LPSTR path) {
    // S_FALSE passes SUCCEEDED, so a caller must compare with S_OK to learn that the folder
    // exists.
    return win32::GetFolderPath(csidl, path, S_FALSE);
}

HRESULT SHGetFolderPathW(HWND, int csidl, HANDLE, DWORD, LPWSTR path) {
    // Unlike the ANSI form, a missing folder is a failure here, although the buffer holds its
    // path.
    return win32::GetFolderPath(csidl, path, E_FAIL);
}

DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer) {
    return win32::GetTempPath(bufferLength, buffer);
}

DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer) {
    return win32::GetTempPath(bufferLength, buffer);
}
