/*
 * Copies a fine part of speech or a paraphrase by adding an empty one to the destination and
 * carrying its fields over one at a time. Both functions read through the source's rep and key and
 * write through those of the new object, so the two sides may belong to different dictionaries.
 * Translations are copied by separate calls, with the new part of speech as destination.
 */
#include "ej-engine/dictionary/fine_pos_copy.h"

namespace ej {

FinePOS_EX CopyFinePOSInto(const FinePOS_EX& from, const Entry_EX& to) {
    EntryRep_EX& source = from.rep();
    const EntryKey f = from.key();
    // The new object has to exist first, because its key addresses every Set call below.
    FinePOS_EX copy = to.AddFinePOS();
    EntryRep_EX& target = copy.rep();
    const EntryKey c = copy.key();
    target.SetPOSCode(c, source.GetPOSCode(f));
    target.SetFinePOSFlagA(c, source.GetFinePOSFlagA(f));
    target.SetFinePOSFlagB(c, source.GetFinePOSFlagB(f));
    target.SetFinePOSSmallCode(c, source.GetFinePOSSmallCode(f));
    target.SetFinePOSAttrBit0(c, source.GetFinePOSAttrBit0(f));
    target.SetFinePOSAttrBit1(c, source.GetFinePOSAttrBit1(f));
    target.SetFinePOSAttrBit2(c, source.GetFinePOSAttrBit2(f));
    target.SetFinePOSAttrBit3(c, source.GetFinePOSAttrBit3(f));
    // Bits 2 to 4 mark words that cannot begin, end, or begin and end a sentence: the
    // sentence-end finder asks them of derived entries too.
    target.SetFinePOSAttrBit4(c, source.GetFinePOSAttrBit4(f));
    target.SetFinePOSPValue(c, source.GetFinePOSPValue(f));
    FeatureStrings features;
    source.GetFeatureStrings(features, f);
    target.SetFeatureStrings(c, features);
    // Pairs are set only when the source has some; otherwise the copy keeps the state AddFinePOS
    // gave it.
    if (source.GetPairCount(f) > 0) target.SetPairs(c, source.GetPairs(f));
    return copy;
}

// A field added to paraphrases later must be added here too, since nothing is copied as a block.
Paraphrase_EX CopyParaphraseInto(const Paraphrase_EX& from, const FinePOS_EX& to) {
    EntryRep_EX& source = from.rep();
    const EntryKey p = from.key();
    Paraphrase_EX copy = to.AddParaphrase();
    EntryRep_EX& target = copy.rep();
    const EntryKey c = copy.key();
    target.SetParaphraseText(c, source.GetParaphraseText(p));
    target.SetParaphraseNote(c, source.GetParaphraseNote(p));
    // An empty pattern is not written, so the copy keeps the state AddParaphrase gave it.
    if (const std::string pattern = source.GetParaphrasePhrasePattern(p); !pattern.empty())
        target.SetParaphrasePhrasePattern(c, pattern);
    target.SetParaphraseFlag(c, source.GetParaphraseFlag(p));
    target.SetParaphraseCode(c, source.GetParaphraseCode(p));
    target.SetParaphraseSmallCode(c, source.GetParaphraseSmallCode(p));
    target.SetJapaneseConjugationClass(c, source.GetJapaneseConjugationClass(p));
    target.SetParaphraseValue(c, source.GetParaphraseValue(p));
    target.SetParaphraseCategorySet(c, source.GetParaphraseCategorySet(p));
    // The slots start out value-initialised, are filled from the source and then stored under the
    // new key.
    CaseSlots slots{};
    source.GetCaseSlots(slots, p);
    target.SetCaseSlots(c, slots);
    return copy;
}

}  // namespace ej
