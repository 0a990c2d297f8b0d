#include "framework/narrow_text.h"

namespace {

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

unsigned char AsciiUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }

bool IsAsciiSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

bool EqualNoCaseASCII(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const auto x = static_cast<unsigned char>(*a);
        const auto y = static_cast<unsigned char>(*b);
        if (x != y) {
            if (x >= 0x80 || y >= 0x80 || !IsAsciiLetter(x) || !IsAsciiLetter(y)) return false;
            if (AsciiUpper(x) != AsciiUpper(y)) return false;
        }
        if (x == 0) return true;  // both end here
    }
}

std::string TrimTrailingWhitespace(std::string_view text) {
    auto end = text.size();
    while (end > 0) {
        const auto c = static_cast<unsigned char>(text[end - 1]);
        if (c >= 0x80 || !IsAsciiSpace(c)) break;
        --end;
    }
    return std::string(text.substr(0, end));
}
