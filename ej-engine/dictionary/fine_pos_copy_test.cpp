/*
 * Copies a reading and one of its translations from one temporary dictionary to another and checks
 * that the fields arrive unchanged. Two helpers gather the fields of a reading or a translation
 * into a tuple, so that one comparison covers them together. The first test sets one field at a
 * time and copies after each; the second sets the translation's fields together and copies the
 * reading first, because CopyParaphraseInto needs a target reading to attach to.
 */
#include "ej-engine/dictionary/fine_pos_copy.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "ej-engine/dictionary/case_slot.h"
#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/dictionary/dictionary_test_support.h"

namespace ej {

namespace {

// Every field of a fine part of speech, for comparing a copy with its source.
auto FinePOSFields(const FinePOS_EX& f) {
    EntryRep_EX& r = f.rep();
    const EntryKey k = f.key();
    FeatureStrings features;
    r.GetFeatureStrings(features, k);
    return std::make_tuple(r.GetPOSCode(k), r.GetFinePOSFlagA(k), r.GetFinePOSFlagB(k),
                           r.GetFinePOSSmallCode(k), r.GetFinePOSAttrBit0(k),
                           r.GetFinePOSAttrBit1(k), r.GetFinePOSAttrBit2(k),
                           r.GetFinePOSAttrBit3(k), r.GetFinePOSAttrBit4(k), r.GetFinePOSPValue(k),
                           features, r.GetPairs(k));
}

// A field has to be listed here for the translation test to notice its loss, so a new one belongs
// both here and among the values set in that test.
auto ParaphraseFields(const Paraphrase_EX& p) {
    EntryRep_EX& r = p.rep();
    const EntryKey k = p.key();
    CaseSlots slots{};
    r.GetCaseSlots(slots, k);
    return std::make_tuple(r.GetParaphraseText(k), r.GetParaphraseNote(k), r.GetParaphraseFlag(k),
                           r.GetParaphraseCode(k), r.GetParaphraseSmallCode(k),
                           r.GetJapaneseConjugationClass(k), r.GetParaphraseValue(k),
                           r.GetParaphraseCategorySet(k), slots);
}

// GoogleTest builds a new fixture for each test, so neither test sees the entries of the other.
class FinePOSCopy : public ::testing::Test {
  protected:
    Dictionary_EX source_ = MakeTemporary({}, 1);
    Dictionary_EX target_ = MakeTemporary({}, 30003);
};

// Each field set alone: a field left out, or copied into another, shows.
TEST_F(FinePOSCopy, EveryFieldOfAReadingIsCopied) {
    using Set = std::function<void(EntryRep_EX&, EntryKey)>;
    const std::pair<const char*, Set> fields[] = {
        {"part of speech", [](EntryRep_EX& r, EntryKey k) { r.SetPOSCode(k, 41); }},
        {"flag A", [](EntryRep_EX& r, EntryKey k) { r.SetFinePOSFlagA(k, true); }},
        {"flag B", [](EntryRep_EX& r, EntryKey k) { r.SetFinePOSFlagB(k, true); }},
        {"small code", [](EntryRep_EX& r, EntryKey k) { r.SetFinePOSSmallCode(k, -3); }},
        {"bit 0", [](EntryRep_EX& r, EntryKey k) { r.SetFinePOSAttrBit0(k, true); }},
        {"bit 1", [](EntryRep_EX& r, EntryKey k) { r.SetFinePOSAttrBit1(k, true); }},
        {"bit 2", [](EntryRep_EX& r, EntryKey k) { r.SetFinePOSAttrBit2(k, true); }},
        {"bit 3", [](EntryRep_EX& r, EntryKey k) { r.SetFinePOSAttrBit3(k, true); }},
        {"bit 4", [](EntryRep_EX& r, EntryKey k) { r.SetFinePOSAttrBit4(k, true); }},
        {"score", [](EntryRep_EX& r, EntryKey k) { r.SetFinePOSPValue(k, -123); }},
        {"features",
         [](EntryRep_EX& r, EntryKey k) {
             r.SetFeatureStrings(k, {"first", "second", "third"});
         }},
        {"domain weights",
         [](EntryRep_EX& r, EntryKey k) {
             r.SetPairs(k, {{3, 7}});
         }},
    };
    for (const auto& [name, set] : fields) {
        // Each round adds a new reading, so the fields set in earlier rounds are not on it.
        const FinePOS_EX source = GetOrAddEntry(source_, "dog").AddFinePOS();
        set(source.rep(), source.key());
        // Gives the source a translation, so that the empty list expected of the copy below proves
        // something.
        source.AddParaphrase();
        const FinePOS_EX copy = CopyFinePOSInto(source, GetOrAddEntry(target_, "dog"));
        EXPECT_TRUE(copy.GetEntry().GetDictionary() == target_) << name;
        EXPECT_TRUE(FinePOSFields(copy) == FinePOSFields(source)) << name;
        EXPECT_TRUE(copy.GetParaphrases().AtEnd()) << name;  // translations are copied one by one
    }
}

TEST_F(FinePOSCopy, EveryFieldOfATranslationIsCopied) {
    const FinePOS_EX reading = GetOrAddEntry(source_, "dog").AddFinePOS();
    const Paraphrase_EX source = reading.AddParaphrase();
    EntryRep_EX& r = source.rep();
    const EntryKey k = source.key();
    r.SetParaphraseText(k, "inu");
    r.SetParaphraseNote(k, "note");
    r.SetParaphraseFlag(k, true);
    // The two bytes differ, so swapping them would show as 0x3412.
    r.SetParaphraseCode(k, 0x1234);
    r.SetParaphraseSmallCode(k, 5);
    r.SetJapaneseConjugationClass(k, 37);
    // Wider than 16 bits: passed through a 16-bit field it would come out as 0xBCDE.
    r.SetParaphraseValue(k, 0xABCDE);
    CategorySet domains;
    domains.words = {1, 0, 0x80};
    r.SetParaphraseCategorySet(k, domains);
    CaseSlots slots{};
    // One slot gets a code and another a text, to cover both kinds of content and their positions.
    slots[0].codes[0] = 5;
    slots[2].SetText(0, "wo");
    r.SetCaseSlots(k, slots);

    const FinePOS_EX target = CopyFinePOSInto(reading, GetOrAddEntry(target_, "dog"));
    const Paraphrase_EX copy = CopyParaphraseInto(source, target);
    // The copy must hang on the reading passed in, not on another one.
    EXPECT_TRUE(SameFinePOS(copy.GetFinePOS(), target));
    EXPECT_TRUE(ParaphraseFields(copy) == ParaphraseFields(source));
}

}  // namespace

}  // namespace ej
