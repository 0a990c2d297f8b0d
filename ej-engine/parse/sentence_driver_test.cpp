#include "ej-engine/parse/sentence_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ej-engine/lexical/hit_limit_exception.h"
#include "ej-engine/lexical/lexical_test_support.h"
#include "ej-engine/parse/forest_trees.h"
#include "ej-engine/parse/parse_test_grammar.h"
#include "ej-engine/parse/sentence_parser.h"

namespace ej {
namespace {

using testing::LimitsGrammar;
using testing::SetTestSentence;
using testing::TestGrammar;
using testing::TestWord;
using Trees = std::vector<std::string>;

const TestWord kThe{"the", {{"ART", "C"}}};
const TestWord kDog{"dog", {{"N", "S"}}};
const TestWord kCat{"cat", {{"N", "S"}}};
const TestWord kBarks{"barks", {{"VI01", "S"}}};
const TestWord kWith{"with", {{"PREP", "with"}}};
const TestWord kOf{"of", {{"PREP", "of"}}};
// A unary chain deeper than the closure stack of the limits grammar.
const TestWord kDeep{"deep", {{"3000", ""}}};

struct Analysis {
    int result = -1;
    Trees best;
    std::uint8_t flags = 0;
};

// Through a state of its own, or through `kept`, which earlier sentences used.
Analysis Analyze(const std::vector<TestWord>& words, bool fallback,
                 const GrammarTables& grammar = TestGrammar(), bool fragmentMode = false,
                 SessionParseState* kept = nullptr) {
    EJAnalysisSession session{EJTranslationSettings()};
    session.settings.fragmentFallback = fallback;
    SetTestSentence(session, words);
    session.flags = kSingleBestMode | (fragmentMode ? kFragmentModeRequested : 0);
    SessionParseState own;
    SessionParseState& state = kept ? *kept : own;
    Analysis analysis;
    analysis.result = SentenceDriver(session, grammar, state).AnalyzeEnglishSentence();
    analysis.flags = session.flags;
    for (const ParseNode* head : state.forest.heads) {
        analysis.best.push_back(ForestTrees(grammar, state.chart).Best(*head));
    }
    return analysis;
}

TEST(SentenceDriver, ResultCodesTellParsesFromFragmentsAndNothing) {
    struct Case {
        const char* name;
        std::vector<TestWord> words;
        bool fallback;
        bool fragmentMode;
        int result;
        Trees best;
    };
    const std::vector<Case> cases = {
        {"parsed",
         {kThe, kDog, kBarks},
         true,
         false,
         kAnalysisParsed,
         {"(S[S] (NP[S] (ART[C] the) (N[S] dog)) (VP[S] (VI01[S] barks)))"}},
        {"one word", {kBarks}, false, false, kAnalysisParsed, {"(S (VP[S] (VI01[S] barks)))"}},
        {"no sentence, no fallback", {kThe, kDog, kThe, kCat}, false, false, kAnalysisNoParse, {}},
        {"no sentence, fragments",
         {kThe, kDog, kThe, kCat},
         true,
         false,
         kAnalysisFragments,
         {"(JOIN (GLOM (NP[S] (ART[C] the) (N[S] dog))) "
          "(JOIN_INNER (GLOM (ART[C] the)) (JOIN_INNER (GLOM (N[S] cat)))))"}},
        // Fragment mode covers the words from the left, longest first, unparsed.
        {"fragment mode",
         {kThe, kDog, kBarks},
         true,
         true,
         kAnalysisFragments,
         {"(JOIN (GLOM (ART the)) (JOIN_INNER (GLOM (N dog)) (JOIN_INNER (GLOM (VI01 barks)))))"}},
    };
    for (const Case& c : cases) {
        const Analysis analysis = Analyze(c.words, c.fallback, TestGrammar(), c.fragmentMode);
        EXPECT_EQ(analysis.result, c.result) << c.name;
        EXPECT_EQ(analysis.best, c.best) << c.name;
    }
}

// Sentence after sentence goes through one state: what a longer or a failed sentence left in
// its chart, arena and forest changes nothing in the next.
TEST(SentenceDriver, AStateUsedAgainParsesAsANewOneDoes) {
    const std::vector<std::vector<TestWord>> sentences = {
        {kThe, kDog, kWith, kThe, kCat, kBarks}, {kDog, kBarks},       {kDog, kCat},
        {kCat, kBarks, kOf, kThe, kDog},         {kThe, kCat, kBarks},
    };
    SessionParseState kept;
    for (const std::vector<TestWord>& words : sentences) {
        const Analysis fresh = Analyze(words, true);
        const Analysis again = Analyze(words, true, TestGrammar(), false, &kept);
        EXPECT_EQ(again.result, fresh.result) << words.size() << " words";
        EXPECT_EQ(again.best, fresh.best) << words.size() << " words";
        EXPECT_FALSE(fresh.best.empty()) << words.size() << " words";
    }
}

TEST(SentenceDriver, ALimitHitFallsBackToFragmentsOrPassesOn) {
    const std::vector<TestWord> words = {kDog, kDeep, kCat};
    const Analysis analysis = Analyze(words, true, LimitsGrammar());
    EXPECT_EQ(analysis.result, kAnalysisFragments);
    EXPECT_TRUE(analysis.flags & kFragmentCoverDone);
    ASSERT_EQ(analysis.best.size(), 1u);
    EXPECT_EQ(analysis.best[0].rfind("(JOIN (GLOM ", 0), 0u) << analysis.best[0];

    EXPECT_THROW(Analyze(words, false, LimitsGrammar()), HitLimitException);
}

// Past the parser's length the work of a parse (every split of every span) would grow with the
// cube of the length: such a sentence is a limit hit before any chart is made, fallback or not.
TEST(SentenceDriver, ASentenceLongerThanTheParserTakesIsALimitHit) {
    const TestWord open{"(", {{"PREP", "of"}}};
    const std::vector<TestWord> words(SentenceParser::kMaxTokens + 1, open);
    EXPECT_THROW(Analyze(words, true), HitLimitException);
    EXPECT_NE(Analyze(std::vector<TestWord>(3, open), true).result, -1);
}

TEST(SentenceDriver, ALongSentenceIsParsedSegmentBySegment) {
    // "the dog barks with the cat ; ..." repeated past the segmenting length:
    // no sentence covers it, so fragments do, and each segment was parsed on
    // its own into a sentence first.
    std::vector<TestWord> words;
    std::vector<std::string> texts;
    while (words.size() < 64) {
        for (const TestWord& w : {kThe, kDog, kBarks, kWith, kThe, kCat}) words.push_back(w);
        words.push_back({";", {{"PREP", "of"}}});
    }
    for (const TestWord& w : words) texts.push_back(w.text);
    EJAnalysisSession session{EJTranslationSettings()};
    SetTestSentence(session, words);
    session.tokenRecords = Words(texts);
    session.flags = kSingleBestMode;
    SessionParseState state;
    EXPECT_EQ(SentenceDriver(session, TestGrammar(), state).AnalyzeEnglishSentence(),
              kAnalysisFragments);
    EXPECT_TRUE(session.chart.Cell(5, 5).flags & kCellParsedAlone);
    EXPECT_TRUE(session.chart.Cell(5, 12).flags & kCellParsedAlone);
    ASSERT_EQ(state.forest.heads.size(), 1u);
    const std::string best = ForestTrees(TestGrammar(), state.chart).Best(*state.forest.heads[0]);
    EXPECT_EQ(best.rfind("(JOIN (GLOM (S[S] (NP[S] (ART[C] the) (N[S] dog)) (VP[S]", 0), 0u)
        << best;
}

TEST(SentenceDriver, SessionsOnSeveralThreadsParseAtOnce) {
    const std::vector<TestWord> words = {kThe, kDog, kBarks, kWith, kThe, kCat, kOf, kThe, kDog};
    const Analysis expected = Analyze(words, true);
    ASSERT_EQ(expected.result, kAnalysisParsed);
    constexpr int kThreads = 8;
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                const Analysis analysis = Analyze(words, true);
                if (analysis.result != expected.result || analysis.best != expected.best) {
                    ++mismatches[static_cast<std::size_t>(t)];
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
}

}  // namespace
}  // namespace ej
