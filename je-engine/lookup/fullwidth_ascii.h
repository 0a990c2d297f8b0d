// The ASCII character of a full-width EUC-JP digit, letter or symbol.
#pragma once

#include <cstdint>

namespace je {

// 0 when the character has no ASCII look-alike.
char FullWidthToAscii(std::uint16_t euc);

}  // namespace je
