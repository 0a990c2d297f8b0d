/*
 * Runs SharedPropertySets on a real PropArea and reads the sets back as text. The tests follow a
 * set through its life: built at the first share, named by many words, left unchanged when a word
 * writes through its own handle, and dropped when the area is reset and Forget is called. They
 * also check that the pointers and hints given to callers stay good until then, and that handles
 * made outside the class are refused a written form.
 */
#include "je-engine/morphology/shared_property_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class SharedPropertySetsTest : public ::testing::Test {
  protected:
    // The members are built in the order they are declared, so area_ has to stay above sets_,
    // which keeps a reference to it. The reset in the body may come after sets_, whose constructor
    // asks nothing of the area.
    SharedPropertySetsTest() : area_(std::make_unique<PropArea>()), sets_(*area_) {
        prop_area_reset(*area_);
    }

    // A failed read comes back as its code in angle brackets, so that it differs from any expected
    // text and shows in the message.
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
    // An unknown name gives 6, the size of the list, which WithForm refuses; "kanji" gives 4.
    return static_cast<std::uint8_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

}  // namespace

TEST_F(SharedPropertySetsTest, WordsShareOneSetAndWriteTheirOwnCopy) {
    const std::int16_t first = Shared(kEntry);
    std::int16_t second = Shared(kEntry);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Get(first), "(frd (fr c)(or c))(subcats wkjm)");
    // The update gets the address of `second` and puts the handle of a new copy there; `first` and
    // the kept set stay as they were.
    EXPECT_EQ(prop_update(*area_, &second, "swfrm", "kanji", kPropReplace), 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(Get(Shared(kEntry)), "(frd (fr c)(or c))(subcats wkjm)");

    std::int16_t bad = -1;
    // The unclosed list makes the update fail. Share passes its code on and returns before it
    // writes to the handle, so `bad` is still the empty set.
    EXPECT_LT(sets_.Share(&bad, "(frd"), 0);
    EXPECT_EQ(bad, -1);
}

TEST_F(SharedPropertySetsTest, EveryWordSharesTheSameSetWhoeverHeldItBefore) {
    const std::int16_t set = Shared(kEntry);
    // Far more words than a cell counts, through Share and through a copy
    // of a word's handle, with words dropped without giving the set up.
    for (int word = 0; word < 100; ++word) {
        std::int16_t handle = -1;
        if (word % 2)
            ASSERT_EQ(prop_handle_copy(*area_, &handle, &set), 0);
        else
            handle = Shared(kEntry);
        EXPECT_EQ(handle, set) << word;
    }
    prop_area_reset(*area_);
    // Forget has to come before the next Share: byText_ would otherwise still answer with a handle
    // from before the reset.
    sets_.Forget();
    EXPECT_EQ(Get(Shared(kEntry)), "(frd (fr c)(or c))(subcats wkjm)");
}

TEST_F(SharedPropertySetsTest, MoreWordsThanACellCountsShareOneSet) {
    je::SharedPropertySets::Hint hint;
    const std::string text = kEntry;
    std::vector<std::int16_t> handles;
    for (int word = 0; word < 40; ++word) {
        std::int16_t handle = -1;
        // Odd words go through a throwaway hint and so through SetOf. Word 0 fills the kept hint,
        // and the even words after it are answered from that hint inline.
        ASSERT_EQ(word % 2 ? sets_.Share(&handle, text) : sets_.Share(&handle, text, hint), 0);
        handles.push_back(handle);
    }
    for (const std::int16_t handle : handles) {
        EXPECT_EQ(handle, handles.front());
        EXPECT_EQ(Get(handle), "(frd (fr c)(or c))(subcats wkjm)");
        const auto kanji = sets_.WithForm(handle, Form("kanji"));
        ASSERT_TRUE(kanji);
        EXPECT_EQ(Get(*kanji), "(frd (fr c)(or c))(subcats wkjm)(swfrm kanji)");
    }
    // A word that writes its own copy leaves the set as it was.
    std::int16_t last = handles.back();
    EXPECT_EQ(prop_update(*area_, &last, "swfrm", "hira", kPropReplace), 0);
    EXPECT_EQ(Get(handles.back()), "(frd (fr c)(or c))(subcats wkjm)");

    // The words after it share the set again, by either road.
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
        // `own` was made by the area itself, so no text is recorded for its handle, whatever
        // number the cell has. The updates are repeated to try this on each handle they may leave
        // in `own`.
        EXPECT_FALSE(sets_.WithForm(own, Form("kanji")));
    }
    EXPECT_EQ(Get(Shared(text)), "(frd (fr c)(or c))(subcats wkjm)");
}

