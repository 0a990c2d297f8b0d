/*
 * Checks the span arithmetic of the lexical chart, the pruning numbers, the merging of user
 * part-of-speech settings and the outcome of the whole lexical step. The tests drive a real
 * session and builder, with an empty temporary dictionary where a lookup is needed, so the results
 * rest on token counts and settings rather than on vocabulary. Setting offsets are character
 * positions in the sentence, while chart cells are addressed by token as (extra, last).
 */
#include "ej-engine/lexical/lexical_chart.h"

#include <gtest/gtest.h>

#include "ej-engine/lexical/ej_analysis_session.h"
#include "ej-engine/lexical/lexical_chart_builder.h"
#include "ej-engine/lexical/lexical_test_support.h"

namespace ej {
namespace {

TEST(LexicalChart, SpanRelations) {
    EXPECT_FALSE(ContainsSpan({1, 3}, {1, 3}));
    // {2, 3} is tokens 1 to 3 and {0, 2} is token 2 alone; equal spans, as above, do not contain
    // each other.
    EXPECT_TRUE(ContainsSpan({2, 3}, {0, 2}));
    EXPECT_TRUE(CrossesSpan({2, 3}, {2, 4}));   // tokens 1..3 and 2..4
    EXPECT_FALSE(CrossesSpan({1, 2}, {1, 3}));  // 1..2 and 2..3 share one boundary token
    EXPECT_THROW(LexicalChart(LexicalChart::kMaxTokens + 1), LexicalChartTooLarge);
}

TEST(LexicalChart, PruneParametersFollowSpeedAndLength) {
    struct Case {
        std::size_t tokens;
        std::int16_t speed;
        std::uint16_t limit;
        float margin, threshold;
    };
    const Case cases[] = {
        {1, 100, 1, 0.0f, 1.5f},
        {4, 0, 0, 0.0f, 3.0e38f},
        {60, 44, 6, 1.8f, 0.3f + 1},
        {10, 50, 12, 3.0f, 3.0f},
    };
    for (const Case& c : cases) {
        EJTranslationSettings settings;
        settings.speed = c.speed;
        EJAnalysisSession session(settings);
        session.SetSentence(Words({"a"}), {}, {}, false);
        // The count is overwritten after SetSentence, so the 60-token case needs no 60-word
        // sentence; SetPruneParameters has to take the length from tokenCount.
        session.tokenCount = c.tokens;
        LexicalChartBuilder(session).SetPruneParameters();
        EXPECT_EQ(session.pruneItemLimit, c.limit) << c.tokens << "/" << c.speed;
        EXPECT_FLOAT_EQ(session.pruneMargin, c.margin) << c.tokens << "/" << c.speed;
        EXPECT_FLOAT_EQ(session.pruneThreshold, c.threshold) << c.tokens << "/" << c.speed;
    }
}

TEST(UserPOSSettings, FitMergeAndConflicts) {
    EJAnalysisSession session(EJTranslationSettings{});
    session.SetSentence(Words({"big", "dog", "ran"}), {}, {}, false);  // 0..3 4..7 8..11
    UserPOSSetting out;
    // Offsets 1 to 5 touch big and dog, so the setting is widened to whole words, 0 to 7.
    EXPECT_EQ(session.AddUserPOSSetting({65, 1, 5}, out), kSettingApplied);
    EXPECT_EQ(out, (UserPOSSetting{65, 0, 7}));
    // The same range again replaces the low byte; 0x8000 toggles the mark.
    EXPECT_EQ(session.AddUserPOSSetting({66, 0, 7}, out), kSettingApplied);
    EXPECT_EQ(session.AddUserPOSSetting({0x8000, 0, 7}, out), kSettingApplied);
    EXPECT_EQ(out.code, 0x8000 | 66);
    EXPECT_EQ(session.GetUserPOSSettings().size(), 1u);
    // Crossing refuses; a word-class setting nested in another refuses.
    EXPECT_EQ(session.AddUserPOSSetting({1, 4, 11}, out), kSettingCrossingConflict);
    EXPECT_EQ(session.AddUserPOSSetting({1, 4, 7}, out), kSettingApplied);
    // 0 to 11 encloses both settings held so far; the refusal hands back the one it conflicts with
    // in out.
    EXPECT_EQ(session.AddUserPOSSetting({2, 0, 11}, out), kSettingNestingConflict);
    EXPECT_EQ(out, (UserPOSSetting{0x8000 | 66, 0, 7}));
    // Clamped into the sentence; removal of what is not there changes nothing.
    EXPECT_EQ(session.AddUserPOSSetting({0x82, 8, 500}, out), kSettingApplied);
    EXPECT_EQ(session.GetUserPOSSettings().size(), 2u);
    // This range matches the setting of code 1, so 0x82 removes it and leaves just the one over 0
    // to 7.
    EXPECT_EQ(session.AddUserPOSSetting({0x82, 4, 7}, out), kSettingApplied);
    EXPECT_EQ(session.GetUserPOSSettings().size(), 1u);
}

TEST(LexicalStep, UnknownWordsDecideTheResult) {
    // No dictionary knows anything: every word is guessed and counted.
    Dictionary_EX empty;
    empty.CreateTemporary();
    struct Case {
        std::vector<std::string> words;
        int result;
        int reported = 5;  // words without a reading, symbols too
    };
    // Five unknown words out of nine tokens give 57, but five out of ten give 56, so the share of
    // the sentence matters and not just the count.
    for (const Case& c :
         {Case{{"qwx", "zzq", "vvk", "ppq", "kkz", "1999", "2000", "7", "8"}, 57},
          Case{{"qwx", "zzq", "vvk", "ppq", "kkz", "1", "2", "3", "4", "5"}, 56},
          Case{{"1999", "42"}, 0, 0},
          // Symbols are reported but not counted: five unknown words in eleven tokens.
          Case{{"*", "*", "*", "qwx", "zzq", "vvk", "ppq", "kkz", "*", "*", "*"}, 56, 11}}) {
        EJAnalysisSession session(EJTranslationSettings{});
        session.SetSentence(Words(c.words), {}, {}, false);
        int unknown = 0;
        EXPECT_EQ(
            session.RunLexicalStep([&](std::string_view, std::uint32_t) { ++unknown; }, 0, empty),
            c.result);
        EXPECT_EQ(unknown, c.reported);
    }
}

TEST(LexicalStep, SetPOSSpanIsProtected) {
    Dictionary_EX empty;
    empty.CreateTemporary();
    EJAnalysisSession session(EJTranslationSettings{});
    session.SetSentence(Words({"big", "dog", "ran"}), {}, {}, false);
    UserPOSSetting out;
    // Offsets 4 to 7 are the word dog, token 1, whose single-token cell is (0, 1).
    session.AddUserPOSSetting({2, 4, 7}, out);
    session.RunLexicalStep(nullptr, 0, empty);
    const LexicalChartCell& cell = session.chart.Cell(0, 1);
    EXPECT_TRUE(cell.flags & kCellParsedAlone);
    EXPECT_EQ(cell.setPOSCode, 2);
    EXPECT_EQ(cell.setPOSItems.size(), 2u);  // VI01 before VT01
    EXPECT_TRUE(session.chart.Cell(0, 0).HasItems());
}

}  // namespace
}  // namespace ej
