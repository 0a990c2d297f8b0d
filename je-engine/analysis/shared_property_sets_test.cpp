#include "je-engine/analysis/shared_property_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class SharedPropertySetsTest : public ::testing::Test {
  protected:
    SharedPropertySetsTest() : area_(std::make_unique<PropArea>()), sets_(*area_) {
        prop_area_reset(*area_);
    }

    std::string Get(std::int16_t handle) {
        std::string text;
        const int code = prop_get(*area_, handle, "", text);
        return code == 0 ? text : "<" + std::to_string(code) + ">";
    }
    std::int16_t Shared(const std::string& text) {
        std::int16_t handle = -1;
        EXPECT_EQ(sets_.Share(&handle, text), 0) << text;
        return handle;
    }

    std::unique_ptr<PropArea> area_;
    je::SharedPropertySets sets_;
};

const std::string kEntry = "(frd (fr c)(or c))(subcats wkjm)";

// The number of a written form, as WithForm takes it.
std::uint8_t Form(std::string_view name) {
    const auto& names = je::kWrittenFormNames;
    return static_cast<std::uint8_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

}  // namespace

TEST_F(SharedPropertySetsTest, WordsShareOneSetAndWriteTheirOwnCopy) {
    const std::int16_t first = Shared(kEntry);
    std::int16_t second = Shared(kEntry);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Get(first), "(frd (fr c)(or c))(subcats wkjm)");
    EXPECT_EQ(prop_update(*area_, &second, "swfrm", "kanji", kPropReplace), 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(Get(Shared(kEntry)), "(frd (fr c)(or c))(subcats wkjm)");

    std::int16_t bad = -1;
    EXPECT_LT(sets_.Share(&bad, "(frd"), 0);
    EXPECT_EQ(bad, -1);
}

TEST_F(SharedPropertySetsTest, EverySentenceSharesTheSameSetAgain) {
    const std::int16_t set = Shared(kEntry);
    for (int sentence = 0; sentence < 3; ++sentence) {
        sets_.NewSentence();
        // More words than a set can count: none of them gets a copy.
        for (int word = 0; word < 15; ++word) EXPECT_EQ(Shared(kEntry), set);
    }
    prop_area_reset(*area_);
    sets_.Forget();
    EXPECT_EQ(Get(Shared(kEntry)), "(frd (fr c)(or c))(subcats wkjm)");
}

TEST_F(SharedPropertySetsTest, ASentenceReclaimsItsSetsHoweverTheyWereShared) {
    // A new sentence clears the counts of the held sets the area saw shared:
    // through Share, through a copy of a word's handle, and every held set
    // once the area's log of them overflowed.
    struct Case {
        const char* name;
        bool copyWordHandle;
        bool overflowLog;
    };
    for (const Case& c : {Case{"share", false, false}, Case{"handle copy", true, false},
                          Case{"log overflow", false, true}}) {
        prop_area_reset(*area_);
        sets_.Forget();
        const std::int16_t set = Shared(kEntry);
        std::int16_t other = -1;
        ASSERT_EQ(prop_update(*area_, &other, "", "(x y)", kPropAddWithoutLooking), 0);
        for (int sentence = 0; sentence < 3; ++sentence) {
            sets_.NewSentence();
            // Sets rising from zero again and again, more than the log holds.
            for (int rise = 0; c.overflowLog && rise <= kPropRisenShares; ++rise) {
                std::int16_t word = -1;
                ASSERT_EQ(prop_handle_copy(*area_, &word, &other), 0);
                ASSERT_EQ(prop_delete_current(*area_, &word), 0);
            }
            for (int word = 0; word < 15; ++word) {
                std::int16_t handle = -1;
                if (c.copyWordHandle)
                    ASSERT_EQ(prop_handle_copy(*area_, &handle, &set), 0);
                else
                    handle = Shared(kEntry);
                EXPECT_EQ(handle, set) << c.name << ", sentence " << sentence << ", word " << word;
            }
        }
    }
}

TEST_F(SharedPropertySetsTest, MoreWordsThanASetCountsShareTheCopyThatTakesItsPlace) {
    je::SharedPropertySets::Hint hint;
    const std::string text = kEntry;
    std::vector<std::int16_t> handles;
    for (int word = 0; word < 40; ++word) {
        std::int16_t handle = -1;
        ASSERT_EQ(word % 2 ? sets_.Share(&handle, text) : sets_.Share(&handle, text, hint), 0);
        handles.push_back(handle);
    }
    // A few sets in all, each shared by many words, each a set of the text.
    std::vector<std::int16_t> sets = handles;
    std::sort(sets.begin(), sets.end());
    sets.erase(std::unique(sets.begin(), sets.end()), sets.end());
    EXPECT_LE(sets.size(), 4u);
    for (const std::int16_t handle : handles) {
        EXPECT_EQ(Get(handle), "(frd (fr c)(or c))(subcats wkjm)");
        const auto kanji = sets_.WithForm(handle, Form("kanji"));
        ASSERT_TRUE(kanji);
        EXPECT_EQ(Get(*kanji), "(frd (fr c)(or c))(subcats wkjm)(swfrm kanji)");
    }
    // A word that writes its own copy leaves the set as it was.
    std::int16_t last = handles.back();
    EXPECT_EQ(prop_update(*area_, &last, "swfrm", "hira", kPropReplace), 0);
    EXPECT_EQ(Get(handles.back()), "(frd (fr c)(or c))(subcats wkjm)");

    // The next sentence shares the set that stood in last, by either road.
    sets_.NewSentence();
    std::int16_t again = -1;
    ASSERT_EQ(sets_.Share(&again, text, hint), 0);
    EXPECT_EQ(again, handles.back());
    EXPECT_EQ(Shared(text), again);

    // After a reset no handle of the old area is taken for a set.
    prop_area_reset(*area_);
    sets_.Forget();
    std::int16_t own = -1;
    ASSERT_EQ(prop_update(*area_, &own, "", "(sem ts)", kPropReplace), 0);
    for (int word = 0; word < 20; ++word) {
        ASSERT_EQ(prop_update(*area_, &own, "", "(sem ts)", kPropReplace), 0);
        EXPECT_FALSE(sets_.WithForm(own, Form("kanji")));
    }
    EXPECT_EQ(Get(Shared(text)), "(frd (fr c)(or c))(subcats wkjm)");
}

