// Copies of a translation into a reading of a temporary dictionary, for the
// passes that derive or adjust readings.
#pragma once

#include "ej-engine/dictionary/dictionary_model.h"

namespace ej {

// Every field of the translation (CopyParaphraseInto), and the learning weight as well when
// both dictionaries keep learning data.
Paraphrase_EX CopyTranslation(const Paraphrase_EX& sourceTranslation,
                              const FinePOS_EX& targetFinePOS);

}  // namespace ej
