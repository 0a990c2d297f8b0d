// Copies of a reading (fine part of speech) or a translation into another
// entry, for the passes that make derived or adjusted readings in a temporary
// dictionary.
#pragma once

#include "ej-engine/dictionary/dictionary_model.h"

namespace ej {

// A new fine part of speech of `to` with every field of `from`; its
// translations are not copied.
FinePOS_EX CopyFinePOSInto(const FinePOS_EX& from, const Entry_EX& to);
// A new translation of `to` with every field of `from` (its learning weight
// is the dictionaries' business).
Paraphrase_EX CopyParaphraseInto(const Paraphrase_EX& from, const FinePOS_EX& to);

}  // namespace ej
