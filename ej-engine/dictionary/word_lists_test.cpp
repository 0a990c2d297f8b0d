/*
 * Checks the word lists against small dictionaries filled in each test, and the sorting of
 * punctuation into idiom classes. The fixture builds the wrapper for a list on first use and keeps
 * it, so entries added or changed later are seen only if each lookup reads the dictionary itself.
 * The idiom test uses a stub that notes which class was asked for.
 */
#include "ej-engine/dictionary/word_lists.h"

#include <gtest/gtest.h>

#include <map>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/dictionary/dictionary_test_support.h"

namespace ej {

namespace {

// Each list answered by a wrapper over a dictionary of a few entries.
class WordLists : public ::testing::Test {
  protected:
    // Declared before lists, and so destroyed after them: the wrappers refer to this dictionary's
    // rep without holding a share of it.
    Dictionary_EX words = MakeTemporary();
    std::map<std::string, std::unique_ptr<WordListInterface_>> lists;

    FinePOS_EX Add(const char* headword) { return words.rep()->AddEntry(headword).AddFinePOS(); }
    bool Contains(const char* name, const char* word) {
        // name must be that of a word list, since a null wrapper would be dereferenced below.
        auto& list = lists[name];
        if (!list) list = MakeWordListLookup(name, words.rep());
        return list->Contains(word);
    }
};

TEST_F(WordLists, AttributeBitsAndTheLowerCaseStartRule) {
    FinePOS_EX f = Add("Mr");
    f.rep().SetFinePOSAttrBit2(f.key(), true);
    EXPECT_TRUE(Contains("CannotBeginSentInterface_", "Mr"));
    // A capitalised query also finds a small-letter headword, as "Etc" finds "etc" below, but not
    // the other way round.
    EXPECT_FALSE(Contains("CannotBeginSentInterface_", "mr"));
    EXPECT_FALSE(Contains("CannotEndSentInterface_", "Mr"));
    FinePOS_EX g = Add("etc");
    g.rep().SetFinePOSAttrBit3(g.key(), true);
    EXPECT_TRUE(Contains("CannotEndSentInterface_", "etc"));
    EXPECT_TRUE(Contains("CannotEndSentInterface_", "Etc"));
    // A query far longer than the headwords must come back as absent.
    EXPECT_FALSE(Contains("CannotEndSentInterface_", std::string(300, 'e').c_str()));
}

TEST_F(WordLists, PeriodsInHeadwords) {
    Add("e.g.");
    Add("St. Louis");
    Add("New York.");
    // The first flag is expected of CanUseUpPeriodInterface_, the second of
    // SingleWordsWithPeriodsInterface_; "St. Louis" is the case where the two lists differ.
    const std::pair<const char*, std::pair<bool, bool>> cases[] = {
        {"e.g.", {true, true}}, {"St. Louis", {true, false}}, {"New York.", {false, false}}};
    for (auto [word, expected] : cases) {
        EXPECT_EQ(Contains("CanUseUpPeriodInterface_", word), expected.first) << word;
        EXPECT_EQ(Contains("SingleWordsWithPeriodsInterface_", word), expected.second) << word;
    }
}

TEST_F(WordLists, LowerCaseAndGrammaticalForms) {
    Add("NASA");
    Add("apple");
    EXPECT_FALSE(Contains("LowerCaseWordsInterface_", "NASA"));
    EXPECT_TRUE(Contains("LowerCaseWordsInterface_", "Apple"));

    FinePOS_EX prep = Add("of");
    prep.rep().SetPOSCode(prep.key(), 31);  // PREP
    FinePOS_EX big = Add("big");
    big.rep().SetPOSCode(big.key(), 15000);
    FinePOS_EX noun = Add("but");
    noun.rep().SetPOSCode(noun.key(), 22);
    EXPECT_TRUE(Contains("GrammaticalFormWordsInterface_", "of"));
    EXPECT_FALSE(Contains("GrammaticalFormWordsInterface_", "big"));
    EXPECT_FALSE(Contains("GrammaticalFormWordsInterface_", "but"));
    // The wrapper already exists and has just answered false for this word, so the next lookup
    // must notice the added part of speech.
    noun.rep().SetPOSCode(noun.AddParaphrase().GetFinePOS().key(), 192);  // CONJ
    EXPECT_TRUE(Contains("GrammaticalFormWordsInterface_", "but"));
}

TEST_F(WordLists, WrapperOverRewritingMembers) {
    Dictionary_EX a, b, composite;
    a.InitRewriting(words);
    b.InitRewriting(MakeTemporary());
    composite.InitComposite({a, b});
    // Added to words after the composite was built, and reached through its member a.
    FinePOS_EX f = Add("however");
    f.rep().SetFinePOSAttrBit2(f.key(), true);
    auto* list = composite.GetCannotBeginSentInterface();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->Contains("However"));
    EXPECT_FALSE(list->Contains("whatever"));
    EXPECT_EQ(composite.GetCannotBeginAndEndSentInterface(), nullptr);
}

struct Idioms : AlmightyIdiomInterface_ {
    std::vector<int> asked;
    IdiomRecords records{{"Mr.", 2}};
    const IdiomRecords* GetIdioms(int classNumber) override {
        asked.push_back(classNumber);
        return &records;
    }
};

TEST(IdiomsForPunctuation, ClassesOfTheFirstCharacter) {
    Idioms idioms;
    const std::pair<const char16_t*, int> cases[] = {
        {u".", 0},      {u"\uFF0E", 0}, {u"?", 1},      {u"!x", 2}, {u"\u2013", 3},
        {u"\u2022", 3}, {u"\u201D", 4}, {u"\uFF40", 5}, {u")", 6},  {u"\uFF3D", 7}};
    for (auto [text, expected] : cases) {
        ASSERT_NE(idioms.GetIdiomsForPunctuation(text), nullptr);
        EXPECT_EQ(idioms.asked.back(), expected);
    }
    // Cleared so that the last check proves that neither an empty text nor a leading letter
    // reaches GetIdioms.
    idioms.asked.clear();
    EXPECT_EQ(idioms.GetIdiomsForPunctuation(u""), nullptr);
    EXPECT_EQ(idioms.GetIdiomsForPunctuation(u"a."), nullptr);
    EXPECT_TRUE(idioms.asked.empty());
}

}  // namespace

}  // namespace ej
