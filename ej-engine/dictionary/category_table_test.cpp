/*
 * Checks the category rows, the candidates guessed for unknown words, the part-of-speech guess and
 * the class number mapping. The guessing tests share a fixture that renders both sides as strings:
 * one path runs a word through the guesser and reads the stored attributes back, the other builds
 * the same string from a named table row. Comparing the two lists therefore checks headword,
 * attributes and candidate order together, without repeating table values in the tests. The
 * remaining tests call the functions directly and compare literal values.
 */
#include "ej-engine/dictionary/category_table.h"

#include <gtest/gtest.h>

#include <set>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/dictionary/dictionary_test_support.h"
#include "platform/win32/codepage.h"

namespace ej {

namespace {

TEST(CategoryTable, RowsAndLookup) {
    const auto rows = CategoryTable();
    ASSERT_EQ(rows.size(), 150u);
    std::set<std::string> names;
    for (const auto& row : rows) {
        names.insert(row.name);
        EXPECT_EQ(row.flag, 0);
        // A row's POS code has to stay below the grammar symbol count.
        EXPECT_LT(row.posCode, GrammarSymbolCount());
    }
    // The set collapses repeated names, so 150 here means no two rows share one; lookup by name
    // depends on that.
    EXPECT_EQ(names.size(), 150u);
    std::int32_t pos = 0, conjugation = 0;
    std::int16_t pValue = 0;
    FeatureStrings features;
    ASSERT_TRUE(LookupCategoryRow("sb.", &pos, &features, &conjugation, &pValue));
    EXPECT_EQ(pos, 22);
    EXPECT_EQ(features,
              (FeatureStrings{"SSSC1101110M00_", "000000000000000", "________________________"}));
    EXPECT_EQ(conjugation, 134);
    EXPECT_EQ(pValue, -2304);
    // Callers may pass null for outputs they don't want; the others are still filled.
    ASSERT_TRUE(LookupCategoryRow("N_S", &pos, nullptr, nullptr, &pValue));
    EXPECT_EQ(pValue, 616);
    ASSERT_TRUE(LookupCategoryRow("PP_SETPOS", nullptr, &features, nullptr, nullptr));
    EXPECT_EQ(features[0], "xyzzy");
    // 99 is a sentinel: a failed lookup must leave the output untouched. The name differs from
    // "sb." in case alone, so matching is case-sensitive.
    pos = 99;
    EXPECT_FALSE(LookupCategoryRow("SB.", &pos, nullptr, nullptr, nullptr));
    EXPECT_EQ(pos, 99);
}

class Guesses : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so guessed entries don't carry over between
    // tests. Within one test they accumulate here, even though Guess starts each call with an
    // empty result list.
    Dictionary_EX scratch = MakeTemporary();

