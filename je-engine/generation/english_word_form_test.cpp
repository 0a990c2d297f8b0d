/*
 * Pins down English word forms with tables of inputs and expected strings, from plurals and
 * possessives to articles and joined compounds, and also tests the helpers that split class fields
 * and read candidate lines. In the fixture-based tables, Check hands each row to Form, Form turns
 * the property text into a cell of the shared area, and a fresh EnglishWordForms over that area
 * and the irregular table gives the answer. The area is reset before each test, so a cell number
 * must not be carried from one test to another. The comparison with a reference list at the end
 * asks only for a rate of agreement, not for exact strings throughout.
 */
#include "je-engine/generation/english_word_form.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "je-engine/rules/euc_text.h"

namespace {

// A word the dictionary does not know, written in English in the source.
const std::string kGuessedText = "(ktpos " + EucText("英未") + ")";
// The pointer borrows from the string defined just above, so that string must stay a
// namespace-scope constant and be defined first in this file.
const char* const kGuessed = kGuessedText.c_str();
const std::string kGuessedLatinText = kGuessedText + "(swfrm alp)";
// The second property switches off the bracketed ending: the same guessed laptop gives laptop here
// and laptop(s) with the shorter text.
const char* const kGuessedLatin = kGuessedLatinText.c_str();

// One table row, in the order of Form's arguments. An empty properties text stands for a word
// without a cell, and classText may hold class letters or digits, then forms introduced by \x01.
struct Case {
    const char* properties;
    const char* number;
    const char* classText;
    const char* base;
    const char* pos;
    const char* form;
};

class Forms : public ::testing::Test {
  protected:
    void SetUp() override { prop_area_reset(*area_); }

    // Returns -1 for empty text, the value for a word without properties; otherwise the update
    // starts from -1 and writes the new cell's number back through the pointer.
    std::int16_t Cell(const std::string& properties) {
        std::int16_t cell = -1;
        if (!properties.empty()) {
            // The empty name makes the whole text the list to store. A non-zero result is reported
            // together with the text, but the test goes on.
            EXPECT_EQ(prop_update(*area_, &cell, "", properties.c_str(), kPropReplace), 0)
                << properties;
        }
        return cell;
    }

    std::string Form(const std::string& properties, const std::string& number,
                     const std::string& classText, const std::string& base, const std::string& pos,
                     const WordPlace& place = {}, const std::string& join = "space") {
        // Built anew for each call so that a test can vary the joining setting alone, while the
        // area and the irregular table stay the same.
        const EnglishWordForms forms(*area_, table_, {join, {}});
        return forms.english_word_form(Cell(properties), number, classText, base, pos, place);
    }

    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it; the message
    // repeats the row's inputs because all rows share one source line.
    void Check(std::initializer_list<Case> cases) {
        for (const Case& c : cases)
            EXPECT_EQ(Form(c.properties, c.number, c.classText, c.base, c.pos), c.form)
                << c.properties << " [" << c.classText << "] " << c.base << " " << c.pos;
    }

