/*
 * Checks the conjugation guesses, the codes built from them, and the inflecting of coded words by
 * class or grammar category. Expected texts are written in UTF-8 and converted to Shift-JIS for
 * the calls, and results are converted back so that failures print readably. The tests run against
 * the built-in tables, so a change to the order or content of the table rows can change what they
 * expect.
 */
#include "ej-engine/japanese-forms/conjugation_guess.h"

#include <gtest/gtest.h>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/japanese-forms/inflect_by_class.h"
#include "platform/win32/codepage.h"

namespace ej {

namespace {

std::string Sjis(const char* utf8) { return WideToMultiByte(kShiftJISCodePage, Utf8ToUtf16(utf8)); }
std::string Utf8(const std::string& sjis) {
    return Utf16ToUtf8(MultiByteToWide(kShiftJISCodePage, sjis));
}
std::vector<std::string> Utf8(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    for (const std::string& text : texts) out.push_back(Utf8(text));
    return out;
}

// Covers a row with two candidates, where the user has to choose between two readings of the same
// ending.
TEST(ConjugationGuess, AWordEndingInShiteiruOffersTheSuruAndTheSuVerb) {
    const ConjugationGuess guess = GuessConjugation(0, Sjis("勉強している"));
    ASSERT_EQ(guess.result, 0);
    EXPECT_EQ(guess.reportedValue, 1);
    EXPECT_EQ(guess.candidateCount, 2);
    EXPECT_EQ(Utf8(guess.candidateTexts), (std::vector<std::string>{"勉強する", "勉強す"}));
    EXPECT_TRUE(GuessHasCandidate(0, Sjis("勉強している"), Sjis("勉強す")));
    // The empty text is accepted only when the guess reports no choice; here it reports 1.
    EXPECT_FALSE(GuessHasCandidate(0, Sjis("勉強している"), ""));

    // The chosen candidate gives its code and class; an unknown choice the first.
    const CodeForm chosen = CodeFormOfGuess(0, Sjis("勉強している"), Sjis("勉強す"));
    EXPECT_EQ(Utf8(chosen.code), "{勉強}s-");
    EXPECT_EQ(ConjugationFormName(chosen.conjugationClass), "ADJTAtecs");
    // 勉強 is a prefix of both candidates but equals neither, so the first one, 勉強する, supplies the
    // code.
    const CodeForm first = CodeFormOfGuess(0, Sjis("勉強している"), Sjis("勉強"));
    EXPECT_EQ(Utf8(first.code), "{勉強}si-");
    EXPECT_EQ(ConjugationFormName(first.conjugationClass), "ADJTAtesu");
}

TEST(ConjugationGuess, RowsAreTriedInOrderAndTheLastMatchesEverything) {
    struct Case {
        int group;
        const char* word;
        int reportedValue;
        std::vector<std::string> texts;
    };
    // 生きる offers the same texts in groups 0 and 3, but the reported value tells the groups apart:
    // 1 and 2. The cases without texts report 0.
    const Case cases[] = {
        {0, "生きる", 1, {"生きた", "生きった"}},
        {3, "生きる", 2, {"生きた", "生きった"}},
        {0, "高い", 0, {}},
        {0, "本", 0, {}},  // the empty row
        {2, "本", 0, {}},
        {5, "日本の", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + " " + c.word);
        const ConjugationGuess guess = GuessConjugation(c.group, Sjis(c.word));
        // Fatal, because without a row the remaining expectations about this case would mean
        // nothing.
        ASSERT_EQ(guess.result, 0);
        EXPECT_EQ(guess.reportedValue, c.reportedValue);
        EXPECT_EQ(Utf8(guess.candidateTexts), c.texts);
        // A case without texts must accept the empty choice, and a case with texts must refuse it.
        EXPECT_EQ(GuessHasCandidate(c.group, Sjis(c.word), ""), c.texts.empty());
    }
}

TEST(ConjugationGuess, BadInputFindsNoRow) {
    EXPECT_EQ(GuessConjugation(0, "\x82").result, kNoConjugationGuess);  // a lone lead byte
    // A space, 0x20, is no valid second byte after the lead byte 0x82.
    EXPECT_EQ(GuessConjugation(0, "\x82\x20").result, kNoConjugationGuess);
    // Seven tables make 6 the last group, so 7 and -1 test both sides of the range.
    EXPECT_EQ(GuessConjugation(7, Sjis("本")).result, kNoConjugationGuess);
    EXPECT_EQ(GuessConjugation(-1, Sjis("本")).result, kNoConjugationGuess);
    EXPECT_FALSE(IsGuessableWord(0, "\x82"));
    EXPECT_EQ(CodeFormOfGuess(0, "\x82", "").result, kNoConjugationGuess);
}

// The stem in the dictionaries' code: hiragana romanised, kanji and katakana in Shift-JIS, ASCII
// braced; the marker's letters close it, without the stem mark.
TEST(ConjugationGuess, TheChosenCandidateAsTheDictionariesStoreIt) {
    struct Case {
        int group;
        const char16_t* word;
        const char* chosenText;
        const char* code;
        const char* className;
    };
    // The chosen text has to equal an offered candidate exactly to select it; the last two cases
    // pass none and get the first. 勉強している with 勉強す shows the difference from CodeFormOfGuess,
    // which gives "{勉強}s-" where this gives "勉強s".
    const Case cases[] = {
        {3, u"食べる", "食べた", "食be", "VV"},
        {3, u"書く", "書った", "書k", "VCik"},
        {3, u"ログインする", "ログインした", "ログインsu", "Vsu"},
        {3, u"OKする", "OKした", "{OK}su", "Vsu"},
        {3, u"くる", "きた", "ku", "Vku"},
        {0, u"勉強している", "勉強す", "勉強s", "ADJTAtecs"},
        {0, u"読むべき", "", "読mubeki", "NAbeki"},
        {0, u"静かな", "", "静ka", "NAna"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const CodeForm form = DictionaryCodeFormOfGuess(c.group, c.word, Sjis(c.chosenText));
        ASSERT_EQ(form.result, 0);
        EXPECT_EQ(form.code, Sjis(c.code));
        EXPECT_EQ(ConjugationFormName(form.conjugationClass), c.className);
    }
    EXPECT_EQ(DictionaryCodeFormOfGuess(7, u"本", "").result, kNoConjugationGuess);
    // The strict conversion to Shift-JIS comes before the guess, so an emoji throws instead of
    // returning a result code.
    EXPECT_THROW(DictionaryCodeFormOfGuess(3, u"\U0001F600する", ""), TextConversionError);
}

// The cache keeps one guess: another word or group must not get its row.
TEST(ConjugationGuess, TheCachedGuessServesOnlyItsOwnWordAndGroup) {
    // The second round is needed: it begins with the word that ended the first, but in group 0
    // instead of 2, so only the group differs. Within a round, the step from the first call to the
    // second changes only the word.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(GuessConjugation(0, Sjis("勉強している")).candidateCount, 2);
        EXPECT_EQ(GuessConjugation(0, Sjis("高い")).candidateCount, 1);
        EXPECT_EQ(GuessConjugation(2, Sjis("勉強している")).candidateCount, 1);
    }
}

int JapaneseClass(const char* name) { return FindJapaneseSymbol(name); }

TEST(InflectByClass, FormsOfATableRowAndTheFallback) {
    struct Case {
        const char* word;
        const char* className;
        const char* form;
        const char* expected;
    };
    // The letters before the hyphen close the stem and give way to the form's kana: "書k-" becomes
    // 書く, 書いた or 書かな. A stem written wholly in romaji comes out in kana, as "kak-" does in かいて.
    const Case cases[] = {
        {"書k-", "VCk", "", "書く"},
        {"書k-", "VCk", "Past", "書いた"},
        {"書k-", "VCk", "Neg", "書かな"},
        {"kak-", "VCk", "Cont", "かいて"},
        {"買w-", "VCw", "Cohort", "買おう"},
        // A stem wholly in kanji keeps it: 来 stands for its stem end.
        {"来-", "Vku", "Past", "来た"},
        {"静か-", "NAna", "Present-P", "静かです"},
        {"高-", "ADJ", "Past", "高かった"},
        // An unknown form name leaves the word as it is.
        {"書k-", "VCk", "Nothing", "書"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.className + " " + c.form);
        EXPECT_EQ(
            Utf8(InflectByClass(Sjis(c.word), JapaneseClass(c.className), kNoFormGroup, c.form)),
            c.expected);
    }
    // A class without a row: the guessing rows of the form group, else as it is.
    EXPECT_EQ(Utf8(InflectByClass(Sjis("ゆっくり}"), JapaneseClass("ADV"), 1)), "ゆっくり");
    EXPECT_EQ(Utf8(InflectByClass(Sjis("本"), JapaneseClass("N"), kNoFormGroup)), "本");
}

// Returns the lowest matching index. The search starts at 1, so symbol 0 is never returned, and -1
// means that no name has the prefix.
int CategoryStartingWith(std::string_view prefix) {
    for (int index = 1; index < GrammarSymbolCount(); ++index) {
        if (GrammarSymbolName(index).starts_with(prefix)) return index;
    }
    return -1;
}

TEST(InflectByClass, ForACategoryMarkedWordsAreNotInflected) {
    const int verb = CategoryStartingWith("VT");
    // Stops the test if the grammar has no such category, since -1 would make the calls below
    // meaningless.
    ASSERT_GT(verb, 0);
    const int vck = JapaneseClass("VCk");
    EXPECT_EQ(Utf8(InflectForCategory(Sjis("書k-"), vck, verb)), "書く");
    // The markers go before inflecting.
    EXPECT_EQ(Utf8(InflectForCategory(Sjis("書k-MO2-"), vck, verb)), "書く");
    EXPECT_EQ(Utf8(InflectForCategory(Sjis("書k-MO-"), vck, verb)), "書く");
    // Refusal shows as an empty string, unlike an unknown form name in InflectByClass, which
    // leaves the word as it is.
    EXPECT_EQ(InflectForCategory(Sjis("xx書k-"), vck, verb), "");
    // Capitals: the code's own inside a word stay; others, or at a start, refuse.
    EXPECT_EQ(Utf8(InflectForCategory(Sjis("kaN-"), JapaneseClass("N"), verb)), "かん");
    EXPECT_EQ(InflectForCategory("Abc-", vck, verb), "");
    // The N follows a hyphen here, so it counts as standing at a start and is refused, while the N
    // inside "kaN-" is read as ん.
    EXPECT_EQ(InflectForCategory("ab-Nc", vck, verb), "");
    EXPECT_EQ(InflectForCategory("abXc", vck, verb), "");
    // Braces mark literal text, so these capitals pass and only the braces are dropped.
    EXPECT_EQ(Utf8(InflectForCategory(Sjis("{ABC}"), JapaneseClass("N"), verb)), "ABC");
}

}  // namespace

}  // namespace ej