TEST_F(SharedPropertySetsTest, MoreWordsThanAFormSetCountsShareTheCopyThatTakesItsPlace) {
    const std::int16_t set = Shared(kEntry);
    std::int16_t* kanji = sets_.WithForm(set, Form("kanji"));
    ASSERT_TRUE(kanji);
    std::vector<std::int16_t> handles;
    for (int word = 0; word < 40; ++word) {
        std::int16_t handle = -1;
        ASSERT_EQ(sets_.ShareForm(&handle, kanji), 0);
        handles.push_back(handle);
    }
    std::vector<std::int16_t> sets = handles;
    std::sort(sets.begin(), sets.end());
    sets.erase(std::unique(sets.begin(), sets.end()), sets.end());
    EXPECT_LE(sets.size(), 4u);
    EXPECT_EQ(sets_.WithForm(set, Form("kanji")), kanji);
    EXPECT_EQ(*kanji, handles.back());
    for (const std::int16_t handle : handles)
        EXPECT_EQ(Get(handle), "(frd (fr c)(or c))(subcats wkjm)(swfrm kanji)");
    // A word that writes its own copy leaves the form set as it was.
    std::int16_t last = handles.back();
    EXPECT_EQ(prop_update(*area_, &last, "swfrm", "hira", kPropReplace), 0);
    EXPECT_EQ(Get(*kanji), "(frd (fr c)(or c))(subcats wkjm)(swfrm kanji)");

    // The next sentence shares the form set that stood in last.
    sets_.NewSentence();
    std::int16_t again = -1;
    ASSERT_EQ(sets_.ShareForm(&again, sets_.WithForm(set, Form("kanji"))), 0);
    EXPECT_EQ(again, handles.back());
}

TEST_F(SharedPropertySetsTest, WrittenFormOnSharedSetsOnly) {
    const std::int16_t set = Shared(kEntry);
    const auto kanji = sets_.WithForm(set, Form("kanji"));
    ASSERT_TRUE(kanji);
    EXPECT_EQ(Get(*kanji), "(frd (fr c)(or c))(subcats wkjm)(swfrm kanji)");
    EXPECT_EQ(sets_.WithForm(set, Form("kanji")), kanji);
    EXPECT_EQ(Get(set), "(frd (fr c)(or c))(subcats wkjm)");
    const auto none = sets_.WithForm(-1, Form("kata"));
    ASSERT_TRUE(none);
    EXPECT_EQ(Get(*none), "(swfrm kata)");

    std::int16_t own = -1;
    ASSERT_EQ(prop_update(*area_, &own, "", "(sem ts)", kPropReplace), 0);
    EXPECT_FALSE(sets_.WithForm(own, Form("kanji")));
    EXPECT_FALSE(sets_.WithForm(*kanji, Form("hira")));
}

TEST_F(SharedPropertySetsTest, MayHoldRulesOutOnlyNamesMissingFromASharedText) {
    const std::int16_t set = Shared(kEntry);
    std::int16_t own = -1;
    ASSERT_EQ(prop_update(*area_, &own, "", "(sem ts)", kPropReplace), 0);
    EXPECT_TRUE(sets_.MayHold(set, "subcats"));
    EXPECT_TRUE(sets_.MayHold(set, "fr"));
    EXPECT_FALSE(sets_.MayHold(set, "gender"));
    EXPECT_FALSE(sets_.MayHold(set, "wkjm"));  // a value, not a list
    EXPECT_TRUE(sets_.MayHold(own, "gender"));
    EXPECT_TRUE(sets_.MayHold(-1, "gender"));
}

TEST_F(SharedPropertySetsTest, ShareWithFormEndsWhereShareAndAShareOfItsFormSetEnd) {
    je::SharedPropertySets::Hint hint;
    std::int16_t early = -1;
    ASSERT_EQ(sets_.ShareWithForm(&early, kEntry, hint, Form("kanji")), 0);
    // The set of the text is the one Share gives, and the hint finds it.
    const std::int16_t set = Shared(kEntry);
    ASSERT_TRUE(hint.set);
    EXPECT_EQ(*hint.set, set);
    const std::int16_t* kanji = sets_.WithForm(set, Form("kanji"));
    ASSERT_TRUE(kanji);
    EXPECT_EQ(early, *kanji);
    EXPECT_EQ(Get(early), "(frd (fr c)(or c))(subcats wkjm)(swfrm kanji)");
    std::int16_t again = -1;
    ASSERT_EQ(sets_.ShareWithForm(&again, kEntry, hint, Form("kanji")), 0);
    EXPECT_EQ(again, early);
    // A text of no properties has no set, and a form out of the list none.
    je::SharedPropertySets::Hint other;
    std::int16_t none = -1;
    EXPECT_NE(sets_.ShareWithForm(&none, "", other, Form("kata")), 0);
    EXPECT_NE(sets_.ShareWithForm(&none, kEntry, hint, 6), 0);
    EXPECT_EQ(none, -1);
}
