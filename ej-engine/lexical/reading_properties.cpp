/*
 * Looks up the weight of each translation of a reading in its dictionary's learning data and
 * accepts the reading at the first one not stored as -1.
 */
#include "ej-engine/lexical/reading_properties.h"

namespace ej {

bool ReadingIsUsable(const FinePOS_EX& reading) {
    DictionaryLearningInterface_* learning =
        reading.GetEntry().GetDictionary().GetLearningInterface(false);
    if (!learning) return true;
    for (auto it = reading.GetParaphrases(); !it.AtEnd(); it.Next()) {
        float weight = 0;
        // A translation with no stored weight counts as usable too.
        if (!learning->GetWeight(reading, it.Current(), weight) || weight != -1.0f) return true;
    }
    return false;
}

}  // namespace ej
