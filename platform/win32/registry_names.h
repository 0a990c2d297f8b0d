// Key and value names: case folding for comparisons and key path splitting.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/types.h"

namespace zt::registry {

// Longest key name component and value name, in UTF-16 units.
constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxValueNameLength = 16383;

// Simple uppercase of one UTF-16 unit, for ASCII, Latin-1, Latin Extended-A,
// basic Greek and Cyrillic and the full-width Latin letters.
char16_t upcase(char16_t c);

// The comparison form of a name: uppercased, as big-endian UTF-16 so that
// bytewise order is the order of the uppercased code units.
std::vector<BYTE> FoldName(const std::u16string& name);

// Splits "a\b\c" into its components. A trailing backslash is allowed; a
// leading one or an empty component gives ERROR_BAD_PATHNAME, an overlong
// component ERROR_INVALID_PARAMETER.
LONG SplitKeyPath(const std::u16string& path, std::vector<std::u16string>& components);

}  // namespace zt::registry
