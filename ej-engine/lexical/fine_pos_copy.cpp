/*
 * Copies readings and translations field by field from one dictionary entry to another. The copy
 * is first added to its target and then filled through the representation and key of each side, so
 * the two may belong to different dictionaries. A reading is copied without its translations; a
 * caller that wants them calls CopyTranslation for each, with the new reading as the target.
 */
#include "ej-engine/lexical/fine_pos_copy.h"

namespace ej {

FinePOS_EX CopyFinePOS(const Entry_EX& targetEntry, const FinePOS_EX& sourceFinePOS) {
    FinePOS_EX target = targetEntry.AddFinePOS();
    CopyFinePOSProperties(sourceFinePOS, target);
    return target;
}

void CopyFinePOSProperties(const FinePOS_EX& source, const FinePOS_EX& target) {
    EntryRep_EX& from = source.rep();
    EntryRep_EX& to = target.rep();
    const EntryKey f = source.key();
    const EntryKey t = target.key();
    to.SetPOSCode(t, from.GetPOSCode(f));
    to.SetFinePOSFlagA(t, from.GetFinePOSFlagA(f));
    to.SetFinePOSFlagB(t, from.GetFinePOSFlagB(f));
    to.SetFinePOSSmallCode(t, from.GetFinePOSSmallCode(f));
    to.SetFinePOSAttrBit0(t, from.GetFinePOSAttrBit0(f));
    to.SetFinePOSAttrBit1(t, from.GetFinePOSAttrBit1(f));
    to.SetFinePOSAttrBit2(t, from.GetFinePOSAttrBit2(f));
    to.SetFinePOSAttrBit3(t, from.GetFinePOSAttrBit3(f));
    to.SetFinePOSPValue(t, from.GetFinePOSPValue(f));
    FeatureStrings strings;
    from.GetFeatureStrings(strings, f);
    to.SetFeatureStrings(t, strings);
    // A source without pairs leaves the target's pairs as they are, which matters when the target
    // is not newly added.
    if (from.GetPairCount(f) > 0) to.SetPairs(t, from.GetPairs(f));
}

Paraphrase_EX CopyTranslation(const Paraphrase_EX& sourceTranslation,
                              const FinePOS_EX& targetFinePOS) {
    Paraphrase_EX target = targetFinePOS.AddParaphrase();
    EntryRep_EX& from = sourceTranslation.rep();
    EntryRep_EX& to = target.rep();
    const EntryKey s = sourceTranslation.key();
    const EntryKey t = target.key();
    to.SetParaphraseText(t, from.GetParaphraseText(s));
    to.SetJapaneseConjugationClass(t, from.GetJapaneseConjugationClass(s));
    to.SetParaphraseNote(t, from.GetParaphraseNote(s));
    to.SetParaphraseSmallCode(t, from.GetParaphraseSmallCode(s));
    to.SetParaphraseFlag(t, from.GetParaphraseFlag(s));
    to.SetParaphraseCategorySet(t, from.GetParaphraseCategorySet(s));
    CaseSlots slots{};
    from.GetCaseSlots(slots, s);
    to.SetCaseSlots(t, slots);
    to.SetParaphraseValue(t, from.GetParaphraseValue(s));
    to.SetParaphraseCode(t, from.GetParaphraseCode(s));

    // A learning weight is held by the dictionary and not by the translation, so it is looked up
    // with the source's reading and translation and learned again for the new ones.
    const FinePOS_EX sourceFinePOS = sourceTranslation.GetFinePOS();
    DictionaryLearningInterface_* sourceLearning =
        sourceFinePOS.GetEntry().GetDictionary().GetLearningInterface(false);
    DictionaryLearningInterface_* targetLearning =
        targetFinePOS.GetEntry().GetDictionary().GetLearningInterface(false);
    float weight = 0;
    // Nothing is learned when either side has no learning interface or GetWeight returns false;
    // the copied translation is returned all the same.
    if (sourceLearning && targetLearning &&
        sourceLearning->GetWeight(sourceFinePOS, sourceTranslation, weight))
        targetLearning->Learn(targetFinePOS, target, weight);
    return target;
}

}  // namespace ej
