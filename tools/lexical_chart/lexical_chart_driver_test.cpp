#include "tools/lexical_chart/lexical_chart_driver.h"

#include <gtest/gtest.h>

#include "platform/win32/codepage.h"
#include "tools/dictionary_compiler/default_dictionary_path.h"

namespace {

struct GoldenCase {
    const char* sentence;
    std::vector<const char*> lines;  // each must be a line of the printed chart
};

class LexicalChartGolden : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        driver_ = new LexicalChartDriver(DefaultDictionaryPathInBuild());
    }
    static void TearDownTestSuite() {
        delete driver_;
        driver_ = nullptr;
    }
    static std::string Chart(const char* sentence) {
        const auto results = driver_->BuildCharts(Utf8ToUtf16(sentence));
        std::string printed;
        for (const LexicalChartResult& result : results)
            printed += PrintLexicalChart(*result.session);
        return printed;
    }
    // A reading's line ends in its first translation; a wanted line without
    // one matches whatever translation the reading has.
    static bool HasLine(const std::string& chart, const std::string& line) {
        return chart.find("\n" + line + "\n") != std::string::npos ||
               (line.back() != '"' && chart.find("\n" + line + " \"") != std::string::npos);
    }
    static void Check(const std::vector<GoldenCase>& cases) {
        for (const GoldenCase& c : cases) {
            const std::string chart = "\n" + Chart(c.sentence);
            for (const char* line : c.lines) {
                EXPECT_TRUE(HasLine(chart, line))
                    << c.sentence << ": missing line \"" << line << "\" in\n"
                    << chart;
            }
        }
    }
    static LexicalChartDriver* driver_;
};
LexicalChartDriver* LexicalChartGolden::driver_ = nullptr;

TEST_F(LexicalChartGolden, WordsFindTheirDictionaryReadings) {
    Check({
        // Plurals and inflections read as their base words.
        {"The boys went home.",
         {"token 1 boys kind=23", "1-1 boys N \"男児\"", "2-2 went VI01 \"行k\"", "3-3 home N"}},
        {"She studies unhappiness.",
         {"1-1 studies N \"勉強\"", "1-1 studies VT01", "2-2 unhappiness N \"不幸\""}},
        // A hyphenated prefix reads as the prefixed word; a British spelling as
        // the word.
        {"They re-open the colour shop.",
         {"token 1 re kind=23 hyphen-start", "token 3 open kind=23 hyphen-end", "sequence 1 1-3",
          "1-3 reopen VT01", "5-5 colour N \"色\"", "6-6 shop N \"店\""}},
        // The undoubled spelling of a form WordNet lists doubled only.
        {"They kidnaped him and benefited from combating it.",
         {"1-1 kidnaped VT01", "4-4 benefited VT01", "6-6 combating VT01"}},
        // A compound doubles as its last word does; a verb only in a phrase
        // (max out, luck out) reads its forms.
        {"They teargassed the students and I maxed out and lucked out.",
         {"1-1 teargassed VT01", "6-6 maxed VI01", "9-9 lucked VI01"}},
        // Repeated letters are read as the word they stretch.
        {"It was cooool.", {"token 2 cooool kind=23", "1-1 was VT01", "2-2 cool ADJ"}},
        {"A state-of-the-art car.",
         {"token 1 state kind=23 hyphen-start", "token 7 art kind=23 hyphen-end", "sequence 1 1-7",
          "1-7 state-of-the-art ADJ \"最新鋭\"", "1-7 state of the art N \"最先端\"",
          "8-8 car N \"車\""}},
    });
}

