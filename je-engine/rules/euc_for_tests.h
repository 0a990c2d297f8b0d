// EUC-JP text of a UTF-8 literal, for the tests of the engine's EUC-JP routines.
#pragma once

#include <string>
#include <string_view>

#include "platform/win32/codepage.h"

inline std::string Euc(std::string_view utf8) {
    return WideToMultiByte(20932, Utf8ToUtf16(utf8, InvalidText::Strict), InvalidText::Strict);
}
