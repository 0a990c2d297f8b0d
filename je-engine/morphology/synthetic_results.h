// Results without a dictionary address that the lookup walk makes itself:
// numbers, unknown runs and katakana proposals.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "je-engine/lookup/dictionary_lookup.h"

namespace je {

// A result starts afresh with its head cleared: the digit groups are read
// only up to their end.
inline void SetSynthetic(LookupResult& result, const char* text, int n, const char* category,
                         char connectionKind = 0) {
    static_cast<LookupResultHead&>(result) = LookupResultHead{};
    result.digitGroups[0] = '\0';
    const std::size_t bytes =
        std::min<std::size_t>(2 * static_cast<std::size_t>(n), sizeof result.word - 1);
    std::memcpy(result.word, text, bytes);
    result.word[bytes] = '\0';
    std::strncpy(result.attribute, category, sizeof result.attribute - 1);
    result.connectionKind = connectionKind;
    result.length = static_cast<std::uint8_t>(n);
}

// Inserts before the first result not longer than it, so that the results
// stay longest first; 0 when that place lies past the last result kept.
inline int InsertSynthetic(LookupResult* results, int& count, const char* text, int n,
                           const char* category, char connectionKind = 0) {
    int at = 0;
    while (at < count && results[at].length > n) ++at;
    if (at >= kMaxLookupResults) return 0;
    const int last = std::min(count, kMaxLookupResults - 1);
    for (int i = last; i > at; --i) results[i] = results[i - 1];
    SetSynthetic(results[at], text, n, category, connectionKind);
    count = std::min(count + 1, kMaxLookupResults);
    return 1;
}

}  // namespace je
