// Copies of readings and translations into another (temporary) entry, for
// the acceptors that make derived entries.
#pragma once

#include "ej-engine/dictionary/dictionary_model.h"

namespace ej {

// A new fine part of speech of `to` with every field of `from`; its
// translations are not copied.
FinePOS_EX CopyFinePOSInto(const FinePOS_EX& from, const Entry_EX& to);
// A new translation of `to` with every field of `from`.
Paraphrase_EX CopyParaphraseInto(const Paraphrase_EX& from, const FinePOS_EX& to);
// True when the entry belongs to a dictionary numbered 10000 to 30000, whose
// entries no derived entry is made from.
bool IsZxjDictionaryEntry(const Entry_EX& entry);
// Adds score and change as 16-bit values, held at the ends of the range.
std::int16_t SaturatingScore(int score, int change);

}  // namespace ej
