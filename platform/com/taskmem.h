// The task allocator: memory that crosses an interface and is freed by the
// other side (STATSTG names, strings handed out by COM functions).
#pragma once

#include "platform/win32/types.h"

LPVOID CoTaskMemAlloc(SIZE_T size);
LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size);
void CoTaskMemFree(LPVOID block);
