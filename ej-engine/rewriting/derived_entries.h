// What the acceptors that make derived entries share: which dictionaries they
// leave alone, and the scores of derived readings.
#pragma once

#include "ej-engine/dictionary/dictionary_model.h"

namespace ej {

// True when the entry belongs to a dictionary numbered 10000 to 30000, whose
// entries no derived entry is made from.
bool IsZxjDictionaryEntry(const Entry_EX& entry);
inline bool IsZxjDictionaryNumber(std::uint16_t number) {
    return number >= 10000 && number <= 30000;
}
// Adds score and change as 16-bit values, held at the ends of the range.
std::int16_t SaturatingScore(int score, int change);

}  // namespace ej
