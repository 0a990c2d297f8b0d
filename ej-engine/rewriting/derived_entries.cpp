/*
 * Picks out entries by their dictionary's number and adds score changes without wrapping.
 */
#include "ej-engine/rewriting/derived_entries.h"

#include <algorithm>
#include <limits>

namespace ej {

bool IsZxjDictionaryEntry(const Entry_EX& entry) {
    return IsZxjDictionaryNumber(entry.GetDictionary().GetNumber());
}

std::int16_t SaturatingScore(int score, int change) {
    // The sum is made as int first: 32000 and 1000 give 32767.
    return static_cast<std::int16_t>(std::clamp(score + change,
                                                int{std::numeric_limits<std::int16_t>::min()},
                                                int{std::numeric_limits<std::int16_t>::max()}));
}

}  // namespace ej
