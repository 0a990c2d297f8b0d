// Calls that older systems lacked; the programs call these names.
#pragma once

#include "platform/win32/types.h"

// path holds MAX_PATH characters; folder is a CSIDL.
bool GetSpecialFolderPathCompat(HWND owner, char* path, int folder, bool create);
