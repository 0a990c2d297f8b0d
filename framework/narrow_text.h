// Byte-wise helpers for narrow texts in a double-byte code page: only ASCII is
// ever folded or trimmed, so a trail byte is never taken for a letter or a blank.
#pragma once

#include <string>
#include <string_view>

// Equal ignoring the case of A to Z only; bytes of 0x80 and above match exactly.
bool EqualNoCaseASCII(const char* a, const char* b);

// Drops trailing ASCII white space; a byte of 0x80 or above stops the trimming.
std::string TrimTrailingWhitespace(std::string_view text);
