// The passes of the lexical chart over small dictionaries made in the test:
// user-dictionary readings reconciled with system ones, pruning by priority
// class, settings marked inside the text, and the copies of readings.
#include <gtest/gtest.h>

#include "ej-engine/dictionary/case_slot.h"
#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/dictionary/fine_pos_copy.h"
#include "ej-engine/lexical/domain_state.h"
#include "ej-engine/lexical/ej_analysis_session.h"
#include "ej-engine/lexical/lexical_chart_builder.h"
#include "ej-engine/lexical/lexical_test_support.h"
#include "ej-engine/lexical/reading_properties.h"
#include "ej-engine/lexical/translation_copy.h"

namespace ej {
namespace {

// Builds tiny temporary dictionaries, runs the session's lexical step over a short sentence and
// checks which readings the chart cells still hold. A cell is addressed by the number of tokens
// beyond its first one and by its last token, so (1, 2) is the span of tokens 1 and 2. Expected
// results are mostly the cell's translation texts joined in order, which makes a removed, added or
// reordered reading visible at once. A few tests call the chart builder directly on a session that
// a run has prepared, and the last fixture copies readings between two dictionaries without a
// chart.
constexpr std::uint16_t kNoun = 22;
constexpr std::uint16_t kVerb = 30;

// Tests name just the fields they care about; the rest stays a noun of class 0, translated "t",
// with no semantic codes and no domains.
struct ReadingSpec {
    std::uint16_t category = kNoun;
    int priorityClass = 0;
    const char* translation = "t";
    std::vector<std::int16_t> slotCodes = {};  // codes of the first semantic slot
    std::vector<FinePOSPair> domains = {};
};

// The number ties a reading to its dictionary later on: the weights in Settings() are keyed by it
// and DictionaryNumberOf reports it, so dictionaries used together need different numbers.
Dictionary_EX NewDictionary(std::uint16_t number) {
    Dictionary_EX dictionary;
    dictionary.CreateTemporary();
    dictionary.rep()->SetNumber(number);
    return dictionary;
}

// Adding the same headword twice gives two readings under one entry, because an existing entry is
// fetched again. The returned handle lets a test copy the reading or put it on a chart by hand.
FinePOS_EX AddReading(const Dictionary_EX& dictionary, const char* headword,
                      const ReadingSpec& spec) {
    const Entry_EX entry = GetOrAddEntry(dictionary, headword);
    const FinePOS_EX reading = entry.AddFinePOS();
    reading.rep().SetPOSCode(reading.key(), spec.category);
    reading.rep().SetFinePOSSmallCode(reading.key(), spec.priorityClass);
    if (!spec.domains.empty()) reading.rep().SetPairs(reading.key(), spec.domains);
    const Paraphrase_EX translation = reading.AddParaphrase();
    translation.rep().SetParaphraseText(translation.key(), spec.translation);
    CaseSlots slots{};
    // The codes must fit the array of the first slot; the longest list used here has ten. The
    // slots start zeroed, so unused places hold 0.
    for (std::size_t c = 0; c < spec.slotCodes.size(); ++c) slots[0].codes[c] = spec.slotCodes[c];
    translation.rep().SetCaseSlots(translation.key(), slots);
    return reading;
}

// A sentence over a system dictionary (number 1) and a user dictionary.
class ChartPasses : public ::testing::Test {
  protected:
    ChartPasses() : session_(Settings()) {}
    // Static, because the constructor calls it while the members are still being initialised.
    static EJTranslationSettings Settings() {
        EJTranslationSettings settings;
        // A lower weight is the more important dictionary, and the difference of two weights is
        // truncated to a whole number. Dictionary 1 against 2 gives 5, a clear win; 1 against 3
        // gives 0.5, which becomes 0, a tie.
        settings.dictionaryWeights = {{1, 0.0f}, {2, 5.0f}, {3, 0.5f}};
        return settings;
    }
    // Can be called again in one test: the sentence is set anew each time, while dictionaries,
    // settings_ and changes made to session_.settings carry over to the next run.
    void Run(const std::vector<std::string>& words) {
        Dictionary_EX set;
        set.InitComposite({system_, other_, near_, user_});
        // The sentence comes before the settings, whose offsets refer to its words.
        session_.SetSentence(Words(words), {}, {}, false);
        for (const UserPOSSetting& setting : settings_) {
            UserPOSSetting out;
            session_.AddUserPOSSetting(setting, out);
        }
        session_.RunLexicalStep(nullptr, 0, set);
    }
    const LexicalChartCell& Cell(std::size_t extra, std::size_t last) const {
        return session_.chart.Cell(extra, last);
    }
    // The translation texts of a cell's readings, joined by "|".
    std::string Translations(std::size_t extra, std::size_t last) const {
        // An empty cell gives "", and so does a lone reading without a translation. The separator
        // is added once some text has been collected.
        std::string joined;
        for (const ChartItem& item : Cell(extra, last).items) {
            auto it = session_.lexicalItems[item.left].GetParaphrases();
            joined +=
                (joined.empty() ? "" : "|") + (it.AtEnd() ? "" : TranslationText(it.Current()));
        }
        return joined;
    }
    // An index past the cell's readings throws from at() and fails the test instead of reading
    // beyond the list. The reference points into the session, so use it before the next Run.
    const FinePOS_EX& Reading(std::size_t extra, std::size_t last, std::size_t i) const {
        return session_.lexicalItems[Cell(extra, last).items.at(i).left];
    }