    std::unique_ptr<PropArea> area_ = std::make_unique<PropArea>();
    // The path is joined to ZT_SOURCE_DIR by literal concatenation, so the build must define that
    // macro as a quoted string. GoogleTest constructs a new fixture for each test, so the table is
    // loaded each time.
    IrregularForms table_ =
        IrregularForms::Load(ZT_SOURCE_DIR "/data/je/generation/irregular-forms.txt");
};

// Rows with an empty class text rest on the word itself, and a letter there settles the ending:
// roof with S is roofs, although leaf alone becomes leaves. A digit selects among irregular forms,
// as index gives indices with 1 and indexes with 2. The property (number s) outranks the argument
// p, so book stays book.
TEST_F(Forms, NounPlurals) {
    // A form given after \x01 is taken as it stands. That literal is cut in two because a hex
    // escape swallows following hex digits, and the d and a of data would join it.
    Check({
        {"", "p", "", "box", "nc", "boxes"},
        {"", "p", "", "radio", "nc", "radios"},
        {"", "p", "", "potato", "nc", "potatoes"},
        {"", "p", "", "photo", "nc", "photos"},
        {"", "p", "", "screen memo", "nc", "screen memos"},
        {"", "p", "", "tomato", "nc", "tomatoes"},
        {"", "p", "", "series", "nc", "series"},
        {"", "p", "", "data series", "nc", "data series"},
        {"", "p", "", "day", "nc", "days"},
        {"", "p", "", "city", "nc", "cities"},
        {"", "p", "", "knife", "nc", "knives"},
        {"", "p", "", "leaf", "nc", "leaves"},
        {"", "p", "", "church", "nc", "churches"},
        {"", "p", "", "book", "nc", "books"},
        {"", "s", "", "book", "nc", "book"},
        {"(number s)", "p", "", "book", "nc", "book"},
        {"", "p", "S", "roof", "nc", "roofs"},
        {"", "p", "E", "hero", "nc", "heroes"},
        {"", "p", "X", "sheep", "nc", "sheep"},
        {"", "p", "I", "lady", "nc", "ladies"},
        {"", "p", "F", "wife", "nc", "wives"},
        {"", "p",
         "\x01"
         "data",
         "datum", "nc", "data"},
        {"", "p", "1", "child", "nc", "children"},
        {"", "p", "1", "analysis", "nc", "analyses"},
        {"", "p", "2", "index", "nc", "indexes"},
        {"", "p", "1", "index", "nc", "indices"},
        {"", "p", "1", "policewoman", "nc", "policewomen"},
        {"", "p", "1", "plateau", "nc", "plateaux"},
        {"", "p", "1", "cactus", "nc", "cacti"},
        {"", "p", "", "Smith", "nam", "Smith"},
        {kGuessed, "p", "", "tomato", "nud", "tomato(es)"},
        {kGuessed, "p", "", "laptop", "nud", "laptop(s)"},
        {kGuessed, "p", "", "city", "nud", "cit(ies)"},
        {kGuessedLatin, "p", "", "laptop", "nud", "laptop"},
    });
}

TEST_F(Forms, HeadWordOfCompounds) {
    // The class text decides which word of a compound takes the ending: post office is post
    // offices with 9 or with nothing, but posts office with 1. The last row shows that a supplied
    // form is not used when no property asks for an inflected verb.
    Check({
        {"", "p", "C1", "school bus", "nc", "school buses"},
        {"", "p", "1", "brother in law", "nc", "brothers in law"},
        {"", "p", ",1", "brother-in-law", "nc", "brothers-in-law"},
        {"", "p", "9", "post office", "nc", "post offices"},
        {"", "p", "1", "post office", "nc", "posts office"},
        {"", "p", "", "post office", "nc", "post offices"},
        // A noun English does not count keeps its form last in a compound
        // too, with or without the table's marker.
        {"", "p", "", "image information", "nc", "image information"},
        {"", "p", "", "audio software", "nc", "audio software"},
        {"", "p", "", "information", "nc", "information"},
        {"", "p", "", "music", "nc", "music"},
        {"", "p", "", "information panel", "nc", "information panels"},
        {"", "s", "1\x01x", "give up", "v", "give up"},
    });
    WordPlace place;
    place.neighbourPos = "ua";  // hyphens do not separate beside this neighbour
    // The hyphenated whole now counts as one word, so the ending goes to its very end, although
    // the class text still holds 1.
    EXPECT_EQ(Form("", "p", "1", "brother-in-law", "nc", place), "brother-in-laws");
}

TEST_F(Forms, Possessives) {
    // Number is applied before the possessive: girl becomes girls and then girls', while child
    // becomes children and then children's. A singular in s takes 's unless the letter P or A asks
    // for the bare apostrophe. In the last two rows (det null) strips the leading article, and
    // (twconst non_det) prevents that.
    Check({
        {"(case pos)", "p", "", "girl", "nc", "girls'"},
        {"(case pos)", "p", "1", "child", "nc", "children's"},
        {"(case pos)", "p", "", "girl", "nud", "girls's"},
        {"(case pos)", "s", "", "girl", "nc", "girl's"},
        {"(case pos)", "s", "P", "James", "nc", "James'"},
        {"(case pos)", "s", "", "James", "nc", "James's"},
        {"(case pos)", "s", "A", "Moses", "nc", "Moses'"},
        {"(det null)", "s", "", "the sun", "nc", "sun"},
        {"(det null)(twconst non_det)", "s", "", "the sun", "nc", "the sun"},
    });
}

TEST_F(Forms, Pronouns) {
    // Case and number work together: it with (case obj) and p gives them, not it. Words such as
    // someone fall back on noun endings, and a word without pronoun forms, like xyz, comes back
    // unchanged instead of failing.
    Check({
        {"(case pos)", "s", "", "I", "np", "my"},
        {"(case obj)", "s", "", "she", "np", "her"},
        {"(case posn)", "s", "", "they", "np", "theirs"},
        {"(case sub)", "s", "", "we", "np", "we"},
        {"(case obj)", "p", "", "it", "np", "them"},
        {"(case posn)", "p", "", "it", "np", "theirs"},
        {"", "p", "", "this", "np", "these"},
        {"", "p", "", "someone", "np", "someones"},
        {"(case pos)", "s", "", "somebody", "np", "somebody's"},
        {"(case obj)", "s", "", "xyz", "np", "xyz"},
        {"(case obj)", "s", "", "who", "wn", "whom"},
        {"(case pos)", "s", "", "who", "wn", "whose"},
    });
}

TEST_F(Forms, Placeholders) {
    // The reference picks the person and the surrounding text picks the case: 3sf gives her after
    // make but she before said. A leading <one's> is dropped when there is no reference, so the
    // phrase shrinks to own, while the row with 2s fills it with your.
    Check({
        {"(ref 3sf)", "s", "", "make <one>", "v", "make her"},
        {"(ref 3sf)", "s", "", "what <one> said", "nc", "what she said"},
        {"(ref 1p)", "s", "", "do <one's> best", "v", "do our best"},
        {"", "s", "", "enjoy <oneself>", "v", "enjoy himself"},
        // Without a reference the possessive is masculine too.
        {"", "s", "", "lose <one's> way", "v", "lose his way"},
        {"", "s", "", "<one's> own", "adj", "own"},
        {"(gnt null)(ref 2s)", "s", "", "<one's> own", "adj", "your own"},
        {"", "s", "", "tell <*person> about <something>", "v", "tell him about it"},
    });
}

// Past and participle are asked for separately, by (tns pst) and (style ed), because they differ
// for verbs such as go: went and gone. A present tense alone adds no ending; run becomes runs only
// when (psn tri) is there too.
TEST_F(Forms, Verbs) {
    // Class letters settle spelling: O and P double the consonant, B inserts k as in panicked, and
    // Y turns lie into lying. A final e goes in making but stays in seeing. In a verb with a
    // particle the first word is inflected, so give up becomes gave up.
    Check({
        {"(tns pst)", "s", "", "go", "v", "went"},
        {"(style ed)", "s", "", "go", "v", "gone"},
        {"(tns pst)", "s", "2", "bear", "v", "bore"},
        {"(style ed)", "s", "2", "bear", "v", "borne"},
        {"(tns pst)", "s", "", "walk", "v", "walked"},
        {"(tns pst)", "s", "", "bake", "v", "baked"},
        {"(tns pst)", "s", "", "carry", "v", "carried"},
        {"(tns pst)", "s", "", "play", "v", "played"},
        {"(tns pst)", "s", "O", "stop", "v", "stopped"},
        {"(tns pst)", "s", "B", "panic", "v", "panicked"},
        {"(tns pst)", "s",
         "\x01"
         "wove",
         "weave", "v", "wove"},
        {"(style ing)", "s", "", "make", "v", "making"},
        {"(style ing)", "s", "", "see", "v", "seeing"},
        {"(style ing)", "s", "P", "run", "v", "running"},
        {"(style ing)", "s", "Y", "lie", "v", "lying"},
        {"(style ing)", "s", "", "tie", "v", "tying"},
        {"(style ing)", "s", "1", "lie", "v", "lying"},
        {"(3s y)", "s", "", "watch", "v", "watches"},
        {"(3s y)", "s", "", "try", "v", "tries"},
        {"(3s y)", "s", "A", "have", "v", "has"},
        {"(tns prs)(psn tri)", "s", "", "run", "v", "runs"},
        {"(tns prs)", "s", "", "run", "v", "run"},
        {"(style to)", "s", "", "run", "v", "to run"},
        {"(tns pst)", "s", "1", "give up", "v", "gave up"},
    });
}

// The verbs whose last consonant doubles before -ed and -ing: those of one
// syllable and those stressed on the last (overlap, equip), not the others;
// nor a stem asked for without its e (squar of square).
TEST(DoublesLastConsonant, StressOnTheLastSyllable) {
    const struct {
        const char* verb;
        bool doubles;
    } cases[] = {{"stop", true},     {"overlap", true}, {"output", true},  {"equip", true},
                 {"format", true},   {"program", true}, {"unzip", true},   {"occur", true},
                 {"quit", true},     {"open", false},   {"edit", false},   {"offer", false},
                 {"develop", false}, {"visit", false},  {"happen", false}, {"squeak", false},
                 {"squar", false},   {"reset", true},   {"offset", true}};
    // Only the spelling is passed in, without class letters, so the function must judge stress
    // from the word alone. Quit and squeak are a useful pair: both have two vowel letters before
    // the last consonant, yet only quit doubles.
    for (const auto& c : cases) EXPECT_EQ(doubles_last_consonant(c.verb), c.doubles) << c.verb;
}

TEST_F(Forms, BeAndAuxiliaries) {
    // The place of not depends on the form: it follows in am not, but comes first in not to be.
    // Can with not is written as one word, and contraction needs (cntrct y) as well as (neg not).
    // An unknown auxiliary is returned without its negation, so xyz stays xyz.
    Check({
        {"(3s y)", "s", "", "be", "v", "is"},
        {"(3s n)(tns pst)", "s", "", "be", "v", "were"},
        {"(3s f)(neg not)", "s", "", "be", "v", "am not"},
        {"(3s f)(tns pst)(neg not)(cntrct y)", "s", "", "be", "v", "wasn't"},
        {"(3s y)(neg not)(cntrct y)", "s", "", "be", "v", "isn't"},
        {"(style ed)", "s", "", "be", "v", "been"},
        {"(style to)(neg not)", "s", "", "be", "v", "not to be"},
        {"(tns null)(neg not)", "s", "", "be", "v", "be not"},
        {"", "s", "", "be", "v", "be"},
        {"(3s y)", "s", "", "do", "aux", "does"},
        {"(neg not)(3s y)", "s", "", "do", "aux", "does not"},
        {"(neg not)(cntrct y)", "s", "", "do", "aux", "don't"},
        {"(tns pst)", "s", "", "can", "aux", "could"},
        {"(tns pst)(neg not)(cntrct y)", "s", "", "will", "aux", "wouldn't"},
        {"(neg not)", "s", "", "can", "aux", "cannot"},
        {"(neg not)", "s", "", "xyz", "aux", "xyz"},
    });
}

TEST_F(Forms, ComparisonAndDeterminers) {
    // E, I, O and R choose a spelling for the ending, and M asks for more. X is uneven on purpose
    // of the table: perfect becomes more nearly perfect with er but is unchanged with est. Without
    // a letter beautiful takes more, and the class advp is not compared at all. Determiners have
    // forms of their own, and that follows the number to those.
    Check({
        {"(frm er)", "s", "E", "tall", "adj", "taller"},
        {"(frm est)", "s", "I", "happy", "adj", "happiest"},
        {"(frm er)", "s", "O", "big", "adj", "bigger"},
        {"(frm est)", "s", "R", "wide", "adj", "widest"},
        {"(frm er)", "s", "M", "useful", "adj", "more useful"},
        {"(frm er)", "s", "X", "perfect", "adj", "more nearly perfect"},
        {"(frm est)", "s", "X", "perfect", "adj", "perfect"},
        {"(frm er)", "s", "", "beautiful", "adj", "more beautiful"},
        {"(frm er)", "s", "1", "good", "adj", "better"},
        {"(frm est)", "s", "2", "far", "adv", "furthest"},
        {"(frm least)", "s", "", "likely", "adj", "least likely"},
        {"(frm er)", "s", "", "soon", "advp", "soon"},
        {"(frm er)", "s",
         "\x01"
         "worse",
         "bad", "adj", "worse"},
        {"(frm er)", "s", "", "much", "det", "more"},
        {"(frm est)", "s", "", "few", "det", "fewest"},
        {"(frm er)", "s", "", "little", "det", "less"},
        {"", "p", "", "that", "det", "those"},
    });
}

TEST_F(Forms, ArticleBeforeItsNoun) {
    const struct {
        const char* next;
        const char* nextClass;
        const char* form;
    } cases[] = {
        {"apple", "", "an"}, {"Orange", "", "an"}, {"umbrella", "", "a"}, {"book", "", "a"},
        {"a", "", "a"},      {"hour", "V", "an"},  {"apple", "C", "a"},
    };
    // The class letter of the next word outranks its spelling: V makes hour take an, and C makes
    // apple take a. Without a letter the text decides, and a capital as in Orange makes no
    // difference.
    for (const auto& c : cases) {
        WordPlace place;
        place.nextText = c.next;
        place.nextClass = c.nextClass;
        EXPECT_EQ(Form("", "s", "", "a", "det", place), c.form) << c.next;
    }
    WordPlace place;
    place.nextText = "hour";
    place.nextClass = "V";
    // Class V alone gives an before hour, as in the table; a next word whose cell asks for the
    // comparative turns the article back to a.
    place.nextCell = Cell("(frm er)");
    EXPECT_EQ(Form("", "s", "", "a", "det", place), "a");
}

// Only the setting space keeps the blank; an empty setting hyphenates like hyphen does. Three
// cases keep their blank even under hyphen: a compound ending in a numeral, one whose properties
// hold (mbc hyp), and a name of class nam.
TEST_F(Forms, CompoundsJoinedUnlessSpaceIsSet) {
    EXPECT_EQ(Form("", "s", "", "long term", "adj", {}, "hyphen"), "long-term");
    EXPECT_EQ(Form("", "s", "", "long term", "adj", {}, ""), "long-term");
    EXPECT_EQ(Form("", "s", "", "long term", "adj", {}, "space"), "long term");
    EXPECT_EQ(Form("", "s", "", "type 2", "nc", {}, "hyphen"), "type 2");
    EXPECT_EQ(Form("(mbc hyp)", "s", "", "long term", "adj", {}, "hyphen"), "long term");
    EXPECT_EQ(Form("", "s", "", "New York", "nam", {}, "hyphen"), "New York");
}

TEST_F(Forms, NumeralsGoToTheNumberForms) {
    // The number classes are reached through the same entry point as other words, so the ordinal
    // 21st and the irregular feet are both checked here without calling another function.
    Check({
        {"(style ord)", "s", "", "21", "dig", "21st"},
        {"", "s", "S", "page", "digc", "page"},
        {"", "p", "S", "page", "digc", "pages"},
        {"", "p", "1", "foot", "digw", "feet"},
    });
}

TEST_F(Forms, OverlongTextIsCut) {
    const std::string base(700, 'x');
    // The result must be exactly the limit long, which shows that the text is cut rather than
    // refused and that the plural ending does not push it past the limit.
    EXPECT_EQ(Form("", "p", "", base, "nc").size(), kEnglishFormLimit);
}

// Fields start at \x01 and the search ends at \x02. In the first row river wins although money
// stands earlier; in the third, late lies beyond \x02, so money is used. The code is 1 when
// something was appended and 0 when neither field exists, which leaves the candidate as it was.
TEST(CandidateField, AppendsThePlusFieldElseTheStarField) {
    const struct {
        const char* line;
        char open, close;
        const char* result;
        int code;
    } cases[] = {
        {"bank\tnc\x01*money\x01+river\x02"
         "body",
         '\0', '\0', "bank river", 1},
        {"bank\tnc\x01*money\x01+river\x02", '(', ')', "bank (river)", 1},
        {"bank\tnc\x01*money\x02+late", '\0', '\0', "bank money", 1},
        {"bank\tnc\x01"
         "cou\x02",
         '\0', '\0', "bank", 0},
    };
    for (const auto& c : cases) {
        std::string candidate = "bank";
        EXPECT_EQ(candidate_field_append(candidate, c.line, c.open, c.close), c.code) << c.line;
        EXPECT_EQ(candidate, c.result) << c.line;
    }
    // A nearly full candidate refuses the addition outright: the code is 0 and no part of note is
    // appended.
    std::string full(599, 'x');
    EXPECT_EQ(candidate_field_append(full, "w\tnc\x01+note"), 0);
    EXPECT_EQ(full.size(), 599u);
}

TEST(ClassAndForms, SplitsLettersAndForms) {
    // An empty form keeps its place, so c lands at index 2 and not 1. The text after \x02 belongs
    // to no form.
    ClassAndForms parts = split_class_and_forms(
        "EP\x01"
        "a\x01\x01"
        "c\x02rest");
    EXPECT_EQ(parts.letters, "EP");
    EXPECT_EQ(parts.forms[0], "a");
    EXPECT_EQ(parts.forms[1], "");
    EXPECT_EQ(parts.forms[2], "c");
    EXPECT_EQ(parts.forms[3], "");
    // A field starting with # is not a form, and the form behind it does not move up into its
    // place either.
    parts = split_class_and_forms("S\x01one\x01#field\x01two");
    EXPECT_EQ(parts.forms[0], "one");
    EXPECT_EQ(parts.forms[1], "");
    parts = split_class_and_forms("S\nmore");
    EXPECT_EQ(parts.letters, "S");
    // No letters come before the first \x01 here, and the 150 characters are cut to the field
    // limit.
    parts = split_class_and_forms("\x01" + std::string(150, 'y'));
    EXPECT_EQ(parts.forms[0].size(), IrregularForms::kFieldLimit);
    std::string many = "X";
    // Each form is its own index, so index 9 must hold 9; the two surplus forms must not disturb
    // it.
    for (int i = 0; i < 12; ++i) many += "\x01" + std::to_string(i);
    EXPECT_EQ(split_class_and_forms(many).forms[9], "9");
}

// The result is the number of forms, and out is replaced on each call. Verbs list third person,
// past, participle and ing form; nouns list the plural; adjectives list er and est. Perfect with X
// gives 0, as do the determiner and the pronoun.
TEST_F(Forms, Paradigms) {
    const EnglishWordForms forms(*area_, table_, {"space", {}});
    std::vector<std::string> out;
    EXPECT_EQ(forms.english_paradigm("go", "v", "", out), 4);
    EXPECT_EQ(out, (std::vector<std::string>{"goes", "went", "gone", "going"}));
    EXPECT_EQ(forms.english_paradigm("be", "v", "", out), 4);
    EXPECT_EQ(out, (std::vector<std::string>{"is", "was", "been", "being"}));
    EXPECT_EQ(forms.english_paradigm("watch", "v", "", out), 4);
    EXPECT_EQ(out, (std::vector<std::string>{"watches", "watched", "watched", "watching"}));
    EXPECT_EQ(forms.english_paradigm("child", "nc", "1", out), 1);
    EXPECT_EQ(out, std::vector<std::string>{"children"});
    EXPECT_EQ(forms.english_paradigm("happy", "adj", "I", out), 2);
    EXPECT_EQ(out, (std::vector<std::string>{"happier", "happiest"}));
    EXPECT_EQ(forms.english_paradigm("perfect", "adj", "X", out), 0);
    EXPECT_EQ(forms.english_paradigm("the", "det", "", out), 0);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(forms.english_paradigm("he", "np", "", out), 0);
    // The paradigm's cells are given back: many calls do not fill the area.
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(forms.english_paradigm("go", "v", "", out), 4);
}

}  // namespace

