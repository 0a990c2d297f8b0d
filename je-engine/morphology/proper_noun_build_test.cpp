/*
 * Checks prlist_build with hand-made source words and the numbers that count as shown, comparing
 * the resulting list, flattened to one string, with the expected one. Each case of the table opens
 * a fresh list, so no name left by another case can show up. The fixture goes on to a later
 * sentence: it writes two small dictionaries, analyzes a first sentence so that the analyzer's own
 * list is open, and enters a split surname there. A second sentence is then analyzed, and its
 * lattice tells whether the listed name became a word or was masked.
 */
#include "je-engine/morphology/proper_noun_build.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/morphology/morph_analyzer.h"

namespace je {
namespace {

using testing::Euc;
using testing::Utf8;

// The category also serves as the part of speech, while flags, subcats and divp keep their
// defaults. A surname made here is therefore not listed until a case sets divp or subcats on it.
NameSourceWord Name(int number, const char* surface, const char* category, const char* text) {
    NameSourceWord word;
    word.number = number;
    word.surface = Euc(surface);
    word.category = Euc(category);
    word.pos = word.category;
    word.text = text;
    return word;
}

// Flattens the list in its own order, so a comparison checks the order as well as the contents.
// The text stops before its first newline, and each entry ends in a blank: 横浜 gives
// "横浜/地固/Yokohama\tnam/2 ".
std::string Listed(const ProperNounList& list) {
    std::string out;
    for (const ProperNoun& noun : list.Items()) {
        std::string text = noun.text.substr(0, noun.text.find('\n'));
        out += Utf8(noun.surface) + "/" + Utf8(noun.category) + "/" + text + "/" +
               std::to_string(noun.length) + " ";
    }
    return out;
}

TEST(ProperNounBuild, NamesTheTranslationShowed) {
    // The given name comes first in English and last in Japanese: divp 2 cuts 山田 from 太郎, and the
    // text is cut at its space, so Yamada goes to the first half and Taro to the second.
    NameSourceWord split = Name(1, "山田太郎", "姓固", "Taro Yamada\tnam\n");
    split.divp = "2";
    NameSourceWord wkjm = Name(2, "佐藤", "姓固", "Sato\tnam\n");
    wkjm.subcats = "wkjm";
    NameSourceWord part = Name(3, "川", "地固", "Kawa\tnam\n");
    part.flags = kNameFlagPart;
    NameSourceWord overlong = Name(4, "", "地固", "Long\tnam\n");
    // 45 / 2 + 1 is 23 rounds of a two-byte character, which passes the 39 bytes a listed surface
    // may have.
    for (int k = 0; k < 45 / 2 + 1; ++k) overlong.surface += Euc("長");  // 46 bytes
    NameSourceWord noSpace = Name(5, "鈴木一郎", "姓固", "Suzuki\tnam\n");
    noSpace.divp = "2";
    struct Case {
        const char* name;
        std::vector<NameSourceWord> words;
        std::vector<int> shown;
        const char* listed;
    };
    // Works on a copy, so the well-formed split stays usable by the other cases. For the four
    // characters of 山田太郎, "4" would leave nothing for the given name.
    auto divided = [&](const char* divp) {
        NameSourceWord w = split;
        w.divp = divp;
        return w;
    };
    std::vector<Case> cases = {
        {"a surname split by divp 2",
         {split},
         {1},
         "山田/姓固/Yamada\tnam/2 太郎/名固/Taro\tnam/2 "},
        {"a surname the analysis took whole", {wkjm}, {2}, "佐藤/姓固/Sato\tnam/2 "},
        {"a place name",
         {Name(6, "横浜", "地固", "Yokohama\tnam\n")},
         {6},
         "横浜/地固/Yokohama\tnam/2 "},
        {"a place name that is part of a name", {part}, {3}, ""},
        {"a surname without divp", {Name(7, "田中", "姓固", "Tanaka\tnam\n")}, {7}, ""},
        {"a given name", {Name(8, "花子", "名固", "Hanako\tnam\n")}, {8}, ""},
        {"a name not shown", {split}, {2, 3}, ""},
        {"a name longer than the field", {overlong}, {4}, ""},
        {"divp beyond the name", {divided("4")}, {1}, ""},
        {"divp 0", {divided("0")}, {1}, ""},
        {"divp no number", {divided("2x")}, {1}, ""},
        {"a target text without a space is kept whole",
         {noSpace},
         {5},
         "鈴木/姓固/Suzuki\tnam/2 一郎/名固/Suzuki\tnam/2 "},
        {"a name translated twice is listed once, last",
         {Name(6, "横浜", "地固", "Yokohama\tnam\n"), wkjm,
          Name(9, "横浜", "地固", "Yokohama\tnam\n")},
         {2, 6, 9},
         "佐藤/姓固/Sato\tnam/2 横浜/地固/Yokohama\tnam/2 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProperNounList list;
        list.Open();
        // The result is 0 even where nothing gets listed: a name passed over is not a failure.
        EXPECT_EQ(prlist_build(list, c.words, c.shown), 0);
        EXPECT_EQ(Listed(list), c.listed);
    }
}

// The list is never opened here, and leaving out a name that would otherwise be listed still
// counts as success.
TEST(ProperNounBuild, AClosedListTakesNothing) {
    ProperNounList list;
    std::vector<NameSourceWord> words = {Name(1, "横浜", "地固", "Yokohama\tnam\n")};
    std::vector<int> shown = {1};
    EXPECT_EQ(prlist_build(list, words, shown), 0);
    EXPECT_TRUE(list.Items().empty());
}

// Answers yes to every question, so ProperNounWords takes each listed name it asks about as
// masked.
class HoldsEverything : public MaskDictionary {
  public:
    bool Holds(std::string_view, std::string_view, const std::string_view*) const override {
        return true;
    }
};

// A later sentence finds the listed surname as a word of its own.
class ListedNamesInALaterSentence : public ::testing::Test {
  protected:
    void SetUp() override {
        TranslationDictionaryLayout functionWords;
        functionWords.functionWordDictionary = true;
        const std::string fw = testing::WriteDictionary(
            folder_, "jefzk.dic", {testing::Word("が", "機能", "\tpre\n")}, functionWords);
        // Neither of the two dictionaries written here has 山田, so an English "Yamada" in the
        // second sentence can only come from the list.
        const std::string common = testing::WriteDictionary(
            folder_, "jecom.dic", {testing::Word("来る", "か来", "come\tv\n")});
        ASSERT_EQ(
            dictionaries_.open_translation_dics(fw, common, std::nullopt, std::nullopt, nullptr),
            0);
        ASSERT_EQ(tables_.load_bunsetsu_dic(std::string(ZT_BINARY_DIR) + "/share/ztpro/je"), 0);
        ASSERT_TRUE(analyzer_.SetSentence(Euc("が")));
        // This analysis has to come before prlist_build: a list still closed would drop the name
        // and return 0 all the same.
        ASSERT_EQ(analyzer_.morph_analyze(0, 0x1F7F), 0);  // opens the list
        NameSourceWord name = Name(1, "山田太郎", "姓固", "Taro Yamada\tnam\n");
        name.divp = "2";
        std::vector<NameSourceWord> words = {name};
        std::vector<int> shown = {1};
        ASSERT_EQ(prlist_build(analyzer_.ProperNouns(), words, shown), 0);
    }
    // The English of the surnames of two characters at the sentence start.
    std::string SurnameAtStart(const char* sentence) {
        // EXPECT is used since ASSERT needs a function returning void.
        EXPECT_TRUE(analyzer_.SetSentence(Euc(sentence)));
        EXPECT_EQ(analyzer_.morph_analyze(0, 0x1F7F), 0);
        std::string text;
        const SourceWordLattice& lattice = analyzer_.Lattice();
        for (int w = 1; w < lattice.count(); ++w) {
            const SourceWord& word = lattice[w];
            // Positions count from 1. The texts of all matching words are joined, so a surname
            // entered twice would fail an exact comparison.
            if (word.start == 1 && word.length == 2 && Utf8(word.category) == "姓固")
                text += word.tw_text;
        }
        return text;
    }

    testing::TemporaryFolder folder_;
    TranslationDictionaries dictionaries_;
    BunsetsuTables tables_;
    // Built from the tables and dictionaries, so it is declared after them: members are destroyed
    // in reverse order, and the analyzer goes first.
    MorphAnalyzer analyzer_{tables_, dictionaries_};
};

// Only the full name 山田太郎 was given to the list, and the surname matches alone because it was
// entered as a half of its own.
TEST_F(ListedNamesInALaterSentence, TheSurnameIsFound) {
    EXPECT_EQ(SurnameAtStart("山田が来る"), "Yamada\tnam\n");
}

// The name stays listed, but the mask keeps it from becoming a word.
TEST_F(ListedNamesInALaterSentence, AMaskedNameIsNeverAdded) {
    HoldsEverything mask;
    analyzer_.SetMaskSwitch(true, &mask);
    EXPECT_EQ(SurnameAtStart("山田が来る").find("Yamada"), std::string::npos);
}

}  // namespace
}  // namespace je
