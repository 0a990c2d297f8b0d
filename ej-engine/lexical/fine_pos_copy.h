// Copies of a reading or a translation into an entry of a temporary
// dictionary, for the passes that derive or adjust readings.
#pragma once

#include "ej-engine/dictionary/dictionary_model.h"

namespace ej {

FinePOS_EX CopyFinePOS(const Entry_EX& targetEntry, const FinePOS_EX& sourceFinePOS);
void CopyFinePOSProperties(const FinePOS_EX& source, const FinePOS_EX& target);
// Copies the learning weight as well when both dictionaries keep learning data.
Paraphrase_EX CopyTranslation(const Paraphrase_EX& sourceTranslation,
                              const FinePOS_EX& targetFinePOS);

}  // namespace ej
