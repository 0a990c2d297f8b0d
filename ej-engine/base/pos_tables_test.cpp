/*
 * Pins the sizes, codes and positions of the symbol tables and checks the conversions against
 * them. Exact numbers are compared, so a row added, removed or moved in the table data fails here
 * even when the conversion code is unchanged. Where possible whole tables are walked and converted
 * there and back, with the exceptions counted or named. The tests share no state and can run in
 * any order.
 */
#include "ej-engine/base/pos_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace ej {

namespace {

// A plain walk to the null terminator, kept apart from FindGrammarSymbol so that expected
// positions do not come from the function being tested.
int GrammarIndex(const char* name) {
    for (int i = 0; GrammarSymbolList()[i]; ++i) {
        if (std::strcmp(GrammarSymbolList()[i], name) == 0) return i;
    }
    return -1;
}

TEST(POSTagTable, RowsCodesAndOrder) {
    const auto tags = POSTagTable();
    // Stops the test on a wrong size, since the code formula below holds only for 610 rows.
    ASSERT_EQ(tags.size(), 610u);
    for (std::size_t i = 1; i < tags.size(); ++i)
        EXPECT_LT(std::strcmp(tags[i - 1].name, tags[i].name), 0);
    // Codes follow the rows from 2; two rows carry the two highest codes.
    for (std::size_t i = 0; i < tags.size(); ++i) {
        // Rows 0 to 85 have codes 2 to 87, row 86 (CONJas) has 611, rows 87 to 450 have 88 to 451,
        // row 451 (VT01e) has 610, and from row 452 on the code equals the row. Together they use
        // each code from 2 to 611 once.
        const int expected = i < 86     ? int(i) + 2
                             : i == 86  ? 611
                             : i <= 450 ? int(i) + 1
                             : i == 451 ? 610
                                        : int(i);
        EXPECT_EQ(tags[i].code, expected) << tags[i].name;
    }
    const std::pair<const char*, int> known[] = {
        {"ABOUT", 2},       {"CONJ", 84},   {"CONJas", 611},   {"CONJafter", 87},
        {"CONJbefore", 88}, {"N", 211},     {"NP", 249},       {"PREP", 307},
        {"VT01", 451},      {"VT01e", 610}, {"VT01mean", 452}, {"years", 609}};
    for (auto [name, code] : known) EXPECT_STREQ(POSTagName(code), name);
    // Codes begin at 2, so neither 1 nor 0 has a row.
    EXPECT_STREQ(POSTagName(1), "");
    EXPECT_STREQ(POSTagName(0), "");
}

TEST(GrammarSymbols, FixedIndicesAndConversions) {
    EXPECT_EQ(GrammarSymbolCount(), 2132);
    // The element just past the count must be the terminator that the walks over the list stop at.
    EXPECT_EQ(GrammarSymbolList()[2132], nullptr);
    const std::pair<const char*, int> fixed[] = {
        {"<<BAD>>", 0}, {"5SKIP", 1}, {"Acc", 2}, {"ADJ", 3},   {"ADJP", 4},
        {"ADV", 5},     {"N", 22},    {"NP", 26}, {"PREP", 31}, {"CONJ", 192}};
    for (auto [name, index] : fixed) {
        EXPECT_EQ(GrammarSymbolName(index), name);
        EXPECT_EQ(FindGrammarSymbol(name), index);
    }
    EXPECT_EQ(FindGrammarSymbol("NOSUCHSYMBOL"), -1);
    // Every name finds the first number that has it, as a walk from the start would.
    for (int index = 0; index < GrammarSymbolCount(); ++index) {
        const std::string_view name = GrammarSymbolName(index);
        // Ends at index at the latest, since that entry has the name itself; it stops earlier when
        // the name is listed twice.
        int first = 0;
        while (GrammarSymbolName(first) != name) ++first;
        EXPECT_EQ(FindGrammarSymbol(name), first) << name;
    }

    // Code 1 has no name and gives 0, while 211 goes to 22 through "N" and 22 goes back to 211.
    EXPECT_EQ(LookupPOSTagIndex(1), 0);
    EXPECT_EQ(LookupPOSTagIndex(211), 22);
    EXPECT_EQ(POSTagCode(22), 211);
    EXPECT_EQ(POSTagCode(0), 1);
    EXPECT_EQ(LookupPOSTagIndex(610), GrammarIndex("VT01e"));
    EXPECT_EQ(LookupPOSTagIndex(611), GrammarIndex("CONJas"));

    // 75 tags are no grammar symbols; their codes stand for themselves.
    int missing = 0;
    for (const auto& tag : POSTagTable()) {
        const int index = LookupPOSTagIndex(tag.code);
        // Of the 610 tags, 535 must convert there and back; the others must return their own code.
        if (GrammarIndex(tag.name) < 0) {
            ++missing;
            EXPECT_EQ(index, tag.code);
        } else {
            EXPECT_EQ(POSTagCode(index), tag.code) << tag.name;
        }
    }
    EXPECT_EQ(missing, 75);
    EXPECT_LT(GrammarIndex("N'"), 0);
    EXPECT_LT(GrammarIndex("DAY_SG"), 0);
    EXPECT_LT(GrammarIndex("VT27a"), 0);
}

TEST(GrammarSymbols, WordClasses) {
    // Includes near misses: "ADJUNCT" starts like an adjective, "NCOMP" is too long for a noun,
    // "VP" has no digit and "PP" does not start with "PREP".
    const std::pair<const char*, int> cases[] = {
        {"ADJP", 0},  {"ADJUNCT", -1}, {"ADVP", 1},  {"NP", 2},  {"N1", 2},   {"NCOMP", -1},
        {"VT16a", 3}, {"VP", -1},      {"PREP2", 5}, {"PP", -1}, {"VI01", 3}, {"N", 2}};
    for (auto [name, wordClass] : cases) {
        const int index = GrammarIndex(name);
        // A missing name would have index -1, for which SymbolWordClass also returns -1, so the
        // cases that expect -1 would pass without testing anything.
        ASSERT_GE(index, 0) << name;
        EXPECT_EQ(SymbolWordClass(index), wordClass) << name;
    }
    // 15000 is kMaxSymbolIndex, the first index refused by the upper bound.
    EXPECT_EQ(SymbolWordClass(15000), -1);
    // The category table's codes name symbols of the right class.
    const std::pair<int, int> categoryCodes[] = {{3, 0},   {5, 1},   {22, 2},   {26, 2},  {31, 5},
                                                 {51, 3},  {54, 3},  {926, 3},  {948, 0}, {973, 3},
                                                 {990, 3}, {994, 3}, {1066, 3}, {1078, 3}};
    for (auto [index, wordClass] : categoryCodes)
        EXPECT_EQ(SymbolWordClass(index), wordClass) << index;
}

TEST(JapaneseSymbols, SortedListWithEveryClassName) {
    ASSERT_EQ(JapaneseSymbolCount(), 264);
    EXPECT_EQ(JapaneseSymbolName(0), "<<BAD>>");
    EXPECT_EQ(JapaneseSymbolName(1), "<<UNKNOWN>>");
    EXPECT_EQ(JapaneseSymbolName(2), "ADJ");
    EXPECT_EQ(JapaneseSymbolName(3), "ADJDAcb");
    // Strictly rising order also means that no name from position 2 on is repeated, so the first
    // match is the only one.
    for (int i = 3; i < 264; ++i) EXPECT_LT(JapaneseSymbolName(i - 1), JapaneseSymbolName(i));
    for (const auto& row : JConjClassTable()) {
        const bool special =
            std::strcmp(row.name, "OTHER") == 0 || std::strcmp(row.name, "SUPPRESS") == 0;
        // Checks both directions: "OTHER" and "SUPPRESS" must be absent from the symbol list and
        // every other class name present.
        EXPECT_EQ(FindJapaneseSymbol(row.name) >= 0, !special) << row.name;
    }
    // With all 63 names found, ConjugationFormSymbolIndex does not fall back to the form number
    // for a valid form.
    for (int n = 1; n <= 63; ++n) EXPECT_GE(FindJapaneseSymbol(ConjugationFormName(n)), 0);
}

TEST(JConjClassTable, CodesNamesAndConversions) {
    const auto rows = JConjClassTable();
    ASSERT_EQ(rows.size(), 85u);
    EXPECT_EQ(rows[4].code, 31);
    EXPECT_STREQ(rows[4].name, "VCb");
    EXPECT_EQ(rows[20].code, 47);
    EXPECT_STREQ(rows[21].name, "ADJ");
    EXPECT_EQ(rows[79].code, 159);
    EXPECT_STREQ(rows[83].name, "NAzero");
    EXPECT_STREQ(JConjClassName(2), "SUPPRESS");
    EXPECT_STREQ(JConjClassName(5), "");
    // Two rows share code 2, so "AuxWill" converts to 2 although 2 converts back to the name
    // "SUPPRESS".
    EXPECT_EQ(JConjClassCode(FindJapaneseSymbol("AuxWill")), 2);
    // An absent symbol would give 0, so the result 2 also shows that "DUMMY" is in the list.
    EXPECT_EQ(JConjClassCode(FindJapaneseSymbol("DUMMY")), 2);
    EXPECT_EQ(JConjClassCode(FindJapaneseSymbol("Dummy")), 0);
    EXPECT_EQ(JConjClassCode(0), 0);
    // Code 2 is named "SUPPRESS", which the symbol list lacks, hence 0.
    EXPECT_EQ(LookupJConjClassIndex(2), 0);
    EXPECT_EQ(LookupJConjClassIndex(1), 0);
    EXPECT_EQ(LookupJConjClassIndex(11), FindJapaneseSymbol("N"));
    EXPECT_EQ(JConjClassCode(LookupJConjClassIndex(174)), 174);
    // Every named class converts there and back.
    for (const auto& row : rows) {
        // Codes 1 and 2 go to index 0, and index 0 converts to code 0, so they cannot come back.
        if (row.code <= 2) continue;
        EXPECT_EQ(JConjClassCode(LookupJConjClassIndex(row.code)), row.code) << row.name;
    }
}

TEST(ConjugationForms, NamesAndNumbers) {
    ASSERT_EQ(ConjugationFormNames().size(), 63u);
    // The colon is part of the stored name, so the same name without it is not found.
    EXPECT_EQ(ConjugationFormNumber(":ADJ"), 1);
    EXPECT_EQ(ConjugationFormNumber("ADJ"), 0);
    EXPECT_EQ(ConjugationFormName(63), "CONJ");
    EXPECT_EQ(ConjugationFormName(15), "VCww");
    EXPECT_EQ(ConjugationFormName(0), "");
    EXPECT_EQ(ConjugationFormSymbolIndex(47), FindJapaneseSymbol("N"));
    for (int n = 1; n <= 63; ++n) {
        // The lookup returns the first match, so this also fails if two forms share a name: the
        // later one would get the earlier number.
        EXPECT_EQ(ConjugationFormNumber(std::string(":") + std::string(ConjugationFormName(n))), n);
    }
}

}  // namespace

}  // namespace ej
