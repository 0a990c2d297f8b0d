// The categories the analysis gives words no dictionary holds: 両未 (mixed
// characters), 英未 (letters), 記未 (symbols), and the test that takes in
// every one of them (*未).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "je-engine/lookup/euc_char.h"
#include "je-engine/lookup/field_bytes.h"

namespace je {

constexpr std::string_view kMixedUnknown = "\xCE\xBE\xCC\xA4";   // 両未
constexpr std::string_view kAlphaUnknown = "\xB1\xD1\xCC\xA4";   // 英未
constexpr std::string_view kSymbolUnknown = "\xB5\xAD\xCC\xA4";  // 記未

// Whether a category is an unknown word's (*未); the byte test first, as
// this is asked of most words of every sentence.
inline bool IsUnknownCategory(std::string_view category) {
    return category.ends_with("\xCC\xA4") && WildcardMatches(category, "*\xCC\xA4");
}
// The same for a text field, read up to its NUL or its end: an attribute may
// fill its field. Asked of every word by several passes: a field of up to
// six bytes is read in one piece and its last two bytes taken from that
// number, without a branch on its length, and only a field that ends in 未
// walked, character by character, to see that 未 is a character of it (as
// the pattern match would).
template <std::size_t N>
[[gnu::always_inline]] inline bool IsUnknownCategory(const char (&field)[N]) {
    if constexpr (N + 2 <= sizeof(std::uint64_t)) {
        std::size_t length;
        const std::uint64_t bytes = LoadField(field, length);
        // Two zero bytes put below the field stand for the bytes before a
        // field shorter than two: no 未 ends it.
        const auto last = static_cast<std::uint16_t>((bytes << 16) >> (8 * length));
        if (last != 0xA4CC) return false;
        std::size_t at = 0;
        while (at < length - 2)
            at += static_cast<std::uint8_t>(field[at]) >= 0x80 && at + 1 < length ? 2 : 1;
        return at == length - 2;
    } else {
        return IsUnknownCategory(std::string_view(field, strnlen(field, N)));
    }
}

}  // namespace je
