/*
 * Walks both texts byte by byte and lets the first difference after case folding decide, with one
 * flag that tells whether the next byte is the second half of a double-byte character.
 */
#include "ej-engine/dictionary_collation.h"

#include <algorithm>

namespace {

unsigned char Folded(unsigned char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

}  // namespace

int DictionaryCollation::CompareFirst(std::string_view a, std::string_view b, std::size_t n) {
    const std::size_t limit = std::min({a.size(), b.size(), n});
    bool trailByte = false;
    for (std::size_t i = 0; i < limit; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        // Both texts agree up to here, so a trail byte is one in both.
        const unsigned char cx = trailByte ? x : Folded(x);
        const unsigned char cy = trailByte ? y : Folded(y);
        if (cx != cy) return cx < cy ? -1 : 1;
        trailByte = !trailByte && IsSjisLeadByte(x);
    }
    // With n = 2, "abc" and "abd" are equal here, before the lengths count; with n = 3, "ab" sorts
    // before "abc".
    if (limit == n) return 0;
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

int DictionaryCollation::Compare(std::string_view a, std::string_view b) {
    return CompareFirst(a, b, std::max(a.size(), b.size()));
}
