#include "ej-engine/lexical/sentence_segmenter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ej-engine/lexical/lexical_test_support.h"

namespace ej {
namespace {

using Spans = std::set<std::pair<std::size_t, std::size_t>>;  // first, last token

// "w0 w1 ..." of the given length with some words replaced, segmented.
Spans Segment(std::size_t length, const std::vector<std::pair<std::size_t, std::string>>& words) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < length; ++i) texts.push_back("w" + std::to_string(i));
    for (const auto& [at, text] : words) texts[at] = text;
    EJAnalysisSession session{EJTranslationSettings()};
    session.tokenRecords = Words(texts);
    session.chart = LexicalChart(length);
    SegmentLongSentence(session);
    Spans spans;
    for (std::size_t last = 0; last < length; ++last) {
        for (std::size_t extra = 0; extra <= last; ++extra) {
            if (session.chart.Cell(extra, last).flags & kCellParsedAlone) {
                spans.emplace(last - extra, last);
            }
        }
    }
    return spans;
}

TEST(SentenceSegmenter, AClauseBoundarySplitsTheSentenceOnceItIsLongEnough) {
    // ", but he": the split falls before "he"; the final period stays outside.
    const std::vector<std::pair<std::size_t, std::string>> clause = {
        {30, ","}, {31, "but"}, {32, "he"}};
    auto withPeriod = [&](std::size_t length) {
        auto words = clause;
        words.emplace_back(length - 1, ".");
        return Segment(length, words);
    };
    EXPECT_EQ(withPeriod(59), Spans{});
    EXPECT_EQ(withPeriod(60), (Spans{{0, 29}, {32, 57}}));
    // A final closing bracket is inside the segmented range.
    auto words = clause;
    words.emplace_back(69, ")");
    EXPECT_EQ(Segment(70, words), (Spans{{0, 29}, {32, 68}}));
}

TEST(SentenceSegmenter, SentencesBeyondTwoHundredFiftyFiveTokensAreSegmentedThroughout) {
    const Spans spans =
        Segment(300, {{100, ","}, {101, "but"}, {102, "he"}, {280, ";"}, {299, "."}});
    EXPECT_EQ(spans, (Spans{{0, 99}, {102, 279}, {281, 297}}));
}

TEST(SentenceSegmenter, BracketsAroundTwoWordsOrMoreAreSegments) {
    struct Case {
        std::vector<std::pair<std::size_t, std::string>> words;
        Spans spans;
    };
    const std::vector<Case> cases = {
        {{{10, "("}, {11, "a"}, {12, "b"}, {13, ")"}}, {{11, 12}}},
        // One word inside makes no segment.
        {{{10, "("}, {11, "a"}, {12, ")"}}, {}},
        {{{10, "zxjOPENQ"}, {11, "a"}, {12, "b"}, {13, "c"}, {14, "zxjCLOSEQ"}}, {{11, 13}}},
        // The sentence's period before a closing quote stays outside the segment.
        {{{10, "zxjOPENQ"}, {11, "a"}, {12, "b"}, {13, "zxjPRDor0"}, {14, "zxjCLOSEQ"}},
         {{11, 12}}},
        {{{10, "zxjDASH"}, {11, "a"}, {12, "b"}, {13, "zxjDASH"}}, {{11, 12}}},
        // A closing bracket of another class neither pairs nor closes.
        {{{10, "["}, {11, "a"}, {12, "b"}, {13, ")"}}, {}},
        {{{10, ")"}, {11, "a"}, {12, "b"}, {13, "("}}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Segment(60, c.words), c.spans) << c.words.front().second;
    }
}

TEST(SentenceSegmenter, ExceptionsAndBracketsRefuseASplitPoint) {
    // A colon splits after a word, not after an hour of a time.
    EXPECT_EQ(Segment(60, {{30, ":"}}), (Spans{{0, 29}, {31, 58}}));
    EXPECT_EQ(Segment(60, {{29, "10"}, {30, ":"}}), Spans{});
    // ", he" is no boundary after "which"; inside brackets nothing splits.
    EXPECT_EQ(Segment(60, {{29, "which"}, {30, ","}, {31, "he"}}), Spans{});
    EXPECT_EQ(Segment(60, {{20, "("}, {30, ";"}, {40, ")"}}), (Spans{{21, 39}}));
}

}  // namespace
}  // namespace ej
