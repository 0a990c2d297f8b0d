/*
 * Pins down the conjugation tables through their public lookups. The first test fixes the size of
 * the verb and adjectival tables and what the lookups give for unknown numbers, codes and names.
 * The second goes from a class code to a row and from a form name to a column, then compares the
 * entry found there with a spelled-out string and its flags. The third feeds small text sources to
 * the parser, ten that it must refuse and one that it must read.
 */
#include "ej-engine/japanese-forms/conjugation_table.h"

#include <gtest/gtest.h>

#include "ej-engine/japanese-forms/japanese_code.h"

namespace ej {

namespace {

// Writes an entry as the table source does: stem end, plus sign, ending. An entry without an
// ending gives ".", while an empty ending still gives "+", so the two stay distinct in the
// comparisons.
std::string Spelled(const ConjugationEntry& entry) {
    return entry.ending ? entry.stemEnd + "+" + *entry.ending : ".";
}

TEST(ConjugationTables, ShapeOfTheVerbAndAdjectivalTables) {
    const ConjugationTable& verbs = *ConjugationTableOf(kVerbTable);
    const ConjugationTable& adjectivals = *ConjugationTableOf(kAdjectivalTable);
    EXPECT_EQ(verbs.FormCount(), 13);
    EXPECT_EQ(verbs.ClassCount(), 17);
    EXPECT_EQ(adjectivals.FormCount(), 42);
    EXPECT_EQ(adjectivals.ClassCount(), 67);
    // ConjugationTableOf takes a table number and ConjugationTableOfKind a class kind, so one
    // number can mean different things: 2 is no table here, but it is the kind of the verb table
    // on the next line.
    EXPECT_EQ(ConjugationTableOf(2), nullptr);
    EXPECT_EQ(ConjugationTableOfKind(2), &verbs);
    EXPECT_EQ(ConjugationTableOfKind(3), &adjectivals);
    EXPECT_EQ(ConjugationTableOfKind(1), nullptr);
    // Every row has every form.
    for (const ConjugationTable* table : {&verbs, &adjectivals}) {
        for (int row = 0; row < table->ClassCount(); ++row) {
            for (int form = 0; form < table->FormCount(); ++form)
                EXPECT_TRUE(table->Entry(row, form).ending) << table->ClassName(row) << form;
        }
    }
    // Rows with code 0 are never selected, nor are codes of no row.
    for (const char* name : {"VADJcb", "VADJcg", "VADJcn", "VADJzu"}) {
        // These classes share code 0, which cannot tell them apart, so the row is found by name.
        int row = 0;
        while (adjectivals.ClassName(row) != name) ++row;
        EXPECT_EQ(adjectivals.ClassCode(row), 0u) << name;
    }
    EXPECT_EQ(adjectivals.RowOfClass(0), std::nullopt);
    EXPECT_EQ(verbs.RowOfClass(146), std::nullopt);
    // InflectByClass relies on a negative number for an unknown form name: it then leaves the word
    // uninflected.
    EXPECT_EQ(verbs.FormNumber("Nothing"), -1);
}

TEST(ConjugationTables, EntriesAndFlagsAsTheFamiliesGiveThem) {
    const ConjugationTable& verbs = *ConjugationTableOf(kVerbTable);
    const ConjugationTable& adjectivals = *ConjugationTableOf(kAdjectivalTable);
    struct Case {
        const ConjugationTable* table;
        std::uint32_t classCode;
        const char* form;
        const char* spelled;
        std::uint16_t flags;
    };
    const Case cases[] = {
        {&verbs, 40, "Past", "Q+ta", 0x0001},             // VCw: kaQ-ta
        {&verbs, 41, "Past", "w+uta", 0x0001},            // VCww: kaw-uta
        {&verbs, 42, "Gerund", "+", 0x0000},              // VV: an empty gerund
        {&adjectivals, 174, "Attributive", "+", 0x0000},  // NAzero
        {&adjectivals, 145, "Attributive", "+", 0x0000},  // NAbeki
        {&adjectivals, 148, "Attributive", "+no", 0x0000},
        {&adjectivals, 101, "Attributive", "+i", 0x4000},
        {&adjectivals, 101, "LookGerund", "+ku", 0x2001},
        {&adjectivals, 101, "D-Present", "+kunaru", 0x0001},
        {&adjectivals, 146, "Neg-IP", "+zyana", 0x0001},
        {&adjectivals, 150, "D-Present", "k+u", 0x1001},
        {&adjectivals, 150, "Gerund-Co", "k+i", 0x0401},
        {&adjectivals, 118, "Attributive", "i+ta", 0x0000},     // ADJTAck
        {&adjectivals, 126, "Attributive", "i+teiru", 0x4000},  // ADJTAteck
        {&adjectivals, 120, "Past-IP", "s+iteita", 0x8000},     // ADJTAcs
        {&adjectivals, 143, "Past", "+ta", 0x0001},             // ADJTAtevv2
        {&adjectivals, 143, "Perfect", "+teit", 0x0001},
        {&adjectivals, 107, "Attributive", "i+deiru", 0x4000},  // ADJDAdecg
        {&adjectivals, 114, "Present", "r+u", 0x0001},          // ADJRUTAcr
        {&adjectivals, 114, "Attributive", "Q+ta", 0x4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.classCode) + " " + c.form);
        const int row = *c.table->RowOfClass(c.classCode);
        const ConjugationEntry& entry = c.table->Entry(row, c.table->FormNumber(c.form));
        EXPECT_EQ(Spelled(entry), c.spelled);
        EXPECT_EQ(entry.flags, c.flags);
    }
    // Second spellings.
    const int vck = *verbs.RowOfClass(34);
    // Cohort-P of this class has a second spelling. A form without one gives an entry with no
    // ending, as Past does below.
    EXPECT_EQ(Spelled(verbs.AlternateEntry(vck, verbs.FormNumber("Cohort-P"))), "k+imasiou");
    EXPECT_EQ(Spelled(verbs.AlternateEntry(vck, verbs.FormNumber("Past"))), ".");
    const int vadjcr = *adjectivals.RowOfClass(152);
    const ConjugationEntry& preferred =
        adjectivals.AlternateEntry(vadjcr, adjectivals.FormNumber("D-Neg"));
    EXPECT_EQ(preferred.flags, 0x1003);
    const int tecr2 = *adjectivals.RowOfClass(136);
    EXPECT_EQ(Spelled(adjectivals.AlternateEntry(tecr2, adjectivals.FormNumber("Neg-P"))),
              "r+imaseN");
}

TEST(ConjugationTables, AMalformedSourceIsRefusedWithItsLine) {
    // Each source breaks one rule: no content, fewer flags than forms, more entries than forms, a
    // row before the forms line, a class code that is no number, an entry without "+", flags that
    // are not hexadecimal, an alternate for an unknown row, an alternate for an unknown form, and
    // an unknown keyword.
    const char* sources[] = {
        "",
        "forms A B\nflags 0001\n",
        "forms A\nflags 0001\nrow X 1 +a +b\n",
        "row X 1 +a\n",
        "forms A\nflags 0001\nrow X one +a\n",
        "forms A\nflags 0001\nrow X 1 a\n",
        "forms A\nflags 0001\nrow X 1 +a/zz\n",
        "forms A\nflags 0001\nrow X 1 +a\nalternate Y A +b\n",
        "forms A\nflags 0001\nrow X 1 +a\nalternate X B +b\n",
        "forms A\nflags 0001\nrow X 1 +a\nsomething\n",
    };
    for (const char* source : sources)
        EXPECT_THROW(ConjugationTable::Parse(source), MalformedConjugationTable) << source;
    // Form A has stem end k, ending a and flags 4001, and "." leaves form B without an ending.
    // Features() turns 0x4001 into 0x4000, so the 0x0001 bit is not one of the features.
    const ConjugationTable table =
        ConjugationTable::Parse("# a comment\nforms A B\nflags 0001 0000\nrow X 7 k+a/4001 .\n");
    EXPECT_EQ(table.Entry(0, 0).flags, 0x4001);
    EXPECT_EQ(table.Entry(0, 0).Features(), 0x4000);
    EXPECT_FALSE(table.Entry(0, 1).ending);
    EXPECT_EQ(table.RowOfClass(7), 0);
}

}  // namespace

}  // namespace ej
