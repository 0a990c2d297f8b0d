/*
 * Tests the word-choice object through the translation engine, with the fake library supplying one
 * further word, kitty. The cases read the list, put a choice into a translated sentence together
 * with its alignment arrays, and learn a choice. They share one sample sentence with a known
 * translation, so texts and offsets can be checked exactly. Preferences set through prefs_ reach
 * objects the engine has already made, which is how learning is switched on midway.
 */
#include "je-server/server/alternate_words_info.h"

#include <gtest/gtest.h>

#include "framework/document-model/alignment_arrays.h"
#include "je-server/server/server_test_support.h"
#include "je-server/server/translation_engine.h"
#include "platform/com/bstr.h"

namespace {

using server_testing::ServerTest;

class JEAlternativeWordsTest : public ServerTest {
  protected:
    JEAlternativeWordsTest() {
        Fake<void (*)(char**)>("fake_set_candidates")(reinterpret_cast<char**>(candidates_));
        engine_->get_Preferences(prefs_.put());
    }
    // Looks up the single character at start, hence the end of start + 1.
    ComPtr<IAlternateWordsInfo2> Alternatives(UINT start, UINT translation = 0) {
        ComPtr<IDispatch> info;
        EXPECT_EQ(engine_->GenerateAlternateWords(BStr(u"猫が寝る。").get(), start, start + 1, 0,
                                                  nullptr, 0, translation, info.put()),
                  S_OK);
        return info.As<IAlternateWordsInfo2>();
    }
    UINT Count(IAlternateWordsInfo2* info) {
        // A value that no test expects, so a get_count that wrote nothing would show.
        UINT count = 99;
        EXPECT_EQ(info->get_count(&count), S_OK);
        return count;
    }