    Dictionary_EX system_ = NewDictionary(1);
    Dictionary_EX other_ = NewDictionary(2);  // weighs 5: less important than 1
    Dictionary_EX near_ = NewDictionary(3);   // weighs 0.5: ties with 1
    Dictionary_EX user_ = NewDictionary(10001);
    std::vector<UserPOSSetting> settings_;
    // Declared last, so it is destroyed before the dictionaries its readings come from.
    EJAnalysisSession session_;
};

// The user reading has no codes of its own. Its translation equals that of the system reading, so
// it arrives on the chart carrying 7 and 8, still under the user dictionary's number.
TEST_F(ChartPasses, UserReadingTakesTheSlotsOfTheSameSystemTranslation) {
    AddReading(system_, "dog", {.translation = "inu", .slotCodes = {7, 8}});
    AddReading(user_, "dog", {.translation = "inu"});
    Run({"dog"});
    ASSERT_EQ(Translations(0, 0), "inu|inu");
    const FinePOS_EX& copy = Reading(0, 0, 1);
    EXPECT_EQ(DictionaryNumberOf(copy), 10001);
    EXPECT_FALSE(copy.GetEntry().GetDictionary() == user_);  // a temporary copy
    CaseSlots slots{};
    const Paraphrase_EX translation = copy.GetParaphrases().Current();
    translation.rep().GetCaseSlots(slots, translation.key());
    EXPECT_EQ(slots[0].codes[0], 7);
    EXPECT_EQ(slots[0].codes[1], 8);
}

TEST_F(ChartPasses, UserReadingCollectsTheCodesOfSystemNounsInGroupsOfTen) {
    std::vector<std::int16_t> codes;
    // Gives 29 down to 20, so the ascending order expected below cannot come from the order of
    // input.
    for (std::int16_t c = 1; c <= 10; ++c) codes.push_back(static_cast<std::int16_t>(30 - c));
    AddReading(system_, "dog", {.translation = "inu", .slotCodes = codes});
    AddReading(system_, "dog", {.translation = "ken", .slotCodes = {1, 2}});
    // A verb under the same headword: its code 99 must not reach the user noun.
    AddReading(system_, "dog", {.category = kVerb, .translation = "x", .slotCodes = {99}});
    AddReading(user_, "dog", {.translation = "wanko"});
    Run({"dog"});
    // Twelve codes: the first group replaces the user reading, the second is added.
    ASSERT_EQ(Translations(0, 0), "x|ken|inu|wanko|wanko");
    CaseSlots first{}, second{};
    Paraphrase_EX t = Reading(0, 0, 3).GetParaphrases().Current();
    t.rep().GetCaseSlots(first, t.key());
    t = Reading(0, 0, 4).GetParaphrases().Current();
    t.rep().GetCaseSlots(second, t.key());
    // The merged codes in ascending order are 1, 2, 20 to 29. The first ten end at 27, and 28 and
    // 29 are left for the second group.
    EXPECT_EQ(first[0].flags & CaseSlot::kFlagMask, 3);
    EXPECT_EQ(first[0].codes[0], 1);
    EXPECT_EQ(first[0].codes[9], 27);
    EXPECT_EQ(second[0].codes[0], 28);
    EXPECT_EQ(second[0].codes[1], 29);
    EXPECT_EQ(second[0].codes[2], 0);
}

// A user reading is dropped when a system reading carries every domain of the user dictionary.
// With domains 5 and 9, "dog" has both and loses "wanko"; "cat" has just 5, so "nyanko" stays.
TEST_F(ChartPasses, UserReadingShadowedByASystemReadingOfItsDomains) {
    CategorySet domains;
    AddDomain(domains, 5);
    AddDomain(domains, 9);
    user_.rep()->SetCategorySet(domains);
    AddReading(system_, "dog", {.translation = "inu", .domains = {{5, 1}, {9, 1}}});
    AddReading(user_, "dog", {.translation = "wanko"});
    AddReading(system_, "cat", {.translation = "neko", .domains = {{5, 1}}});
    AddReading(user_, "cat", {.translation = "nyanko"});
    // A bad domain number in the system reading shadows nothing and stops nothing.
    AddReading(system_, "cow", {.translation = "ushi", .domains = {{5, 1}, {9, 1}, {200, 1}}});
    AddReading(user_, "cow", {.translation = "moo"});
    Run({"dog", "cat", "cow"});
    EXPECT_EQ(Translations(0, 0), "inu");
    EXPECT_EQ(Translations(0, 1), "neko|nyanko");
    EXPECT_EQ(Translations(0, 2), "ushi|moo");
}

// An empty domain set would count as contained in any other, so this case is checked apart: the
// user reading stays although the system reading has a domain.
TEST_F(ChartPasses, UserReadingWithoutDomainsIsNeverShadowed) {
    AddReading(system_, "dog", {.translation = "inu", .domains = {{5, 1}}});
    AddReading(user_, "dog", {.translation = "wanko"});
    Run({"dog"});
    EXPECT_EQ(Translations(0, 0), "inu|wanko");
}

// The two headwords differ in their first letter's case and are separate entries. Inside a
// sentence written in small letters the capital is telling, so "W" stands alone; elsewhere both
// readings stay.
TEST_F(ChartPasses, ANameInsideASentenceInSmallLettersIsNotTheCommonWord) {
    AddReading(system_, "Frames", {kNoun, 0, "W"});
    AddReading(system_, "frames", {kNoun, 0, "w"});
    struct Case {
        std::vector<std::string> words;
        std::size_t at;
        const char* translations;
    };
    for (const Case& c :
         {Case{{"Use", "Frames", "like", "dialogs"}, 1, "W"},
          // A title's capitals and the one opening the sentence say nothing.
          Case{{"Image", "Frames"}, 1, "W|w"}, Case{{"Frames", "like", "dialogs"}, 0, "W|w"}}) {
        Run(c.words);
        EXPECT_EQ(Translations(0, c.at), c.translations) << c.words[c.at];
    }
}

// Both spans hold class 5 and overlap on b and c. "b c d" weighs 0 against 5 for "a b c", so it is
// applied first and the other is dropped. "a" lies outside the winner and keeps its reading.
TEST_F(ChartPasses, BetterClassFiveSpanEmptiesTheSpanItCrosses) {
    AddReading(other_, "a b c", {.priorityClass = 5, .translation = "abc"});
    AddReading(system_, "b c d", {.priorityClass = 5, .translation = "bcd"});
    AddReading(system_, "a", {.translation = "A"});
    AddReading(system_, "b", {.translation = "B"});
    AddReading(system_, "b c", {.translation = "BC"});
    Run({"a", "b", "c", "d"});
    EXPECT_EQ(Translations(2, 3), "bcd");
    EXPECT_EQ(Translations(2, 2), "");  // crossed by the better span
    EXPECT_EQ(Translations(0, 1), "");  // inside it
    EXPECT_EQ(Translations(1, 2), "");
    EXPECT_EQ(Translations(0, 0), "A");
    EXPECT_TRUE(Cell(2, 3).flags & kCellCoveredByPreferred);
}

// Starting at token 0, "a" weighs 0.5 and "a b" weighs 0. The difference truncates to 0, so the
// weights do not decide and the later end wins.
TEST_F(ChartPasses, ClassFiveTieGoesToTheLongerSpan) {
    AddReading(near_, "a", {.priorityClass = 5, .translation = "A"});
    AddReading(system_, "a b", {.priorityClass = 5, .translation = "ab"});
    AddReading(system_, "b", {.translation = "B"});
    Run({"a", "b"});
    EXPECT_EQ(Translations(1, 1), "ab");
    EXPECT_EQ(Translations(0, 0), "");
    EXPECT_EQ(Translations(0, 1), "");
}

TEST_F(ChartPasses, EachClassFiveSpanIsAppliedOnce) {
    // Applying a span used to choose every earlier one again: twice the work
    // for each further span.
    AddReading(system_, "a b", {.priorityClass = 5, .translation = "ab"});
    AddReading(system_, "b", {.translation = "B"});
    std::vector<std::string> words;
    for (int i = 0; i < 30; ++i) words.insert(words.end(), {"a", "b"});
    Run(words);
    // The sentence is "a b" thirty times, so each odd token ends one preferred span and its own
    // one-token cell must have been emptied.
    for (std::size_t last = 1; last < words.size(); last += 2) {
        EXPECT_EQ(Translations(1, last), "ab") << last;
        EXPECT_EQ(Translations(0, last), "") << last;
    }
}

// The per-token tables of the pruning are sized by the sentence: a preferred
// span far past the 256th token is applied like the first one.
TEST_F(ChartPasses, ClassFiveSpansPastTheTwoHundredFiftySixthToken) {
    AddReading(system_, "a b", {.priorityClass = 5, .translation = "ab"});
    AddReading(system_, "b", {.translation = "B"});
    std::vector<std::string> words(600, "c");
    // Two spans far apart, at tokens 0 to 1 and 500 to 501, with unknown words filling the rest.
    words[0] = words[500] = "a";
    words[1] = words[501] = "b";
    Run(words);
    for (std::size_t last : {1u, 501u}) {
        EXPECT_EQ(Translations(1, last), "ab") << last;
        EXPECT_EQ(Translations(0, last), "") << last;
    }
}

// A span whose joined text is longer than any lookup can match finds nothing,
// and the join stops there instead of growing with the span.
TEST_F(ChartPasses, SpansLongerThanALookupFindNothing) {
    const std::string word(200, 'w');
    AddReading(system_, word.c_str(), {.translation = "W"});
    // This entry does exist, so the empty cell expected for two words comes from the length limit
    // and not from a missing headword.
    AddReading(system_, (word + " " + word).c_str(), {.translation = "WW"});
    Run(std::vector<std::string>(50, word));
    EXPECT_EQ(Translations(0, 49), "W");
    EXPECT_EQ(Translations(1, 1), "");  // 401 bytes
    // The span of all fifty words would join to 10049 bytes.
    EXPECT_EQ(Translations(49, 49), "");
}

// The cell of a preferred span keeps the preferred reading alone, and with the transfer's
// word-class check also the readings of its class.
TEST_F(ChartPasses, APreferredSpanKeepsTheReadingsOfItsWordClass) {
    AddReading(system_, "a b", {.priorityClass = 5, .translation = "ab"});
    AddReading(system_, "a b", {.translation = "noun"});
    AddReading(system_, "a b", {.category = kVerb, .translation = "verb"});
    Run({"a", "b"});
    EXPECT_EQ(Translations(1, 1), "ab");
    // The check stays empty in the first run, where the class-5 reading alone survives. The second
    // run uses the same dictionaries, so any change in the cell is due to this function.
    session_.settings.sameWordClass = [](const FinePOS_EX& preferred, const FinePOS_EX& reading) {
        return preferred.rep().GetPOSCode(preferred.key()) ==
               reading.rep().GetPOSCode(reading.key());
    };
    Run({"a", "b"});
    const std::string kept = Translations(1, 1);
    EXPECT_NE(kept.find("ab"), std::string::npos);
    EXPECT_NE(kept.find("noun"), std::string::npos);
    EXPECT_EQ(kept.find("verb"), std::string::npos);
}

// Class is compared before weight. By weight alone the class-2 reading would win, 0 against 5, yet
// "bc5" is kept and the reading without a class goes too.
TEST_F(ChartPasses, ClassTwoNeverDisplacesClassFive) {
    // The class-2 reading comes from the more important dictionary.
    AddReading(system_, "b c", {.priorityClass = 2, .translation = "bc2"});
    AddReading(other_, "b c", {.priorityClass = 5, .translation = "bc5"});
    AddReading(other_, "b c", {.translation = "plain"});
    Run({"a", "b", "c"});
    EXPECT_EQ(Translations(1, 2), "bc5");
    EXPECT_EQ(Translations(0, 1), "");
}

TEST_F(ChartPasses, ClassFiveCountsForNothingWhenItIsNotHonoured) {
    AddReading(system_, "a b", {.priorityClass = 5, .translation = "ab"});
    AddReading(system_, "a", {.translation = "A"});
    // With this at 0 the reading of class 5 is an ordinary one: it stays on its span, is not held
    // as the cell's preferred item and leaves the shorter span inside it filled.
    session_.honorPriority2 = 0;
    Run({"a", "b"});
    EXPECT_EQ(Translations(1, 1), "ab");
    EXPECT_EQ(Translations(0, 0), "A");
    EXPECT_FALSE(Cell(1, 1).preferredItem);
}

// Forcing "a b" empties the cells inside the span and removes the class-0 reading from the span
// itself. "c" lies outside and is untouched.
TEST_F(ChartPasses, ClassFourSpanIsForcedInSingleBestMode) {
    AddReading(system_, "a b", {.priorityClass = 4, .translation = "ab4"});
    AddReading(system_, "a b", {.translation = "ab"});
    AddReading(system_, "a", {.translation = "A"});
    AddReading(system_, "c", {.translation = "C"});
    Run({"a", "b", "c"});
    EXPECT_EQ(Translations(1, 1), "ab4");
    EXPECT_TRUE(Cell(1, 1).flags & kCellClassFourOnly);
    EXPECT_EQ(Translations(0, 0), "");
    EXPECT_EQ(Translations(0, 2), "C");
}

// The spans share b without one holding the other. Each finds the other flagged as having class 4,
// so neither is forced and "B" survives.
TEST_F(ChartPasses, CrossingClassFourSpansBlockEachOther) {
    AddReading(system_, "a b", {.priorityClass = 4, .translation = "ab4"});
    AddReading(system_, "b c", {.priorityClass = 4, .translation = "bc4"});
    AddReading(system_, "b", {.translation = "B"});
    Run({"a", "b", "c"});
    EXPECT_EQ(Translations(0, 1), "B");
    EXPECT_FALSE(Cell(1, 1).flags & kCellClassFourOnly);
    EXPECT_FALSE(Cell(1, 2).flags & kCellClassFourOnly);
}

TEST_F(ChartPasses, UserSetSpanDecidesWhetherClassFourIsForced) {
    AddReading(system_, "b c", {.priorityClass = 4, .translation = "bc4"});
    AddReading(system_, "b", {.translation = "B"});
    // Words a (0..1) b (2..3) c (4..5) d (6..7).
    settings_ = {{65, 0, 3}};  // crosses b c
    Run({"a", "b", "c", "d"});
    EXPECT_FALSE(Cell(1, 2).flags & kCellClassFourOnly);
    EXPECT_EQ(Translations(0, 1), "B");

    // 2 to 7 is "b c d". It starts at the same token as "b c" and contains it, which is nesting
    // and not crossing, so the class-4 span is forced.
    settings_ = {{65, 2, 7}};  // holds b c
    Run({"a", "b", "c", "d"});
    EXPECT_TRUE(Cell(1, 2).flags & kCellClassFourOnly);
    EXPECT_EQ(Translations(0, 1), "");
}

TEST_F(ChartPasses, MarkersInTheTextSetTheSpanBetweenThem) {
    // Categories 55 and 56 make a reading an opening and a closing marker. Every cell is checked,
    // so a setting placed on a wrong span fails as surely as a missing one.
    AddReading(system_, "<", {.category = 55});
    AddReading(system_, ">", {.category = 56});
    struct Case {
        std::vector<std::string> words;
        std::size_t first, last;  // the set span; first > last: none
    };
    const Case cases[] = {
        {{"<", "big", "dog", ">", "ran"}, 1, 2},
        {{"<", ">", "dog"}, 1, 0},          // nothing between the markers
        {{"dog", ">", "<", "cat"}, 1, 0},   // an end before any start
        {{"<", "a", "<", "b", ">"}, 3, 3},  // a later start moves the region
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.front() + " ...");
        Run(c.words);
        for (std::size_t last = 0; last < session_.tokenCount; ++last) {
            for (std::size_t extra = 0; extra <= last; ++extra) {
                // The first comparison must come first: for 1, 0 the subtraction would wrap
                // around, as both are unsigned.
                const bool set = c.first <= c.last && last == c.last && extra == c.last - c.first;
                EXPECT_EQ((Cell(extra, last).flags & kCellParsedAlone) != 0, set)
                    << extra << "," << last;
                EXPECT_EQ(Cell(extra, last).setPOSCode, set ? 0x8001 : 0);
                EXPECT_EQ(Cell(extra, last).setPOSItems.size(), set ? 1u : 0u);
            }
        }
    }
}

// The client's code replaces the one the markers left, while the readings of both settings stay on
// the span.
TEST_F(ChartPasses, ClientSettingOverMarkedSpanComesAfterTheMarkers) {
    AddReading(system_, "<", {.category = 55});
    AddReading(system_, ">", {.category = 56});
    settings_ = {{66, 2, 9}};  // big (2..5) dog (6..9)
    Run({"<", "big", "dog", ">"});
    EXPECT_EQ(Cell(1, 2).setPOSCode, 66);
    EXPECT_EQ(Cell(1, 2).setPOSItems.size(), 2u);  // the marker's N_SETPOS, then VP_SETPOS
}

TEST_F(ChartPasses, SettingCodesPutTheirReadingsOnTheSpan) {
    struct Case {
        std::uint16_t code;
        std::size_t readings;
    };
    // Code 7 brings no reading, yet the span is still marked and the code stored.
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{69, 1}, Case{0x8081, 3}, Case{7, 0}}) {
        SCOPED_TRACE(c.code);
        session_.SetSentence(Words({"a", "b"}), {}, {}, false);
        Run({"a", "b"});
        // Takes the first and last token, 0 and 1, whereas the same span is Cell(1, 1).
        LexicalChartBuilder(session_).ApplySetPOS(session_.tempDictA, 0, 1, c.code);
        EXPECT_TRUE(Cell(1, 1).flags & kCellParsedAlone);
        EXPECT_EQ(Cell(1, 1).setPOSCode, c.code);
        ASSERT_EQ(Cell(1, 1).setPOSItems.size(), c.readings);
        for (std::size_t i = 1; i < c.readings; ++i)
            EXPECT_FALSE(SameFinePOS(Cell(1, 1).setPOSItems[i - 1], Cell(1, 1).setPOSItems[i]));
    }
}

