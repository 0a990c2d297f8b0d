/*
 * Drives DictionaryBrowsingManager end to end to check English inflection, part-of-speech guessing
 * and the Japanese menus. The fixture points the engine at the dictionary made by the build, then
 * creates one manager per test through which the calls go. Expected words are therefore tied to
 * that dictionary's content as well as to the rules, and a change to either can alter a row.
 * Failures are checked as returned HRESULTs, the form in which the helpers' HResultError reaches a
 * caller.
 */
#include "engine-server/browsing/entry_helpers.h"

#include <gtest/gtest.h>

#include "engine-server/browsing/browsing_test_support.h"

namespace {

using namespace browsing_testing;

// The editor helpers through the manager, with the built-in dictionary the
// build makes as the morphology's dictionary.
class EntryHelpersTest : public BrowsingTest {
  protected:
    // The variable is set before the manager is made, so the folder is already in place whenever
    // the engine first looks it up. The final 1 overwrites a value inherited from the shell, which
    // could otherwise select another dictionary.
    void SetUp() override {
        ::setenv(kEngineDataFolderVariable, ZT_BINARY_DIR "/share/ztpro/ej", 1);
        manager_ = MakeManager(MakeStyle({}).get());
    }
    // Expects S_OK, so tests of refused words call the manager directly. A failure is recorded
    // without ending the test, and whatever text the result holds is still returned.
    std::u16string Inflect(std::u16string word, std::u16string inflection) {
        BStr result;
        EXPECT_EQ(
            manager_->CreateInflection(BStr(word).get(), BStr(inflection).get(), result.put()),
            S_OK);
        return std::u16string(result.View());
    }
    ComPtr<DictionaryBrowsingManager> manager_;
};

// Regular forms by the rules, irregular ones as the dictionary lists them.
TEST_F(EntryHelpersTest, InflectionsComeFromTheMorphology) {
    struct Case {
        std::u16string word, inflection, expected;
    };
    // Inflection names go through verbatim, and "Comparitive" is spelled as in kEveryForm of
    // entry_model_access.cpp. The rows also fix some edge cases: an empty word succeeds with an
    // empty form, a capital survives ("Run" to "Running"), and a phrase changes at its head, the
    // first word in "looks up" but the last in "black sheep".
    const Case cases[] = {
        {u"", u"Past", u""},
        {u"walk", u"Past", u"walked"},
        {u"walk", u"Present Participle", u"walking"},
        {u"look up", u"3rd Person", u"looks up"},
        {u"apple", u"Plural", u"apples"},
        {u"run", u"Present Participle", u"running"},
        {u"stop", u"Past", u"stopped"},
        {u"stop", u"Past Participle", u"stopped"},
        {u"go", u"Past", u"went"},
        {u"go", u"Past Participle", u"gone"},
        {u"go", u"3rd Person", u"goes"},
        {u"take", u"Past", u"took"},
        {u"child", u"Plural", u"children"},
        {u"mouse", u"Plural", u"mice"},
        {u"happy", u"Adjective Comparitive", u"happier"},
        {u"happy", u"Adjective Superlative", u"happiest"},
        {u"big", u"Adjective Comparitive", u"bigger"},
        {u"good", u"Adjective Comparitive", u"better"},
        {u"beautiful", u"Adjective Comparitive", u"more beautiful"},
        {u"Run", u"Present Participle", u"Running"},
        {u"give up", u"Past", u"gave up"},
        // The form the dictionary lists before the one the rules would make.
        {u"woman", u"Plural", u"women"},
        {u"bus", u"Plural", u"buses"},
        {u"be", u"Past", u"was"},
        {u"be", u"Past Participle", u"been"},
        {u"bad", u"Adjective Comparitive", u"worse"},
        {u"bad", u"Adjective Superlative", u"worst"},
        {u"begin", u"Past", u"began"},
        {u"begin", u"Past Participle", u"begun"},
        {u"swim", u"Past Participle", u"swum"},
        {u"win", u"Past", u"won"},
        {u"set up", u"Past Participle", u"set up"},
        {u"cut out", u"Past", u"cut out"},
        // Forms the dictionary does not link, from the word lists it is made of.
        {u"sheep", u"Plural", u"sheep"},
        {u"black sheep", u"Plural", u"black sheep"},
        {u"data", u"Plural", u"data"},
        {u"far", u"Adjective Comparitive", u"farther"},
        {u"far", u"Adjective Superlative", u"farthest"},
        {u"well", u"Adjective Superlative", u"best"},
        {u"ski", u"Past", u"skied"},
        {u"ski", u"Past Participle", u"skied"},
        {u"picnic", u"Past", u"picnicked"},
        {u"picnic", u"Present Participle", u"picnicking"},
        {u"picnic", u"3rd Person", u"picnics"},
    };
    // A row that fails does not stop the loop, so one run reports every broken form, each labelled
    // with its word.
    for (const Case& c : cases)
        EXPECT_EQ(Inflect(c.word, c.inflection), c.expected) << Utf16ToUtf8(c.word);
    // Compares the two names with each other, not with a fixed text, so the test holds as long as
    // both lead to the same form.
    EXPECT_EQ(Inflect(u"box", u"Verb Base Form"), Inflect(u"box", u"Singular"));
}

// The base form is a word of the dictionary: a listed irregular form names
// its own, and a consonant the ending doubled is single again.
TEST_F(EntryHelpersTest, PartOfSpeechGuess) {
    BStr pos, base;
    ASSERT_EQ(manager_->POSGuess(BStr(u"quickly").get(), pos.put(), base.put()), S_OK);
    EXPECT_EQ(pos.View(), u"Adverb");
    struct Case {
        std::u16string word, partOfSpeech, baseForm;
    };
    // The base is filled only when it differs from the word asked for: "hoping" gives back its
    // dropped e as "hope", while "quickly" and "picnic" are themselves entries and leave it empty.
    const Case cases[] = {
        {u"running", u"Verb", u"run"},
        {u"stopped", u"Verb", u"stop"},
        {u"walked", u"Verb", u"walk"},
        {u"made", u"Verb", u"make"},
        {u"went", u"Verb", u"go"},
        {u"children", u"Noun", u"child"},
        {u"happier", u"Adjective", u"happy"},
        {u"hoping", u"Verb", u"hope"},
        {u"picnicked", u"Verb", u"picnic"},
        {u"farther", u"Adverb", u"far"},
        // A word of the dictionary is what the dictionary reads it as, whatever its ending.
        {u"picnic", u"Noun", u""},
        {u"quickly", u"Adverb", u""},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(manager_->POSGuess(BStr(c.word).get(), pos.put(), base.put()), S_OK);
        // Both answers are joined by a space so that one comparison shows them together, as in
        // "Verb run". An empty base leaves a trailing space on both sides, "Noun ", so it still
        // has to match.
        EXPECT_EQ(std::u16string(pos.View()) + u" " + std::u16string(base.View()),
                  c.partOfSpeech + u" " + c.baseForm)
            << Utf16ToUtf8(c.word);
    }
    // Letters that form no English word still get an answer, Noun, and not an error. The base is
    // left unchecked.
    ASSERT_EQ(manager_->POSGuess(BStr(u"xq").get(), pos.put(), base.put()), S_OK);
    EXPECT_EQ(pos.View(), u"Noun");
}

// A word the engine reads only as "?" has no form it could make ("caf?s").
TEST_F(EntryHelpersTest, WordsTheEngineCannotReadAreRefused) {
    // The last two units are a surrogate pair for the single character U+1F600, so the word is
    // readable up to "tea" and must still be refused as a whole.
    const std::u16string emoji{u't', u'e', u'a', char16_t(0xD83D), char16_t(0xDE00)};
    for (const std::u16string& word : {std::u16string(u"caf\u00E9"), emoji}) {
        SCOPED_TRACE(Utf16ToUtf8(word));
        BStr result, pos, base;
        EXPECT_EQ(manager_->CreateInflection(BStr(word).get(), BStr(u"Plural").get(), result.put()),
                  E_INVALIDARG);
        EXPECT_EQ(manager_->POSGuess(BStr(word).get(), pos.put(), base.put()), E_INVALIDARG);
    }
    // Full-width letters are code page 932's.
    EXPECT_FALSE(Inflect(u"\uFF41pple", u"Plural").empty());
}

// The same bad sub-type "bogus" separates the two menus: for a noun the kana menu does not read it
// and succeeds, while the Japanese part-of-speech menu decodes all four values and refuses it.
TEST_F(EntryHelpersTest, MenusDecodeOnlyWhatTheyRead) {
    Variant menu;
    ASSERT_EQ(manager_->GetKanaPostpositionMenuForPOS(BStr(u"Noun").get(), BStr(u"bogus").get(),
                                                      BStr(u"").get(), BStr(u"").get(), &menu),
              S_OK);
    EXPECT_TRUE(BstrSafeArrayToStrings(menu).empty());
    JPOSChoices choice = eJPOSChoices_OK;
    Variant choices;
    EXPECT_EQ(manager_->GetJPOSMenu(BStr(u"Noun").get(), BStr(u"bogus").get(), BStr(u"").get(),
                                    BStr(u"").get(), BStr(u"x").get(), &choice, &choices),
              E_INVALIDARG);
    Variant unused;
    // Here the part of speech itself is outside the editor's vocabulary, and that value is decoded
    // in either mode, so even the lenient menu fails.
    EXPECT_EQ(manager_->GetKanaPostpositionMenuForPOS(BStr(u"Special").get(), BStr(u"").get(),
                                                      BStr(u"").get(), BStr(u"").get(), &unused),
              E_INVALIDARG);
    // Captures by reference, so each call leaves its verdict in the outer choice, which the checks
    // below read. The two values that a verb does not use carry their not-applicable names because
    // this menu decodes them too.
    const auto verbMenu = [&](std::u16string japanese) {
        Variant texts;
        EXPECT_EQ(manager_->GetJPOSMenu(BStr(u"Verb").get(), BStr(u"VT").get(),
                                        BStr(u"PrepositionType_NotApplicable").get(),
                                        BStr(u"Adj_NotApplicable").get(), BStr(japanese).get(),
                                        &choice, &texts),
                  S_OK);
        // Texts come only with eJPOSChoices_OK. For other verdicts the variant may stay VT_EMPTY,
        // which holds no array to convert.
        return texts.vt == VT_EMPTY ? NameList() : BstrSafeArrayToStrings(texts);
    };
    verbMenu(u"\u98DF\u3079\u308B");  // taberu: one verb class or a choice
    EXPECT_TRUE(choice == eJPOSChoices_OK || choice == eJPOSChoices_NoQuery);
    // An unsuitable ending is a normal outcome: the call still returns S_OK and the reason is
    // found in choice alone.
    verbMenu(u"\u672C");  // hon: no verb ending
    EXPECT_EQ(choice, eJPOSChoices_BADENDING);
}

}  // namespace
