/*
 * Fills the document submenus over a scripted engine and compares whole item lists: ids, texts,
 * greying and check marks. The fixture builds the menus once the base set-up has made the
 * document, then replaces the callbacks for features, dictionary names and the word at the
 * selection. Tests change the fixture's fields, the database or the selection between calls to
 * Fill, and the next call has to show the change. Sentences go into the database before a
 * selection points at them.
 */
#include "translation-editor/document/document_submenus.h"

#include <gtest/gtest.h>

#include "translation-editor/document/alternate_word_test_support.h"
#include "translation-editor/document/document_test_support.h"
#include "translation-editor/sentences/sentence_test_support.h"

namespace document_test {
namespace {

using namespace document_submenu;

std::string Digits(std::size_t i) { return std::to_string(i); }

class DocumentSubmenus : public DocumentTest {
  protected:
    void SetUp() override {
        DocumentTest::SetUp();
        UseFinder(PeriodEnds());
        Doc().SetBackgroundScanning(false);
        // Built here and not in the constructor, because the menus need a document and
        // DocumentTest::SetUp makes it.
        menus.emplace(Doc());
        // The callback captures the fixture, so a feature put into unsupported later is refused
        // from the next question on.
        menus->featureSupported = [this](const char16_t* feature) {
            return !unsupported.count(std::u16string(feature));
        };
        menus->displayName = [](const std::string& name) {
            return std::u16string(name.begin(), name.end());
        };
        menus->classifySelectionWord = [this] { return word; };
    }
    // The leading :: is needed: inside this class the plain name means the fixture itself.
    std::optional<::DocumentSubmenus> menus;
    std::set<std::u16string> unsupported;
    int word = 1;
};

TEST_F(DocumentSubmenus, UserDictionariesAreItemsWithTheShortcutOnTheFirstOnly) {
    menus->userDictionaries = [] { return std::vector<std::string>{"one", "two", "three"}; };
    const std::vector<SubmenuItem> add = *menus->Fill(kAddWordToUD);
    EXPECT_EQ(add, (std::vector<SubmenuItem>{{30301, u"one\tCtrl+H", false, false},
                                             {30302, u"two", false, false},
                                             {30303, u"three", false, false}}));
    EXPECT_EQ(menus->Fill(kEditUD)->front(), (SubmenuItem{30601, u"one", false, false}));
    // A selection that is no word greys both lists.
    word = 2;
    // 2 is neither 1 (a word with an entry) nor 3 (word text without one), so it stands for no
    // word.
    for (int first : {kAddWordToUD, kEditUD}) {
        const std::vector<SubmenuItem> items = *menus->Fill(first);
        for (const SubmenuItem& item : items) EXPECT_TRUE(item.greyed) << first;
    }
    // Without dictionaries: one item that says so, greyed only without the feature.
    menus->userDictionaries = [] { return std::vector<std::string>{}; };
    // The word is still 2 here, so the selection greys real entries but not this placeholder.
    EXPECT_EQ(*menus->Fill(kEditUD),
              (std::vector<SubmenuItem>{{30601, u"No User Dictionaries Loaded...", false, false}}));
    unsupported = {u"UDs"};
    EXPECT_TRUE(menus->Fill(kEditUD)->front().greyed);
    // The missing feature closes the submenu for adding, while the one for editing stays enabled
    // with its item greyed.
    EXPECT_FALSE(menus->IsSubmenuEnabled(kAddWordToUD));
    EXPECT_TRUE(menus->IsSubmenuEnabled(kEditUD));
}

TEST_F(DocumentSubmenus, AListShowsAtMost99EntriesSoNoIdLeavesItsRange) {
    menus->userDictionaries = [] {
        std::vector<std::string> names;
        // With 101 names an uncut list would end at 30301 + 100 = 30401, which is
        // kAddSentencesToTMA. Cut to 99 it ends at 30301 + 98 = 30399.
        for (std::size_t i = 0; i < 101; ++i) names.push_back("ud" + Digits(i));
        return names;
    };
    const std::vector<SubmenuItem> items = *menus->Fill(kAddWordToUD);
    ASSERT_EQ(items.size(), 99u);
    EXPECT_EQ(items.back().id, 30399);
    EXPECT_EQ(menus->Fill(kEditTMA)->size(), 1u) << "no TMA: one item";
}

TEST_F(DocumentSubmenus, TMAItemsNeedASelectedSentenceWithTextToAddSentences) {
    FillDatabase(Doc().Sentences(), {{u"Text. ", u""}, {u"", u""}});
    ASSERT_EQ(Doc().Sentences().GetSentenceCount(), 2u);
    menus->tmaFiles = [] { return std::vector<std::string>{"memory"}; };
    ui_.selection = {0, 1, -1, -1, 1};  // the empty sentence
    EXPECT_TRUE(menus->Fill(kAddSentencesToTMA)->front().greyed);
    // Editing a file needs no sentence, so the same selection leaves this list enabled.
    EXPECT_FALSE(menus->Fill(kEditTMA)->front().greyed);
    ui_.selection = {0, 0, -1, -1, 2};
    EXPECT_FALSE(menus->Fill(kAddSentencesToTMA)->front().greyed);
    menus->tmaFiles = [] { return std::vector<std::string>{}; };
    EXPECT_EQ(*menus->Fill(kAddSentencesToTMA),
              (std::vector<SubmenuItem>{{30401, u"No TMAs Loaded...", false, false}}));
}

TEST_F(DocumentSubmenus, BookmarksListTwentyWithTheirTextsCutAt20) {
    // 22 bookmarks are two more than the menu lists, yet the item texts still count "of 22".
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    pairs.push_back({u"\t  12345678901234567890", u""});  // 20 characters after the blanks
    pairs.push_back({u"A&B45678901234567890X", u""});     // 21, with an ampersand
    for (int i = 2; i < 22; ++i) pairs.push_back({u"Sentence.", u""});
    FillDatabase(Doc().Sentences(), pairs);
    for (std::size_t i = 0; i < 22; ++i) Doc().Sentences().GetSentence(i).SetBookmarked(true);
    ui_.selection = {0, 1, -1, -1, 1};
    const std::vector<SubmenuItem> items = *menus->Fill(kBookmarks);
    ASSERT_EQ(items.size(), 21u) << "a separator and twenty bookmarks";
    EXPECT_EQ(items[0].id, 0);
    EXPECT_EQ(items[1], (SubmenuItem{35106, u" 1 of 22 (12345678901234567890)", false, false}));
    // The ampersand is doubled so that the menu shows it and doesn't take it for an access key
    // mark. Doubling comes before the cut: "A&&B" and 13 digits make the 17 characters kept. The
    // check mark follows the selection, which is in sentence 1.
    EXPECT_EQ(items[2], (SubmenuItem{35107, u" 2 of 22 (A&&B4567890123456...)", false, true}));
    // The separator has id 0 and uses up no bookmark id, so the twentieth bookmark has 35106 + 19
    // = 35125.
    EXPECT_EQ(items.back().id, 35125);
    EXPECT_EQ(ShortenWithEllipsis(u"123456789012345678901"), u"12345678901234567...");
}

TEST_F(DocumentSubmenus, POSSettingsFollowTheSelection) {
    FillDatabase(Doc().Sentences(), {{u"red car. ", u"akai kuruma"}});
    // Offset 4 and length 3 cover "car", the same characters as the selection 4 to 7 below, so
    // Noun is checked and Automatic is not.
    Doc().Sentences().GetSentence(0).SetPOSSettings({{4, 3, u"Noun"}});
    menus->hasPOSRegistry = [] { return true; };
    menus->posDisplayName = [](const std::u16string& name) { return u"<" + name + u">"; };
    ui_.selection = {0, 0, 4, 7, 1};
    EXPECT_EQ(*menus->Fill(kPOSSetting),
              (std::vector<SubmenuItem>{{30101, u"Automatic", false, false},
                                        {0, u"", false, false},
                                        {30102, u"<Noun>", false, true},
                                        {30103, u"<Verb>", false, false}}));
    // A caret in the translation greys everything.
    ui_.selection = {1, 0, 2, 2, 1};
    const std::vector<SubmenuItem> greyed = *menus->Fill(kPOSSetting);
    for (const SubmenuItem& item : greyed) {
        EXPECT_TRUE(item.id == 0 || item.greyed) << item.id;
    }
    // No names from an engine without the registry.
    Doc().finder->posNames.clear();
    menus->hasPOSRegistry = [] { return false; };
    EXPECT_EQ(*menus->Fill(kPOSSetting),
              (std::vector<SubmenuItem>{{30101, u"No POS settings available", true, false}}));
}

TEST_F(DocumentSubmenus, AlternatesCarryTheEnginesIndexAndAppearOnce) {
    FillDatabase(Doc().Sentences(), {{u"red car. ", u"akai kuruma"}});
    SharedWordEntry car;
    car.sourceRanges = {{4, 3}};
    // "kuruma" starts at 5 in "akai kuruma" and has 6 characters.
    car.targetRanges = {{5, 6}};
    Doc().Sentences().GetSentence(0).SetSharedWordEntries({car});
    auto alternatives = make_com<CarAlternatives>();
    Doc().finder->alternatives = alternatives.As<IDispatch>();
    // 7 is the end of "car" (4 + 3), so a caret that only touches the word's end still finds it.
    ui_.selection = {0, 0, 7, 7, 1};  // just after "car"
    EXPECT_EQ(*menus->Fill(kAlternateWords),
              (std::vector<SubmenuItem>{{33103, u"jidousha", false, false},
                                        {33104, u"kuruma-tachi", false, false}}));
    ui_.selection = {0, 0, 0, 0, 1};  // on "red", which has no entry
    EXPECT_EQ(*menus->Fill(kAlternateWords),
              (std::vector<SubmenuItem>{{33102, u"No alternates available", false, false}}));
    // An unknown id gives no value at all, which differs from a list with a placeholder item.
    EXPECT_FALSE(menus->Fill(12345).has_value());
}

}  // namespace
}  // namespace document_test