TEST_F(LexicalChartGolden, NamesTitlesAndCapitals) {
    Check({
        {"John F. Kennedy spoke.",
         {"token 1 F. kind=23", "sequence 3 1-2", "1-2 (capseq) N_CAPSEQ",
          "2-2 Kennedy N \"zxqUSE_SURFACE_FORM\"", "3-3 spoke VI01"}},
        {"Mr. Smith came.", {"token 0 Mr. kind=23", "0-0 Mr. TITLE \"さん\"", "1-1 smith N"}},
        {"The NASA team left.",
         {"token 1 NASA kind=23 inner,allcaps", "1-1 NASA N_ALLCAPWORD \"{NASA}\""}},
        // A dotted abbreviation of the dictionary, at the end of a sentence too;
        // other capitals with periods are guessed.
        {"The U.S.A. is big.", {"token 1 U.S.A. kind=23 inner", "1-1 U.S.A. N \"アメリカ合衆国\""}},
        {"He lives in the U.S.",
         {"token 4 U.S kind=23 inner", "4-4 U.S. N \"アメリカ合衆国\"", "5-5 . PRD"}},
        // A dotted adverb of WordNet's, a name's two initials and an authored
        // abbreviation read too.
        {"It ended in 200 B.C.", {"token 4 B.C kind=23 inner", "4-4 B.C. ADV \"紀元前\""}},
        {"The State prosecuted O.J. Simpson.",
         {"token 3 O.J. kind=23 inner", "3-3 O.J. N \"zxqUSE_SURFACE_FORM\""}},
        {"Drive north on Rte. 66.", {"token 3 Rte. kind=23 inner", "3-3 Rte. N \"ルート\""}},
        {"The X.Q.Z. is big.",
         {"token 1 X.Q.Z. kind=23 inner", "1-1 X.Q.Z. INITIALSEQUENCE \"zxqUSE_SURFACE_FORM\""}},
        {"Set the max. size.", {"token 2 max. kind=23", "2-2 max. N \"最大\"", "3-3 size N"}},
        {"He met the ABC DEF GHI people.", {"token 3 ABC kind=23 inner,allcaps"}},
    });
}

// The capital of the sentence's first word does not keep it from its affixed
// readings; a capital inside the sentence still does.
TEST_F(LexicalChartGolden, AffixedWordsOpeningASentence) {
    Check({
        {"Redraw the image.", {"0-0 redraw VT01", "0-0 redraw N"}},
        {"Preload the data.", {"0-0 preload VT01"}},
        {"Reconnect the cable.", {"0-0 reconnect VT01", "0-0 reconnect VI01"}},
        {"Unhappiness is common.", {"0-0 unhappiness N"}},
        {"Reopened files are listed.", {"0-0 reopened VT01"}},
        {"He said: \"Redraw it.\"", {"4-4 redraw VT01"}},
    });
    const std::string inner = Chart("They like Redraw today.");
    EXPECT_FALSE(HasLine("\n" + inner, "2-2 redraw VT01")) << inner;
    EXPECT_NE(inner.find("\n2-2 Redraw PN_SING"), std::string::npos) << inner;
}

TEST_F(LexicalChartGolden, NumbersTimesDatesAndIdentifiers) {
    Check({
        // The unit splitter hands over 5pm as two tokens: still an hour and
        // its time suffix. A clock time is one word as written.
        {"Meet me at 5pm or 10:30 on May 3rd, 1999.",
         {"token 3 5 kind=19 time,hour", "3-3 5 N_HOURNUM \"5\"", "3-3 5 N_MINNUM \"5\"",
          "4-4 p.m ADJ \"午後\"", "6-6 10:30 N_IDENTIFIER \"zxqUSE_SURFACE_FORM\"",
          "8-8 may N \"{5}月\"", "9-9 3rd N_ORDNUM \"3\"", "11-11 1999 N_YEAR \"1999\"",
          "11-11 1999 N_DECINUM \"1999\""}},
        {"It is 10 :30 now.", {"2-2 10 N_DECINUM \"10\"", "4-4 30 N_DECINUM \"30\""}},
        {"It starts at 30pm.",
         {"token 3 30 kind=19 time", "3-3 30 N_MINNUM \"30\"", "4-4 p.m ADJ \"午後\""}},
        {"R2D2 beeped.", {"0-0 R2D2 N_IDENTIFIER \"zxqUSE_SURFACE_FORM\""}},
        {"Pages 10-20 are new.", {"token 1 10-20 kind=27"}},
    });
}

