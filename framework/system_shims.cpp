#include "framework/system_shims.h"

#include "platform/win32/folders.h"

// This system always has the shell's call, so there is no fallback to take.
bool GetSpecialFolderPathCompat(HWND owner, char* path, int folder, bool create) {
    return SHGetSpecialFolderPathA(owner, path, folder, create ? TRUE : FALSE) != FALSE;
}