TEST_F(ChartPasses, SettingOffTheWordBoundariesIsSkipped) {
    AddReading(system_, "a", {.translation = "A"});
    Run({"a", "b"});
    // Offsets that no word starts or ends at cannot be placed.
    LexicalChartBuilder builder(session_);
    // The first setting starts at a word but ends at 2, where none ends; the second ends properly
    // at 3 but starts at 9, past the text.
    session_.userPOSSettings = {{1, 0, 2}, {1, 9, 3}};
    builder.ApplyUserPOSSettings(session_.tempDictA);
    for (const LexicalChartCell& cell : session_.chart.Cells())
        EXPECT_FALSE(cell.flags & kCellParsedAlone);
    EXPECT_EQ(Translations(0, 0), "A");
}

TEST_F(ChartPasses, TokensAreCoveredByEveryFilledSpanOverThem) {
    Run({"a", "b", "c", "d", "e", "f"});
    // A fresh chart, so that whatever the run put on it does not count as coverage.
    session_.chart = LexicalChart(6);
    const FinePOS_EX reading = AddReading(system_, "x", {});
    LexicalChartBuilder builder(session_);
    // The arguments are the first token and the number of further tokens, unlike Cell, which takes
    // the further tokens and the last one.
    builder.AddLexicalItem(reading, 1, 1, false);  // b c
    builder.AddLexicalItem(reading, 4, 0, false);  // e
    EXPECT_EQ(builder.TokensCoveredByItems(),
              (std::vector<bool>{false, true, true, false, true, false}));
    builder.AddLexicalItem(reading, 0, 5, false);  // the whole sentence
    EXPECT_EQ(builder.TokensCoveredByItems(), std::vector<bool>(6, true));
}