TEST_F(LexicalChartGolden, AddressesAndPhoneNumbers) {
    Check({
        {"Mail info@example.com or see http://www.example.com/.",
         {"1-1 info@example.com N_INTERNET_ADDRESS \"zxqUSE_SURFACE_FORM\"",
          "4-4 http://www.example.com/ N_INTERNET_ADDRESS \"zxqUSE_SURFACE_FORM\""}},
        // A phone number keeps its text (its category row prints as N_NUMBER,
        // which N_PHONENUM's equals); a run of figures and hyphens is a number.
        {"Call (555) 123-4567 or 555-123-4567.",
         {"token 1 (555) 123-4567 kind=28", "1-1 (555) 123-4567 N_NUMBER \"(555) 123-4567\"",
          "token 3 555-123-4567 kind=27", "3-3 555-123-4567 N_DECINUM \"555-123-4567\""}},
    });
}

// A contracted verb reads as its verb; "'s" after a noun stays the possessive.
TEST_F(LexicalChartGolden, ContractedVerbsReadAsTheirVerbs) {
    Check({
        {"It's a file.", {"1-1 is BE \"である\""}},
        {"What's this?", {"1-1 is BE \"である\""}},
        {"It's been saved.", {"1-1 has HAVE"}},
        {"You're right.", {"1-1 are BE \"である\""}},
        {"I'd go.", {"1-1 would AUX \"だろう\""}},
        {"IT'S A FILE.", {"1-1 is BE \"である\""}},
        // A typographic apostrophe reads as a straight one.
        {"It’s a file.", {"1-1 is BE \"である\""}},
        {"You’re right.", {"1-1 are BE \"である\""}},
        {"Don’t go.", {"0-1 don't AUX \"しない\""}},
    });
    const std::string possessive = Chart("The file's name.");
    EXPECT_NE(possessive.find("2-2 's POS2 \"の\""), std::string::npos) << possessive;
    EXPECT_EQ(possessive.find("2-2 's N"), std::string::npos) << possessive;
    EXPECT_EQ(possessive.find(" is BE"), std::string::npos) << possessive;
}

// WordNet's names that no other word spells have a dictionary reading that keeps
// the English; "Set" stays the verb.
TEST_F(LexicalChartGolden, NamesKeepTheirEnglishSpelling) {
    Check({
        {"Hemingway lived in Princeton.",
         {"0-0 Hemingway N \"zxqUSE_SURFACE_FORM\"", "3-3 Princeton N \"zxqUSE_SURFACE_FORM\""}},
    });
    const std::string verb = Chart("Set the value.");
    EXPECT_EQ(verb.find("set N \"zxqUSE_SURFACE_FORM\""), std::string::npos) << verb;
}

// A capitalised -ed or -ing form of a title is no name guess, whatever
// reading it has, and in title case no common word is: every word there has
// its capital. A capital inside a word, or a word after a name the lexicon
// spells with a capital, is still a name's.
TEST_F(LexicalChartGolden, TitleWordsAreNoNames) {
    for (const auto& [title, guess] : std::vector<std::pair<const char*, const char*>>{
             {"Date Modified", "1-1 Modified PN_SING"},
             {"Error Creating Object", "1-1 Creating PN_SING"},
             {"Spell Checking", "1-1 Checking PN_SING"},
             {"Date Modified", "0-0 Date PN_SING"},
             {"Error Creating Object", "2-2 Object PN_SING"},
             {"Software Upgrade Available", "2-2 Available PN_SING"}}) {
        const std::string chart = Chart(title);
        EXPECT_EQ(chart.find(guess), std::string::npos) << chart;
    }
    Check({{"Date Modified", {"1-1 modified VT01"}},
           {"Error Creating Object", {"1-1 creating VT01"}},
           {"Import AutoCAD Files", {"1-1 AutoCAD PN_SING"}},
           {"Korean (Apple Macintosh)", {"3-3 Macintosh PN_SING"}}});
}

