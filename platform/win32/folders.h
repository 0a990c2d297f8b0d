// The shell's special folders, mapped to the XDG folders of the user.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/win32/types.h"

constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_MYDOCUMENTS = CSIDL_PERSONAL;
constexpr int CSIDL_APPDATA = 0x001a;
constexpr int CSIDL_LOCAL_APPDATA = 0x001c;
constexpr int CSIDL_COMMON_APPDATA = 0x0023;
constexpr int CSIDL_FLAG_CREATE = 0x8000;
constexpr int CSIDL_FLAG_MASK = 0xff00;
constexpr DWORD SHGFP_TYPE_CURRENT = 0;
constexpr DWORD SHGFP_TYPE_DEFAULT = 1;

namespace win32 {

// $HOME, else the password database's home folder.
std::filesystem::path HomeFolder();
// XDG_DOCUMENTS_DIR from the environment or from user-dirs.dirs, else
// ~/Documents.
std::filesystem::path DocumentsFolder();
// $XDG_DATA_HOME/ztpro, else ~/.local/share/ztpro.
std::filesystem::path ApplicationDataFolder();
// The folder for a CSIDL (flags ignored); nullopt for one we do not map.
std::optional<std::filesystem::path> SpecialFolder(int csidl);

}  // namespace win32

// `path` holds MAX_PATH characters. Without `create`, a missing folder is
// still named: the caller may create it.
BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR path, int csidl, BOOL create);
BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int csidl, BOOL create);
// S_OK; S_FALSE (ANSI) or E_FAIL (wide) when the folder does not exist and
// CSIDL_FLAG_CREATE was not given, with the path filled in all the same.
HRESULT SHGetFolderPathA(HWND owner, int csidl, HANDLE token, DWORD flags, LPSTR path);
HRESULT SHGetFolderPathW(HWND owner, int csidl, HANDLE token, DWORD flags, LPWSTR path);
// $TMPDIR (when absolute) or /tmp, with a trailing separator.
DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer);
DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer);