namespace {

// Regular plurals and articles of WordNet nouns against the inflect module's
// (data/je/generation/inflect-reference.txt); the rates are printed.
TEST_F(Forms, AgreesWithInflectOnWordNetNouns) {
    std::ifstream file(ZT_SOURCE_DIR "/data/je/generation/inflect-reference.txt");
    ASSERT_TRUE(file);
    std::string line;
    int words = 0, plurals = 0, articles = 0;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string noun, plural, article;
        // Fields are noun, plural and article, parted by tabs. A missing field leaves its string
        // empty and counts as a disagreement.
        std::getline(fields, noun, '\t');
        std::getline(fields, plural, '\t');
        std::getline(fields, article, '\t');
        ++words;
        // The comparison yields 0 or 1, so adding it counts the matches.
        plurals += Form("", "p", "", noun, "nc") == plural;
        WordPlace place;
        // No class letters are given, so the article is judged from the noun's text alone.
        place.nextText = noun;
        articles += Form("", "s", "", "a", "det", place) == article;
    }
    // Guards the divisions below against zero and keeps a very short list from passing as a good
    // rate.
    ASSERT_GT(words, 1000);
    const double pluralRate = 100.0 * plurals / words, articleRate = 100.0 * articles / words;
    std::printf("plurals %d/%d (%.1f%%), articles %d/%d (%.1f%%)\n", plurals, words, pluralRate,
                articles, words, articleRate);
    // The bound is strict: 901 matches in 1001 words pass, 900 do not.
    EXPECT_GT(pluralRate, 90.0);
    EXPECT_GT(articleRate, 90.0);
}

}  // namespace
