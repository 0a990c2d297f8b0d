// Per-thread last-error value, as Win32 keeps it.
#pragma once

#include "platform/win32/types.h"

DWORD GetLastError();
void SetLastError(DWORD error);
