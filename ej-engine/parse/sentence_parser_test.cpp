#include "ej-engine/parse/sentence_parser.h"

#include <gtest/gtest.h>

#include <thread>

#include "ej-engine/lexical/hit_limit_exception.h"
#include "ej-engine/parse/chart_trees.h"
#include "ej-engine/parse/parse_test_grammar.h"

namespace ej {
namespace {

using testing::CategoryNamed;
using testing::SetTestSentence;
using testing::TestGrammar;
using testing::TestWord;

const TestWord kThe{"the", {{"ART", "C"}}};
const TestWord kA{"a", {{"ART", "S"}}};
const TestWord kDog{"dog", {{"N", "S"}}};
const TestWord kDogs{"dogs", {{"N", "P"}}};
const TestWord kSheep{"sheep", {{"N", "C"}}};
const TestWord kCat{"cat", {{"N", "S"}}};
const TestWord kBarks{"barks", {{"VI01", "S"}}};
const TestWord kBark{"bark", {{"VI01", "P"}, {"N", "S"}}};
const TestWord kSees{"sees", {{"VT01", "S"}}};
const TestWord kWith{"with", {{"PREP", "with"}}};
const TestWord kOf{"of", {{"PREP", "of"}}};

// The sentence trees of the whole span.
std::vector<std::string> Parse(const std::vector<TestWord>& words, std::uint16_t pruneLimit = 0) {
    EJAnalysisSession session{EJTranslationSettings()};
    SetTestSentence(session, words);
    session.pruneItemLimit = pruneLimit;
    ParseChart chart(words.size());
    SentenceParser(session, TestGrammar(), chart).ParseAllSpans();
    return ChartTrees(session, TestGrammar(), chart)
        .Of(words.size() - 1, words.size() - 1, CategoryNamed("S"));
}

using Trees = std::vector<std::string>;

TEST(SentenceParser, UnaryClosureReachesNodesBeforeAndAfterItsDaughter) {
    // VI01 -> VP comes after VI01 in key order, VP -> S before it: both are built.
    EXPECT_EQ(Parse({kBarks}), Trees{"(S (VP[S] (VI01[S] barks)))"});
    EXPECT_EQ(Parse({kDogs}), Trees{});
}

TEST(SentenceParser, ConstraintsAndTemplatesDecideTheNounPhrase) {
    EXPECT_EQ(Parse({kA, kDog, kBarks}),
              Trees{"(S[S] (NP[S] (ART[S] a) (N[S] dog)) (VP[S] (VI01[S] barks)))"});
    // "a" is singular only: no noun phrase with a plural noun.
    EXPECT_EQ(Parse({kA, kDogs, kBarks}), Trees{});
    // "the" takes either number; the template states the phrase's.
    EXPECT_EQ(Parse({kThe, kDogs, kBark}),
              Trees{"(S[P] (NP[P] (ART[C] the) (N[P] dogs)) (VP[P] (VI01[P] bark)))"});
}

TEST(SentenceParser, AgreementIntersectsOrFails) {
    // Common number agrees with either; the sentence takes the intersection.
    EXPECT_EQ(Parse({kSheep, kBarks}),
              Trees{"(S[S] (NP[C] (N[C] sheep)) (VP[S] (VI01[S] barks)))"});
    EXPECT_EQ(Parse({kDog, kBark}), Trees{});
}

TEST(SentenceParser, FreeFeatureConstraintChoosesTheAttachment) {
    EXPECT_EQ(Parse({kThe, kDog, kBarks, kWith, kThe, kCat}),
              Trees{"(S[S] (NP[S] (ART[C] the) (N[S] dog)) (VP[S] (VP[S] (VI01[S] barks)) "
                    "(PP[with] (PREP[with] with) (NP[S] (ART[C] the) (N[S] cat)))))"});
    EXPECT_EQ(Parse({kThe, kDog, kOf, kThe, kCat, kBarks}),
              Trees{"(S[S] (NP[S] (NP[S] (ART[C] the) (N[S] dog)) (PP[of] (PREP[of] of) "
                    "(NP[S] (ART[C] the) (N[S] cat)))) (VP[S] (VI01[S] barks)))"});
}

TEST(SentenceParser, AGroupWhoseFirstNodeHasNoFeaturesStillMeetsARulesCheck) {
    // The noun's first reading has no attribute string, its second is
    // singular: the article's rule checks the group's union, which the second
    // reading alone makes.
    const TestWord fish{"fish", {{"N", ""}, {"N", "S"}}};
    EXPECT_EQ(Parse({kA, fish, kBarks}),
              Trees{"(S[S] (NP[S] (ART[S] a) (N[S] fish)) (VP[S] (VI01[S] barks)))"});
}

TEST(SentenceParser, EqualNodesArePackedIntoOneRun) {
    // "barks with the cat of the dog": the last phrase attaches to the verb
    // phrase or to "the cat", two derivations of one VP node.
    EJAnalysisSession session{EJTranslationSettings()};
    const std::vector<TestWord> words = {kDog, kBarks, kWith, kThe, kCat, kOf, kThe, kDog};
    SetTestSentence(session, words);
    ParseChart chart(words.size());
    SentenceParser(session, TestGrammar(), chart).ParseAllSpans();
    const ParseCell& cell = chart.Cell(6, 7);
    ASSERT_EQ(cell.groups.size(), 3u);  // S (a verb phrase alone), VP, end
    const ItemGroup& vp = cell.groups[1];
    EXPECT_EQ(vp.key, CategoryNamed("VP") * 2);
    ASSERT_EQ(vp.count, 2);
    EXPECT_EQ(cell.items[1].flags & (kItemUnusable | kItemMoreFollow), kItemMoreFollow);
    EXPECT_EQ(cell.items[2].flags & (kItemUnusable | kItemMoreFollow), kItemUnusable);
    EXPECT_NE(cell.items[1].split, cell.items[2].split);
    EXPECT_EQ(cell.groups[2].key, ItemGroup::kEndKey);
    // One sentence node in the top cell stands for both trees.
    EXPECT_EQ(ChartTrees(session, TestGrammar(), chart).Of(7, 7, CategoryNamed("S")).size(), 2u);
}

TEST(SentenceParser, BeamOfOneKeepsTheTreesOfAnUnambiguousSentence) {
    // Scores on and a beam of one binary node per cell: nothing this sentence
    // needs is pruned, and nodes the closure builds are never hidden.
    EXPECT_EQ(Parse({kThe, kDog, kBarks}, 1), Parse({kThe, kDog, kBarks}, 0));
    EXPECT_EQ(Parse({kThe, kDog, kBarks}, 1).size(), 1u);
}

TEST(SentenceParser, SentencesParseOnSeveralThreadsAtOnce) {
    const Trees expected = Parse({kThe, kDog, kBarks, kWith, kThe, kCat});
    std::vector<std::thread> threads;
    std::vector<Trees> results(4);
    for (std::size_t t = 0; t < results.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i)
                results[t] = Parse({kThe, kDog, kBarks, kWith, kThe, kCat});
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const Trees& result : results) EXPECT_EQ(result, expected);
}

// Puts a user part-of-speech setting on a span, with the user-set words of
// the given categories waiting in its cell.
void SetUserSetting(EJAnalysisSession& session, std::size_t extra, std::size_t last,
                    std::uint16_t code, const std::vector<std::string>& setCategories) {
    LexicalChartCell& cell = session.chart.Cell(extra, last);
    cell.flags |= kCellParsedAlone;
    cell.setPOSCode = code;
    const Entry_EX entry = GetOrAddEntry(session.tempDictA, "SETPOS_DEF");
    for (const std::string& category : setCategories) {
        const FinePOS_EX word = entry.AddFinePOS();
        word.rep().SetPOSCode(word.key(), CategoryNamed(category));
        cell.setPOSItems.push_back(word);
    }
}

struct SettingResult {
    std::vector<std::pair<std::string, bool>> groups;  // category, active
    bool bindsOutput = false;
    Trees sentences;
};

SettingResult ParseWithSetting(std::size_t extra, std::size_t last, std::uint16_t code,
                               const std::vector<std::string>& setCategories) {
    EJAnalysisSession session{EJTranslationSettings()};
    const std::vector<TestWord> words = {kThe, kDog, kBarks};
    SetTestSentence(session, words);
    SetUserSetting(session, extra, last, code, setCategories);
    ParseChart chart(words.size());
    SentenceParser(session, TestGrammar(), chart).ParseAllSpans();
    SettingResult result;
    for (const ItemGroup* g = chart.Cell(extra, last).groups.data(); g->key != ItemGroup::kEndKey;
         ++g) {
        result.groups.emplace_back(GrammarSymbolName(g->key / 2), g->active & 1);
    }
    result.bindsOutput = session.chart.Cell(extra, last).flags & kCellBindsOutput;
    result.sentences = ChartTrees(session, TestGrammar(), chart).Of(2, 2, CategoryNamed("S"));
    return result;
}

using Groups = std::vector<std::pair<std::string, bool>>;

TEST(SentenceParser, UserSettingKeepsWhatFitsAndRulesSeeOnlyThat) {
    // A noun phrase over "the dog": the grammar's own phrase fits.
    SettingResult np = ParseWithSetting(1, 1, 65, {"NP"});
    EXPECT_EQ(np.groups, (Groups{{"NP", true}}));
    EXPECT_FALSE(np.bindsOutput);
    EXPECT_EQ(np.sentences.size(), 1u);
    // The client's mark binds the output.
    EXPECT_TRUE(ParseWithSetting(1, 1, 0x8041, {"NP"}).bindsOutput);

    // A verb phrase over "barks": the verb stays as the phrase's daughter but
    // no rule may take it.
    SettingResult vp = ParseWithSetting(0, 2, 66, {"VP"});
    EXPECT_EQ(vp.groups, (Groups{{"S", true}, {"VI01", false}, {"VP", true}}));
    EXPECT_EQ(vp.sentences,
              Trees{"(S[S] (NP[S] (ART[C] the) (N[S] dog)) (VP[S] (VI01[S] barks)))"});
}

TEST(SentenceParser, UserSettingNothingFitsRefillsTheCellFromTheUserSetWords) {
    // A prepositional phrase over "dog": nothing the grammar builds there fits.
    SettingResult pp = ParseWithSetting(0, 1, 67, {"PP"});
    EXPECT_EQ(pp.groups, (Groups{{"PP", true}}));
    EXPECT_TRUE(pp.bindsOutput);
    EXPECT_EQ(pp.sentences, Trees{});
    // Set words of a noun go through the unary closure like any reading.
    SettingResult n = ParseWithSetting(0, 2, 1, {"N"});
    EXPECT_EQ(n.groups, (Groups{{"N", true}, {"NP", true}}));
    EXPECT_TRUE(n.bindsOutput);
}

TEST(ParseChart, ArenasRaiseHitLimitRatherThanPassTheirBounds) {
    BlockArena arena;
    EXPECT_NE(arena.Allocate(BlockArena::kLargestRequest), nullptr);
    EXPECT_THROW(arena.Allocate(BlockArena::kLargestRequest + 1), HitLimitException);

    CellFeatureArena features;
    const FeatureBundle bundle;                   // one header word
    EXPECT_EQ(features.Store(bundle.View()), 2);  // offset 0 means no bundle
    while (features.BytesInUse() <= CellFeatureArena::kLimit) features.Store(bundle.View());
    EXPECT_THROW(features.Store(bundle.View()), HitLimitException);
}

}  // namespace
}  // namespace ej