// A word in capitals among words in small letters is an acronym or a name,
// never a pronoun nor a verb form; after a form of be, or in a line of
// capitals, it may be a verb.
TEST_F(LexicalChartGolden, CapitalsAmongSmallLettersAreNoVerbs) {
    for (const auto& [sentence, verb] : std::vector<std::pair<const char*, const char*>>{
             {"MET image", "0-0 met VT01"}, {"Load the FITS file.", "2-2 fits VI01"}}) {
        const std::string chart = Chart(sentence);
        EXPECT_EQ(chart.find(verb), std::string::npos) << chart;
    }
    const std::string pronoun = Chart("English (US)");
    EXPECT_EQ(pronoun.find("2-2 us PRN"), std::string::npos) << pronoun;
    Check({{"MET image", {"0-0 MET N_ALLCAPWORD"}},
           {"Tell us more", {"1-1 us PRN"}},
           {"They will be REMOVED.", {"3-3 removed VT01"}},
           {"They will be automatically REMOVED.", {"4-4 removed VT01"}},
           {"NOT INSTALLED", {"1-1 installed VT01"}}});
}

// An unknown lower-case word without a vowel is guessed a noun only; one with
// a vowel may still be anything.
TEST_F(LexicalChartGolden, VowellessWordsAreGuessedNounsOnly) {
    const std::string vowelless = Chart("Save it as svg.");
    EXPECT_NE(vowelless.find("3-3 svg N_GENERIC"), std::string::npos) << vowelless;
    EXPECT_EQ(vowelless.find("3-3 svg VT01_GENERIC"), std::string::npos) << vowelless;
    EXPECT_EQ(vowelless.find("3-3 svg ADJ_GENERIC"), std::string::npos) << vowelless;
    const std::string voweled = Chart("Save it as blorf.");
    EXPECT_NE(voweled.find("3-3 blorf VT01_GENERIC"), std::string::npos) << voweled;
}

// Words WordNet lacks get readings derived from the data: EDICT's glosses
// (toolbar) with their plurals, -able adjectives of verbs (uninstallable) and
// link-grammar's -ly adverbs of adjectives (recursively);
// a prefixed word of a WordNet word is left to the affix rules (relink).
TEST_F(LexicalChartGolden, WordsWordNetLacksHaveDerivedReadings) {
    Check({
        {"Drag the toolbars and relink the uninstallable plugins.",
         {"2-2 toolbars N", "4-4 relink VT01", "6-6 uninstallable ADJ", "7-7 plugins N"}},
        {"The rimmed cup is employable.", {"1-1 rimmed ADJ", "4-4 employable ADJ"}},
        {"Delete the folders recursively.", {"3-3 recursively ADV"}},
    });
}

// WordNet words that no gloss of an accepted part of speech names take the
// entries that gloss them exactly under other tags: a prenominal word (undue,
// a form put before its noun as it stands) and an adverbial noun (thereafter).
TEST_F(LexicalChartGolden, WordsOfOtherEntryTagsHaveReadings) {
    Check({
        {"He paid undue attention to it and thereafter left.",
         {"2-2 undue ADJ \"分にすぎた\"", "7-7 thereafter ADV \"以降\""}},
        {"The irreplaceable olden days.", {"1-1 irreplaceable ADJ", "2-2 olden ADJ \"古き\""}},
    });
}

TEST_F(LexicalChartGolden, EveryWordOfCommonSentencesHasAReading) {
    for (const char* sentence :
         {"The school has a big library.", "Children ate big fish.", "Water is good."}) {
        for (const LexicalChartResult& result : driver_->BuildCharts(Utf8ToUtf16(sentence))) {
            const ReadingCoverage coverage = MeasureReadingCoverage(*result.session);
            EXPECT_GE(coverage.words, 3u) << sentence;
            EXPECT_LE(coverage.withoutReading, 1u) << sentence << "\n"
                                                   << PrintLexicalChart(*result.session);
        }
    }
}

}  // namespace
