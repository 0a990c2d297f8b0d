// The order of headwords in the compiled dictionaries: ASCII letters compare
// without case, the second byte of a Shift-JIS double-byte character compares
// exactly, and a text that begins another sorts first.
#pragma once

#include <cstddef>
#include <string_view>

struct DictionaryCollation {
    // Negative, 0 or positive, like strcmp.
    static int Compare(std::string_view a, std::string_view b);
    // The same over the first n bytes at most: equal when those agree.
    static int CompareFirst(std::string_view a, std::string_view b, std::size_t n);
};

inline bool IsSjisLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