TEST_F(SharedPropertySetsTest, MoreWordsThanACellCountsShareOneFormSet) {
    const std::int16_t set = Shared(kEntry);
    std::int16_t* kanji = sets_.WithForm(set, Form("kanji"));
    ASSERT_TRUE(kanji);
    std::vector<std::int16_t> handles;
    for (int word = 0; word < 40; ++word) {
        std::int16_t handle = -1;
        sets_.ShareForm(&handle, kanji);
        handles.push_back(handle);
    }
    // The same address, not just an equal handle: the form is found in the slot filled by the
    // first call.
    EXPECT_EQ(sets_.WithForm(set, Form("kanji")), kanji);
    for (const std::int16_t handle : handles) {
        EXPECT_EQ(handle, *kanji);
        EXPECT_EQ(Get(handle), "(frd (fr c)(or c))(subcats wkjm)(swfrm kanji)");
    }
    // A word that writes its own copy leaves the form set as it was.
    std::int16_t last = handles.back();
    EXPECT_EQ(prop_update(*area_, &last, "swfrm", "hira", kPropReplace), 0);
    EXPECT_EQ(Get(*kanji), "(frd (fr c)(or c))(subcats wkjm)(swfrm kanji)");

    // The words after it share the form set again.
    std::int16_t again = -1;
    sets_.ShareForm(&again, sets_.WithForm(set, Form("kanji")));
    EXPECT_EQ(again, handles.back());
}

// Each turn of the loop adds an entry to known_, and `kanji` points into the entry of the first
// text. It stays good because a deque does not move its elements when it grows at the end; a
// vector would.
TEST_F(SharedPropertySetsTest, AFormSetStaysWhereItWasGivenAsSetsOfMoreTextsAreMade) {
    const std::int16_t set = Shared(kEntry);
    const std::int16_t* kanji = sets_.WithForm(set, Form("kanji"));
    ASSERT_TRUE(kanji);
    const std::int16_t given = *kanji;
    for (int text = 0; text < 200; ++text) {
        const std::int16_t other = Shared("(sem t" + std::to_string(text) + ")");
        ASSERT_GE(other, 0);
        ASSERT_TRUE(sets_.WithForm(other, Form("hira")));
    }
    EXPECT_EQ(sets_.WithForm(set, Form("kanji")), kanji);
    EXPECT_EQ(*kanji, given);
}

TEST_F(SharedPropertySetsTest, WrittenFormOnSharedSetsOnly) {
    const std::int16_t set = Shared(kEntry);
    const auto kanji = sets_.WithForm(set, Form("kanji"));
    ASSERT_TRUE(kanji);
    EXPECT_EQ(Get(*kanji), "(frd (fr c)(or c))(subcats wkjm)(swfrm kanji)");
    EXPECT_EQ(sets_.WithForm(set, Form("kanji")), kanji);
    EXPECT_EQ(Get(set), "(frd (fr c)(or c))(subcats wkjm)");
    // The empty set needs no recorded text: WithForm lets -1 through, and the result holds the
    // form alone.
    const auto none = sets_.WithForm(-1, Form("kata"));
    ASSERT_TRUE(none);
    EXPECT_EQ(Get(*none), "(swfrm kata)");

    std::int16_t own = -1;
    ASSERT_EQ(prop_update(*area_, &own, "", "(sem ts)", kPropReplace), 0);
    EXPECT_FALSE(sets_.WithForm(own, Form("kanji")));
    // A set made by WithForm has no text recorded for it, so a second form cannot be put on top of
    // the first.
    EXPECT_FALSE(sets_.WithForm(*kanji, Form("hira")));
}

