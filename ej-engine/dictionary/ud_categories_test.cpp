/*
 * Checks the category table and the functions around it against fixed expected values. Row numbers
 * are spelled out, so moving a table row makes these tests fail even when the row itself is
 * unchanged. Japanese text is written in UTF-8 and converted by Sjis before it is passed on or
 * compared, and Group stands in for an entry group of the dictionary.
 */
#include "ej-engine/dictionary/ud_categories.h"

#include <gtest/gtest.h>

#include "ej-engine/dictionary/category_table.h"
#include "platform/win32/codepage.h"

namespace ej {

namespace {

// The functions under test work on code page 932 bytes, so a UTF-8 literal passed directly would
// not be recognised as kana.
std::string Sjis(const char* utf8) { return WideToMultiByte(932, Utf8ToUtf16(utf8)); }

TEST(UDCategoryTable, RowsNamesAndSlots) {
    const auto rows = UDCategoryTable();
    ASSERT_EQ(rows.size(), 65u);
    EXPECT_STREQ(rows[0].name, "UD_ADJ");
    EXPECT_STREQ(rows[18].name, "UD_TRANS_PPL");
    EXPECT_STREQ(rows[64].name, "PP");
    // Every category name keys a row of the category table.
    for (const auto& row : rows) EXPECT_NE(FindCategoryRow(row.name), nullptr) << row.name;
    // Pairs of row number and expected slot count, picking one row from the verb subtypes 1 to 9
    // each and from most other kinds.
    const std::pair<int, int> slots[] = {{0, 1},  {1, 2},  {2, 0},  {3, 1},  {7, 1},  {13, 2},
                                         {19, 2}, {25, 3}, {31, 1}, {37, 3}, {43, 2}, {49, 3},
                                         {55, 1}, {61, 0}, {62, 1}, {64, 0}};
    for (auto [row, count] : slots) EXPECT_EQ(SemanticSlotCount(rows[row].spec), count) << row;

    // The two preposition rows differ only in the preposition type, which is therefore enough to
    // change the word class. Verb subtype 10 is in no row.
    EXPECT_EQ(FindUDCategoryWordClass(6, 0, 1, 0), 5);
    EXPECT_EQ(FindUDCategoryWordClass(6, 0, 2, 0), 6);
    EXPECT_EQ(FindUDCategoryWordClass(7, 0, 0, 0), 0);
    EXPECT_EQ(FindUDCategoryWordClass(4, 10, 0, 0), -1);
}

// A noun unless pos is changed. Form does not check its index, so callers must stay within 0 to 4.
struct Group : UDEntryGroupFields {
    int pos = 3, verbSubType = 0;
    std::array<std::string, 5> forms;
    int PartOfSpeech() const override { return pos; }
    std::string Form(int index) const override { return forms[index]; }
    int VerbSubType() const override { return verbSubType; }
    int PrepositionType() const override { return 0; }
    int AdjSubtype() const override { return 0; }
};

TEST(UDCategoryTable, CategoryOfAForm) {
    Group noun;
    // The capital letter alone moves the result from rows 3 and 4 to rows 5 and 6.
    noun.forms = {"Smith", "Smiths", "", "", ""};
    EXPECT_EQ(UDCategoryOfForm(noun, 0), 5);
    EXPECT_EQ(UDCategoryOfForm(noun, 1), 6);
    noun.forms = {"cat", "cats", "", "", ""};
    EXPECT_EQ(UDCategoryOfForm(noun, 0), 3);
    EXPECT_EQ(UDCategoryOfForm(noun, 1), 4);

    Group verb;
    verb.pos = 4;
    verb.verbSubType = 1;
    // Form 2 is empty here, so the past form takes the row that serves as past and participle at
    // once; with "taken" present, past and participle get rows of their own.
    verb.forms = {"bake", "baked", "", "bakes", "baking"};
    EXPECT_EQ(UDCategoryOfForm(verb, 1), 18);
    verb.forms = {"take", "took", "taken", "takes", "taking"};
    EXPECT_EQ(UDCategoryOfForm(verb, 1), 15);
    EXPECT_EQ(UDCategoryOfForm(verb, 2), 16);
}

TEST(UDCategoryTable, ParticleWords) {
    // One word cannot lose two particles and is returned as it is.
    EXPECT_EQ(CutParticleWords({4, 0, 4, 0, 0}, "put"), "put");
    EXPECT_EQ(CutParticleWords({4, 0, 4, 0, 0}, "put up with"), "put");
    EXPECT_EQ(CutParticleWords({4, 0, 7, 0, 0}, "give up"), "give up");
    EXPECT_EQ(CutParticleWords({4, 0, 2, 0, 0}, "rely on"), "rely");
    EXPECT_EQ(CutParticleWords({1, 0, 0, 0, 2}, "fond of"), "fond");
}

TEST(UDCategoryTable, CaseFrameTemplates) {
    const PosSpec transitive{4, 0, 1, 0, 0}, withPreposition{4, 0, 2, 0, 0};
    EXPECT_EQ(FormatCaseFrame(transitive, {Sjis("を")}), "(NP* :+wo:Acc)");
    EXPECT_EQ(FormatCaseFrame(withPreposition, {Sjis("を"), Sjis("に")}),
              "(NP* :+wo:Acc) (?ADVP*) (NP* :+ni:PostP) (PREP :=DEL03)");
    // Form 3 must give the same frame as form 0.
    EXPECT_EQ(FormatCaseFrame({4, 3, 6, 0, 0}, {Sjis("について")}),
              "(NP* :+nituite:PostP) (PREP :=DEL03)");
    EXPECT_EQ(FormatCaseFrame({4, 0, 9, 0, 0}, {Sjis("ことを")}), "(NCOMP :=koto-wo:Acc)");
    EXPECT_EQ(FormatCaseFrame({3, 0, 0, 0, 0}, {Sjis("を")}), "");
    // A bracket in the text makes it "wo", which selects the accusative template.
    EXPECT_EQ(FormatCaseFrame(transitive, {"<x>"}), "(NP* :+wo:Acc)");
    // The second slot has no postposition and is filled from an empty one.
    EXPECT_EQ(FormatCaseFrame(withPreposition, {Sjis("を")}),
              "(NP* :+wo:Acc) (?ADVP*) (NP* :+:PostP) (PREP :=DEL03)");
    // The kanji has no romaji, so the original text survives inside the brackets.
    EXPECT_EQ(NormalizePostposition(Sjis("本で")), "wo<" + Sjis("本で") + ">");
}

TEST(UDCategoryTable, PostpositionMenus) {
    const auto& ten = KanaPostpositionMenu({4, 0, 1, 0, 0});
    ASSERT_EQ(ten.size(), 10u);
    EXPECT_EQ(ten[0], Sjis("を"));
    EXPECT_EQ(ten[5], Sjis("へ"));
    const auto& clause = KanaPostpositionMenu({4, 0, 9, 0, 0});
    ASSERT_EQ(clause.size(), 3u);
    // The hyphen in the romaji source leaves no trace in the kana.
    EXPECT_EQ(clause[2], Sjis("ことについて"));
    EXPECT_TRUE(KanaPostpositionMenu({4, 0, 5, 0, 0}).empty());
    EXPECT_TRUE(KanaPostpositionMenu({6, 0, 0, 1, 0}).empty());
    EXPECT_TRUE(KanaPostpositionMenu({1, 0, 0, 0, 1}).empty());
    EXPECT_EQ(KanaPostpositionMenu({1, 0, 0, 0, 2}).size(), 10u);
}

}  // namespace

}  // namespace ej