    struct Candidate {
        std::string headword, category;
    };
    // The headword and the attributes a candidate carries.
    static std::string Describe(const FinePOS_EX& f) {
        // Attributes live in the entry's rep and are addressed by the keys of the fine POS and its
        // paraphrase. The current paraphrase is read without an end check, so a candidate must
        // have at least one. The field order must match Expected.
        EntryRep_EX& rep = f.rep();
        FeatureStrings features;
        rep.GetFeatureStrings(features, f.key());
        const Paraphrase_EX p = f.GetParaphrases().Current();
        return f.GetEntry().GetText() + " " + std::to_string(rep.GetPOSCode(f.key())) + " " +
               std::to_string(rep.GetFinePOSPValue(f.key())) + " " + features[0] + features[1] +
               features[2] + " " + std::to_string(rep.GetJapaneseConjugationClass(p.key())) + " " +
               rep.GetParaphraseText(p.key());
    }
    // The same for a headword given the row of that name.
    static std::string Expected(const std::string& headword, const char* name) {
        // The pointer is dereferenced at once, so the name must exist in the table.
        const CategoryRow& row = *FindCategoryRow(name);
        // Converting to std::string compares the characters rather than the pointers. A row
        // starting with "#" expects the headword in that place, while the other two features are
        // taken literally.
        const std::string first = std::string(row.features[0]) == "#" ? headword : row.features[0];
        // An empty suffix would leave a space after the marker, so trailing spaces are trimmed.
        // The marker itself isn't blank, so the loop stops before the string is empty.
        std::string text = std::string(kUseSurfaceForm) + " " + row.suffix;
        while (text.back() == ' ') text.pop_back();
        // The stored value is half the row's, and integer division rounds toward zero: "N_S" has
        // 616, so its candidates carry 308.
        return headword + " " + std::to_string(row.posCode) + " " + std::to_string(row.pValue / 2) +
               " " + first + row.features[1] + row.features[2] + " " +
               std::to_string(CategoryJapaneseClassIndex(row.conjugationClass)) + " " + text;
    }
    static std::vector<std::string> Expect(std::vector<std::pair<std::string, const char*>> rows) {
        std::vector<std::string> out;
        for (auto& [headword, name] : rows) out.push_back(Expected(headword, name));
        return out;
    }
    std::vector<std::string> Guess(const std::string& word, bool affixOnly = false) {
        GuessResult result;
        GuessUnknownWordEntries(result, word, affixOnly, scratch);
        std::vector<std::string> out;
        for (const auto& f : result) out.push_back(Describe(f));
        return out;
    }
};

TEST_F(Guesses, CapitalisedPluralGetsEndingAndProperNounCandidates) {
    EXPECT_EQ(Guess("Zorbles"), Expect({{"zorbles", "N_S"},
                                        {"zorbles", "VI01_S"},
                                        {"zorbles", "VT01_S"},
                                        {"zorbles", "ADJ_S"},
                                        {"zorbles", "ADV_S"},
                                        {"Zorbles", "PN_PL"}}));
    // The lowered word is one entry with five fine parts of speech.
    auto entries = Entries(scratch.Lookup("zorbles", nullptr));
    // The lowered entry comes first and holds the five ending candidates; the proper noun
    // candidate belongs to the capitalised entry.
    ASSERT_EQ(entries.size(), 2u);  // "zorbles" and "Zorbles" compare equal
    int finePOSes = 0;
    for (auto it = entries[0].GetFinePOSes(); !it.AtEnd(); it.Next()) ++finePOSes;
    EXPECT_EQ(finePOSes, 5);
}

TEST_F(Guesses, EndingGroupsAndGenericCandidates) {
    EXPECT_EQ(Guess("blorked").size(), 7u);
    EXPECT_EQ(Guess("blorking")[4], Expected("blorking", "VT01_ING_2"));
    EXPECT_EQ(Guess("QUICKLY")[0], Expected("quickly", "N_LY"));
    EXPECT_EQ(Guess("zzyx"), Expect({{"zzyx", "N_GENERIC"},
                                     {"zzyx", "VI01_GENERIC"},
                                     {"zzyx", "VT01_GENERIC"},
                                     {"zzyx", "ADJ_GENERIC"},
                                     {"zzyx", "ADV_GENERIC"}}));
    // With affix rules only, the generic fallback is skipped and an unmatched word gives nothing,
    // but a capitalised word still gets its proper noun candidate.
    EXPECT_EQ(Guess("zzyx", true), (std::vector<std::string>{}));
    EXPECT_EQ(Guess("Qwerty", true), Expect({{"Qwerty", "PN_SING"}}));
    // A trail byte that looks like "s" does not make a plural.
    const std::string sjis = "\x83s";
    // Confirms the premise: code page 932 reads both bytes as one character, so the final 0x73
    // isn't a letter of its own.
    ASSERT_EQ(MultiByteToWide(932, sjis).size(), 1u);
    EXPECT_EQ(Guess(sjis)[0], Expected(sjis, "N_GENERIC"));
}

TEST_F(Guesses, EquivalentCategoriesAreMadeOnce) {
    GuessResult result;
    UsedCategoryRows used;
    AddCategoryCandidate(result, used, "VI01_ED_1", "w", scratch);
    AddCategoryCandidate(result, used, "VT01_ED_1", "w", scratch);  // differs in POS code only
    AddCategoryCandidate(result, used, "ADJ_S", "w", scratch);
    // This is a different row from "ADJ_S", so a check by row pointer alone would let it through;
    // its contents have to be compared. Of the six calls, the first three add a candidate, and the
    // equivalent row, the repeat and the unknown name add none.
    AddCategoryCandidate(result, used, "ADJ_ED", "w", scratch);  // same code, class and features
    AddCategoryCandidate(result, used, "ADJ_S", "w", scratch);
    AddCategoryCandidate(result, used, "NO_SUCH", "w", scratch);
    EXPECT_EQ(result.size(), 3u);
}

TEST_F(Guesses, ApplyingARow) {
    Entry_EX entry = scratch.rep()->AddEntry("walk");
    FinePOS_EX f = entry.AddFinePOS();
    Paraphrase_EX p = f.AddParaphrase();
    ApplyCategoryRow(f, p, "walk", kUseSurfaceForm, *FindCategoryRow("intr."));
    // Half of the row's value, as with guessed candidates.
    EXPECT_EQ(entry.rep()->GetFinePOSPValue(f.key()), -1152);
    EXPECT_EQ(entry.rep()->GetParaphraseText(p.key()), "zxqUSE_SURFACE_FORM su-");
    // The row's class 194 is "Vsu": the paraphrase carries our own index of that name.
    EXPECT_EQ(JapaneseSymbolName(entry.rep()->GetJapaneseConjugationClass(p.key())), "Vsu");

    // The same fine POS and paraphrase are reused from here on, so each call must overwrite what
    // the previous row left.
    ASSERT_TRUE(ApplyCategoryByName(f, p, "walk", "walk", "TRANS_PREP_INF"));
    FeatureStrings features;
    entry.rep()->GetFeatureStrings(features, f.key());
    EXPECT_EQ(features[1], "#");  // only a first "#" is the caller's text
    ASSERT_TRUE(ApplyCategoryByName(f, p, "for", "ni", "PREP_Adverbial"));
    entry.rep()->GetFeatureStrings(features, f.key());
    // The text comes from the caller's argument, not from the entry, whose headword is still
    // "walk".
    EXPECT_EQ(features[0], "for");
    EXPECT_EQ(entry.rep()->GetFinePOSPValue(f.key()), -227);
    EXPECT_FALSE(ApplyCategoryByName(f, p, "x", "x", "nothing"));

    ApplyCategoryByName(f, p, "Paris", kUseSurfaceForm, "N_GENERIC");
    CaseSlots slots;
    entry.rep()->GetCaseSlots(slots, p.key());
    EXPECT_EQ(slots[0].CodeCount(), 3);  // the proper-noun frame
    // Same row, but the caller's text now starts in lower case. The zero count also shows that the
    // three codes set for "Paris" are cleared rather than kept.
    ApplyCategoryByName(f, p, "paris", kUseSurfaceForm, "N_GENERIC");
    entry.rep()->GetCaseSlots(slots, p.key());
    EXPECT_EQ(slots[0].CodeCount(), 0);
    EXPECT_EQ(slots[0].flags & 7, 3);
}

TEST(POSGuess, ClassesAndBaseForms) {
    struct Case {
        std::string word;
        int mask;
        std::optional<std::string> base;
    };
    // Masks are the class bits: 4 noun, 8 verb, 2 adverb, 0 no guess. "making" needs its final e
    // restored while "beating" doesn't, and "agreed" must not be stripped as a past form.
    const Case cases[] = {{"happiness", 4, std::nullopt}, {"walked", 8, "walk"},
                          {"stories", 0, std::nullopt},   {"making", 8, "make"},
                          {"beating", 8, "beat"},         {"realize", 8, std::nullopt},
                          {"quickly", 2, std::nullopt},   {"meetings", 4, "meeting"},
                          {"agreed", 4, std::nullopt},    {"carried", 8, "carry"}};
    for (const auto& c : cases) {
        // Declared inside the loop so that a base form from one word can't pass for the next
        // word's result.
        std::optional<std::string> base;
        EXPECT_EQ(GuessPOSClasses(c.word, &base), c.mask) << c.word;
        EXPECT_EQ(base, c.mask ? c.base : std::nullopt) << c.word;
    }
    // Rule 0 cannot give a base form over 80 bytes; a shortening rule still can.
    std::optional<std::string> base;
    // 78 + 4 letters make 82 bytes, over the limit, so the noun guess that "happiness" gets is
    // lost. Below, 79 + 2 make 81, but removing "ed" leaves 79, which fits.
    EXPECT_EQ(GuessPOSClasses(std::string(78, 'x') + "ness", &base), 0);
    EXPECT_EQ(GuessPOSClasses(std::string(79, 'x') + "ed", &base), 8);
}

}  // namespace

TEST(CategoryClasses, RowNumbersBecomeOurIndicesOfTheirNames) {
    const std::pair<std::int32_t, std::string_view> named[] = {
        {2, "ADJ"},    {49, "ADV"},   {73, "CONJ"}, {134, "N"},
        {136, "NAna"}, {138, "NAno"}, {194, "Vsu"}};
    // Row numbers and symbol list indices are separate numberings, so the check goes through the
    // name and doesn't depend on a symbol's position in the list.
    for (const auto& [number, name] : named) {
        EXPECT_EQ(JapaneseSymbolName(CategoryJapaneseClassIndex(number)), name) << number;
    }
    // Numbers without a counterpart in the list fall back to 0.
    EXPECT_EQ(CategoryJapaneseClassIndex(151), 0);
    EXPECT_EQ(CategoryJapaneseClassIndex(263), 0);
}

}  // namespace ej
