/*
 * Copies a paraphrase first and then carries its learned weight across, reading the weight under
 * the source reading and storing it under the target one.
 */
#include "ej-engine/lexical/translation_copy.h"

#include "ej-engine/dictionary/fine_pos_copy.h"

namespace ej {

Paraphrase_EX CopyTranslation(const Paraphrase_EX& sourceTranslation,
                              const FinePOS_EX& targetFinePOS) {
    Paraphrase_EX target = CopyParaphraseInto(sourceTranslation, targetFinePOS);
    const FinePOS_EX sourceFinePOS = sourceTranslation.GetFinePOS();
    DictionaryLearningInterface_* sourceLearning =
        sourceFinePOS.GetEntry().GetDictionary().GetLearningInterface(false);
    DictionaryLearningInterface_* targetLearning =
        targetFinePOS.GetEntry().GetDictionary().GetLearningInterface(false);
    float weight = 0;
    // Both interfaces are checked before either is used, and Learn runs just when GetWeight
    // succeeds.
    if (sourceLearning && targetLearning &&
        sourceLearning->GetWeight(sourceFinePOS, sourceTranslation, weight))
        targetLearning->Learn(targetFinePOS, target, weight);
    return target;
}

}  // namespace ej
