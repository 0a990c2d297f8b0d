// The system's message texts for its error codes (FormatMessage with
// FORMAT_MESSAGE_FROM_SYSTEM), for the codes our file and registry code sets.
#pragma once

#include <string_view>

#include "platform/win32/types.h"

// Empty for a code without a text.
std::u16string_view SystemErrorMessage(DWORD code);