    // The record of nulls adds nothing to the list: the count is 2, the word in use plus kitty.
    WordCandidateRecord candidates_[2] = {
        {"kitty", "k1", "k2", nullptr},
        {nullptr, nullptr, nullptr, nullptr},
    };
    ComPtr<je::TranslationEngine> engine_ = make_com<je::TranslationEngine>();
    ComPtr<IDispatch> prefs_;
};

TEST_F(JEAlternativeWordsTest, TheWordUsedNowComesFirstThenTheEnginesOthers) {
    auto info = Alternatives(0);
    ASSERT_EQ(Count(info.get()), 2u);
    BStr text;
    ASSERT_EQ(info->GetTrgText(0, text.put()), S_OK);
    EXPECT_EQ(bstr_view(text.get()), u"The cat");
    ASSERT_EQ(info->GetTrgText(1, text.put()), S_OK);
    EXPECT_EQ(bstr_view(text.get()), u"kitty");
    EXPECT_EQ(info->GetTrgText(2, text.put()), E_INVALIDARG);
    LONG enabled = 0;
    ASSERT_EQ(info->GetEnabled(1, &enabled), S_OK);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(info->EnableAlternate(1, 0), E_NOTIMPL);

    EXPECT_EQ(Count(Alternatives(3).get()), 0u);               // no word starts there
    EXPECT_EQ(Count(Alternatives(0, 0xFFFFFFFFu).get()), 0u);  // a memory sentence
    ComPtr<IDispatch> none;
    EXPECT_EQ(engine_->GenerateAlternateWords(BStr(u"").get(), 0, 0, 0, nullptr, 0, 0, none.put()),
              E_INVALIDARG);

    // The target word x is wrong on purpose: it passes while any translation is accepted and fails
    // once it is compared.
    LONG matches = -1;
    ASSERT_EQ(info->CheckWordMatches(BStr(u"猫").get(), 1, BStr(u"x").get(), 0, 0, 1, 0, &matches),
              S_OK);
    EXPECT_EQ(matches, 1);
    ASSERT_EQ(info->CheckWordMatches(BStr(u"猫").get(), 1, BStr(u"x").get(), 0, 0, 0, 0, &matches),
              S_OK);
    EXPECT_EQ(matches, 0);
}

TEST_F(JEAlternativeWordsTest, AChoiceReplacesItsWordAndMovesTheWordsAfterIt) {
    SharedWordEntries entries;
    std::u16string translation;
    {
        // The block ends this engine access before Alternatives below has the engine make another.
        EngineAccess access(prefs_.get());
        access.TranslateSentence(u"猫が寝る。", translation, entries);
    }
    ASSERT_EQ(translation, u"The cat sleeps.");
    AlignmentArrays arrays;
    SharedWordEntriesToSafeArrays(entries, &arrays);
    // In the parameter order of the call, where the index and the sentence stand between a[5] and
    // a[6].
    VARIANT* a[] = {&arrays.entryDictIDs,  &arrays.entryDictWordLens,   &arrays.sourceStarts,
                    &arrays.sourceLengths, &arrays.sourcePartsOfSpeech, &arrays.sourceEntries,
                    &arrays.targetStarts,  &arrays.targetLengths,       &arrays.targetPartsOfSpeech,
                    &arrays.targetEntries};
    BSTR sentence = SysAllocString(translation.c_str());
    auto info = Alternatives(0);

    // Refused before anything is taken: the caller keeps its sentence and arrays.
    EXPECT_EQ(
        info->FancyGenerateChosenInflection(BStr(u"猫が寝る。").get(), 9, 10, a[0], a[1], a[2],
                                            a[3], a[4], a[5], 1, &sentence, a[6], a[7], a[8], a[9]),
        E_INVALIDARG);
    ASSERT_NE(sentence, nullptr);
    EXPECT_EQ(bstr_view(sentence), translation);
    EXPECT_NE(arrays.targetStarts.vt, VT_EMPTY);

    // Start 0 lies in the first entry. "The cat" becomes "kitty", two characters shorter, and the
    // call replaces the caller's string and arrays in place.
    ASSERT_EQ(
        info->FancyGenerateChosenInflection(BStr(u"猫が寝る。").get(), 0, 1, a[0], a[1], a[2], a[3],
                                            a[4], a[5], 1, &sentence, a[6], a[7], a[8], a[9]),
        S_OK);
    EXPECT_EQ(bstr_view(sentence), u"kitty sleeps.");
    SysFreeString(sentence);
    const SharedWordEntries changed = SharedWordEntriesFromSafeArrays(arrays);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].targetRanges, (std::vector<WordRange>{{0, 5}}));
    // The second range, which begins at the space, moved from 7 to 5 and kept its length.
    EXPECT_EQ(changed[1].targetRanges, (std::vector<WordRange>{{5, 7}}));
}

TEST_F(JEAlternativeWordsTest, ChoicesAreLearntOnlyWhenLearningIsOn) {
    auto info = Alternatives(0);
    EXPECT_EQ(info->LearnChoice(7), S_OK);  // learning is off: nothing is even checked
    EXPECT_EQ(count_("mt_memorize_tw_preference"), 0);
    // Turned on for an object that already exists. Index 7 is now refused, 0 is accepted without
    // reaching the engine, and 1 is the first to raise the count.
    TranslationPreferencesRef(prefs_.get()).SetPreference(u"UseLearning", u"1");
    EXPECT_EQ(info->LearnChoice(7), E_INVALIDARG);
    EXPECT_EQ(info->LearnChoice(0), S_OK);
    EXPECT_EQ(count_("mt_memorize_tw_preference"), 0);
    EXPECT_EQ(info->LearnChoice(1), S_OK);
    EXPECT_EQ(count_("mt_memorize_tw_preference"), 1);
    // This preference wins over UseLearning, so the count stays at 1.
    TranslationPreferencesRef(prefs_.get()).SetPreference(u"DontLearnChoice", u"1");
    EXPECT_EQ(info->LearnChoice(1), S_OK);
    EXPECT_EQ(count_("mt_memorize_tw_preference"), 1);
}

}  // namespace
