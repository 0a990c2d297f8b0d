// The categories the analysis gives words no dictionary holds: 両未 (mixed
// characters), 英未 (letters), 記未 (symbols), and the test that takes in
// every one of them (*未).
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "je-engine/analysis/euc_char.h"

namespace je {

constexpr std::string_view kMixedUnknown = "\xCE\xBE\xCC\xA4";   // 両未
constexpr std::string_view kAlphaUnknown = "\xB1\xD1\xCC\xA4";   // 英未
constexpr std::string_view kSymbolUnknown = "\xB5\xAD\xCC\xA4";  // 記未

// Whether a category is an unknown word's (*未); the byte test first, as
// this is asked of most words of every sentence.
inline bool IsUnknownCategory(std::string_view category) {
    return category.ends_with("\xCC\xA4") && WildcardMatch(category, "*\xCC\xA4");
}
// The same for a text field, read up to its NUL or its end: an attribute may
// fill its field.
template <std::size_t N>
bool IsUnknownCategory(const char (&field)[N]) {
    return IsUnknownCategory(std::string_view(field, strnlen(field, N)));
}

}  // namespace je