TEST_F(ChartPasses, LongSentenceOfUnknownWords) {
    std::vector<std::string> texts;
    // Just seven different words, so the count below shows that each occurrence is reported and
    // not each distinct word.
    for (int i = 0; i < 1000; ++i) texts.push_back("qz" + std::to_string(i % 7));
    const WordLookupResults words = Words(texts);
    session_.SetSentence(words, {}, {}, false);
    int reported = 0;
    EXPECT_EQ(
        session_.RunLexicalStep([&](std::string_view, std::uint32_t) { ++reported; }, 0, system_),
        kLexicalStepKnown);
    // Each word has a digit: reported, then read as an identifier, not guessed.
    EXPECT_EQ(reported, 1000);
    EXPECT_TRUE(session_.chart.Cell(0, 999).HasItems());
}

class ReadingCopies : public ::testing::Test {
  protected:
    Dictionary_EX source_ = NewDictionary(1);
    Dictionary_EX target_ = NewDictionary(30003);
};

// Copies one translation twice onto the same target reading, before and after the source learns a
// weight. The text, note, domains and slot codes are checked on the first copy, the weight on
// both.
TEST_F(ReadingCopies, TranslationKeepsItsPropertiesAndItsLearningWeight) {
    const FinePOS_EX source = AddReading(source_, "dog", {.translation = "inu", .slotCodes = {5}});
    const Paraphrase_EX translation = source.GetParaphrases().Current();
    translation.rep().SetParaphraseNote(translation.key(), "note");
    CategorySet domains;
    AddDomain(domains, 12);
    translation.rep().SetParaphraseCategorySet(translation.key(), domains);
    const FinePOS_EX targetFinePOS = CopyFinePOSInto(source, GetOrAddEntry(target_, "dog"));

    // No learning weight yet: none is copied.
    const Paraphrase_EX unlearned = CopyTranslation(translation, targetFinePOS);
    float weight = 0;
    EXPECT_FALSE(target_.GetLearningInterface(false)->GetWeight(targetFinePOS, unlearned, weight));
    EXPECT_EQ(TranslationText(unlearned), "inu");
    EXPECT_EQ(unlearned.rep().GetParaphraseNote(unlearned.key()), "note");
    EXPECT_EQ(unlearned.rep().GetParaphraseCategorySet(unlearned.key()), domains);
    CaseSlots slots{};
    unlearned.rep().GetCaseSlots(slots, unlearned.key());
    EXPECT_EQ(slots[0].codes[0], 5);

    // Learned in the source dictionary alone, so the weight found in the target can come just from
    // the second copy.
    source_.GetLearningInterface(false)->Learn(source, translation, 0.25f);
    const Paraphrase_EX learned = CopyTranslation(translation, targetFinePOS);
    ASSERT_TRUE(target_.GetLearningInterface(false)->GetWeight(targetFinePOS, learned, weight));
    EXPECT_FLOAT_EQ(weight, 0.25f);
}

}  // namespace
}  // namespace ej