TEST_F(SharedPropertySetsTest, MayHoldRulesOutOnlyNamesMissingFromASharedText) {
    const std::int16_t set = Shared(kEntry);
    std::int16_t own = -1;
    ASSERT_EQ(prop_update(*area_, &own, "", "(sem ts)", kPropReplace), 0);
    EXPECT_TRUE(sets_.MayHold(set, "subcats"));
    EXPECT_TRUE(sets_.MayHold(set, "fr"));
    EXPECT_FALSE(sets_.MayHold(set, "gender"));
    // The text has "(" before frd, fr, or and subcats, and none of these begins with "wkjm".
    EXPECT_FALSE(sets_.MayHold(set, "wkjm"));  // a value, not a list
    // Nothing is recorded for `own`, and -1 lies below the range of cells; in both cases MayHold
    // cannot rule the name out and says true.
    EXPECT_TRUE(sets_.MayHold(own, "gender"));
    EXPECT_TRUE(sets_.MayHold(-1, "gender"));
}

TEST_F(SharedPropertySetsTest, ShareWithFormEndsWhereShareAndAShareOfItsFormSetEnd) {
    je::SharedPropertySets::Hint hint;
    je::SharedPropertySets::FormHint kanjiHint;
    std::int16_t early = -1;
    // Both hints are still empty, so this call builds the set of the text, then the form set, and
    // fills both hints on the way.
    ASSERT_EQ(sets_.ShareWithForm(&early, kEntry, hint, Form("kanji"), kanjiHint), 0);
    // The set of the text is the one Share gives, and the hint finds it.
    const std::int16_t set = Shared(kEntry);
    ASSERT_TRUE(hint.set);
    EXPECT_EQ(*hint.set, set);
    const std::int16_t* kanji = sets_.WithForm(set, Form("kanji"));
    ASSERT_TRUE(kanji);
    EXPECT_EQ(early, *kanji);
    EXPECT_EQ(Get(early), "(frd (fr c)(or c))(subcats wkjm)(swfrm kanji)");
    std::int16_t again = -1;
    // Answered from kanjiHint alone. A current form hint is used with no look at the text or the
    // form, so a caller needs one for each pair of them.
    ASSERT_EQ(sets_.ShareWithForm(&again, kEntry, hint, Form("kanji"), kanjiHint), 0);
    EXPECT_EQ(again, early);
    // A text of no properties has no set, and a form out of the list none.
    je::SharedPropertySets::Hint other;
    je::SharedPropertySets::FormHint otherForm;
    std::int16_t none = -1;
    // Share would return 0 here and leave the handle empty; ShareWithForm returns -1, as there is
    // no set to add a form to. The failure leaves otherForm unset, so the next call does reach the
    // check of the form number.
    EXPECT_NE(sets_.ShareWithForm(&none, "", other, Form("kata"), otherForm), 0);
    EXPECT_NE(sets_.ShareWithForm(&none, kEntry, hint, 6, otherForm), 0);
    EXPECT_EQ(none, -1);
}

TEST_F(SharedPropertySetsTest, AFormHintKeptOverAResetGivesTheNewSet) {
    je::SharedPropertySets::Hint hint;
    je::SharedPropertySets::FormHint kataHint;
    std::int16_t before = -1;
    ASSERT_EQ(sets_.ShareWithForm(&before, kEntry, hint, Form("kata"), kataHint), 0);
    // A reset takes the held sets away: the hints name cells that may be
    // given to anything.
    prop_area_reset(*area_);
    sets_.Forget();
    // Takes a cell of the fresh area first, so that a handle remembered from before the reset
    // could now name this set.
    std::int16_t other = -1;
    ASSERT_EQ(prop_update(*area_, &other, "", "(gender f)", kPropReplace), 0);
    std::int16_t after = -1;
    // Both hints carry the generation before Forget. Neither matches, so the text's set and its
    // form set are built anew and the hints are filled again.
    ASSERT_EQ(sets_.ShareWithForm(&after, kEntry, hint, Form("kata"), kataHint), 0);
    EXPECT_NE(after, other);
    EXPECT_EQ(Get(after), "(frd (fr c)(or c))(subcats wkjm)(swfrm kata)");
    EXPECT_EQ(kataHint.set, after);
}
