#include "ej-engine/rewriting/derived_entries.h"

#include <algorithm>
#include <limits>

namespace ej {

bool IsZxjDictionaryEntry(const Entry_EX& entry) {
    const std::uint16_t number = entry.GetDictionary().GetNumber();
    return number >= 10000 && number <= 30000;
}

std::int16_t SaturatingScore(int score, int change) {
    return static_cast<std::int16_t>(std::clamp(score + change,
                                                int{std::numeric_limits<std::int16_t>::min()},
                                                int{std::numeric_limits<std::int16_t>::max()}));
}

}  // namespace ej
