/*
 * Parses short word lists over small test grammars, builds the forest from the chart and checks
 * its shape through bracketed trees, tree counts, node identity and flags. ParsedForest holds the
 * usual sequence: sentence, session flags, chart, token marks, parse, build. Tests that must
 * change a reading or a weight first spell out the sequence themselves, and the limit test stops
 * at the parser. ForestTrees turns nodes into text, so an expected tree can be compared as a
 * string.
 */
#include "ej-engine/parse/forest_builder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "ej-engine/lexical/hit_limit_exception.h"
#include "ej-engine/parse/forest_trees.h"
#include "ej-engine/parse/parse_test_grammar.h"
#include "ej-engine/parse/sentence_parser.h"

namespace ej {
namespace {

using testing::CategoryNamed;
using testing::LimitsGrammar;
using testing::SetTestSentence;
using testing::TestGrammar;
using testing::TestWord;
using Trees = std::vector<std::string>;

// The word's text, then its readings as a category and a feature name, the two parts a tree prints
// in a label: this one comes out as "(ART[C] the)".
const TestWord kThe{"the", {{"ART", "C"}}};
const TestWord kDog{"dog", {{"N", "S"}}};
const TestWord kCat{"cat", {{"N", "S"}}};
const TestWord kBarks{"barks", {{"VI01", "S"}}};
const TestWord kWith{"with", {{"PREP", "with"}}};
const TestWord kOf{"of", {{"PREP", "of"}}};

// A sentence parsed over a grammar and turned into its forest.
struct ParsedForest {
    EJAnalysisSession session{EJTranslationSettings()};
    // Made in the constructor body, because the chart's size is the word count.
    std::unique_ptr<ParseChart> chart;
    ParseForest forest;
    TokenClassFlags marks;

    ParsedForest(const std::vector<TestWord>& words, std::uint8_t flags, bool fallback = false,
                 const GrammarTables& grammar = TestGrammar(),
                 TranslationClassSwitches classes = {true, true, true}) {
        SetTestSentence(session, words);
        // Set before the build, because the builder reads single-best mode from the session's
        // flags.
        session.flags = flags;
        session.settings.fragmentFallback = fallback;
        chart = std::make_unique<ParseChart>(words.size());
        // The builder keeps a reference to the marks, so they need an owner that outlives it; as a
        // member they also serve a second builder made over the same session.
        marks = MarkTokenClassFlags(session);
        SentenceParser(session, grammar, *chart).ParseAllSpans();
        // The builder is a temporary, gone after this statement, while the tests go on following
        // the heads: the nodes must therefore belong to the forest and not to the builder.
        ForestBuilder(session, grammar, *chart, forest, marks, classes).BuildTrees();
    }
    // One tree per head. Labels are looked up in TestGrammar whichever grammar the constructor was
    // given, so this and All() are for forests built over TestGrammar.
    Trees Best() const {
        Trees trees;
        for (const ParseNode* head : forest.heads) {
            trees.push_back(ForestTrees(TestGrammar(), *chart).Best(*head));
        }
        return trees;
    }
    Trees All() const {
        Trees trees;
        for (const ParseNode* head : forest.heads) {
            for (std::string& tree : ForestTrees(TestGrammar(), *chart).All(*head)) {
                trees.push_back(std::move(tree));
            }
        }
        return trees;
    }
};

// "the dog barks with the cat of the dog": the last phrase attaches to the
// verb phrase or to "the cat".
const std::vector<TestWord> kAttachment = {kThe, kDog, kBarks, kWith, kThe, kCat, kOf, kThe, kDog};

TEST(ForestBuilder, EveryTreeOfThePackedChartIsInTheForest) {
    // Flags of 0 leave single-best mode off, so both attachments survive as derivations under one
    // head: one head, two trees.
    const ParsedForest parsed(kAttachment, 0);
    ASSERT_EQ(parsed.forest.heads.size(), 1u);
    EXPECT_FALSE(parsed.forest.fragmentResult);
    EXPECT_EQ(parsed.forest.heads[0]->treeCount, 2.0f);
    EXPECT_EQ(parsed.forest.headScoreSum, 2.0f);
    // The comparison fixes the order as well as the set of trees: "of the dog" inside the noun
    // phrase comes first, its attachment to the verb phrase second.
    EXPECT_EQ(parsed.All(),
              (Trees{"(S[S] (NP[S] (ART[C] the) (N[S] dog)) (VP[S] (VP[S] (VI01[S] barks)) "
                     "(PP[with] (PREP[with] with) (NP[S] (NP[S] (ART[C] the) (N[S] cat)) "
                     "(PP[of] (PREP[of] of) (NP[S] (ART[C] the) (N[S] dog)))))))",
                     "(S[S] (NP[S] (ART[C] the) (N[S] dog)) (VP[S] (VP[S] (VP[S] (VI01[S] barks)) "
                     "(PP[with] (PREP[with] with) (NP[S] (ART[C] the) (N[S] cat)))) "
                     "(PP[of] (PREP[of] of) (NP[S] (ART[C] the) (N[S] dog)))))"}));
}

TEST(ForestBuilder, SingleBestKeepsTheLaterOfEqualDerivationsAndCountsAllTrees) {
    const ParsedForest parsed(kAttachment, kSingleBestMode);
    ASSERT_EQ(parsed.forest.heads.size(), 1u);
    // Dropping a derivation does not lower the count: treeCount still tells of 2 readings while a
    // single tree can be printed. With one derivation left per node, Best() and All() have to
    // agree.
    EXPECT_EQ(parsed.forest.heads[0]->treeCount, 2.0f);
    EXPECT_EQ(parsed.All().size(), 1u);
    EXPECT_EQ(parsed.Best(), parsed.All());
}

// Every node reachable from the node, each once.
void Reach(const ParseNode* node, std::set<const ParseNode*>& seen) {
    // A missing daughter, as in a derivation with a left side alone, ends the walk, and so does a
    // node seen before; a shared phrase is thus expanded once.
    if (!node || !seen.insert(node).second) return;
    for (const ParseDerivation* d = node->derivations; d; d = d->next) {
        Reach(d->left, seen);
        Reach(d->right, seen);
    }
}

TEST(ForestBuilder, ANodeReachedFromTwoParentsIsBuiltOnce) {
    const ParsedForest parsed(kAttachment, 0);
    std::set<const ParseNode*> nodes;
    Reach(parsed.forest.heads[0], nodes);
    // Nodes of one category over one span, by their translations: one each.
    std::map<std::tuple<std::uint32_t, int, int, std::string>, int> count;
    std::size_t parentsOfLastPhrase = 0;
    for (const ParseNode* node : nodes) {
        const std::string word =
            node->HasTranslation() ? node->translation.GetEntry().GetText() : "";
        ++count[{node->category, node->spanLength, node->spanEnd, word}];
        for (const ParseDerivation* d = node->derivations; d; d = d->next) {
            // spanLength counts the tokens before the last one, so length 2 ending at token 8 is
            // tokens 6 to 8, "of the dog".
            if (d->right && d->right->category == CategoryNamed("PP") && d->right->spanEnd == 8 &&
                d->right->spanLength == 2) {
                ++parentsOfLastPhrase;
            }
        }
    }
    // A count of 2 would mean that one phrase was built as two separate nodes instead of being
    // shared.
    for (const auto& [key, n] : count) EXPECT_EQ(n, 1);
    // The two derivations that hold the phrase are the noun phrase "the cat of the dog" and the
    // larger verb phrase. Nodes are visited once, so neither is counted twice.
    EXPECT_EQ(parentsOfLastPhrase, 2u);
}

TEST(ForestBuilder, WithoutASentenceTheFallbackDecidesBetweenNothingAndFragments) {
    // Two noun phrases without a verb, so no sentence item covers all four words.
    const std::vector<TestWord> words = {kThe, kDog, kThe, kCat};
    const ParsedForest none(words, kSingleBestMode, false);
    EXPECT_TRUE(none.forest.heads.empty());
    EXPECT_FALSE(none.forest.fragmentResult);

    const ParsedForest pieces(words, kSingleBestMode, true);
    ASSERT_EQ(pieces.forest.heads.size(), 1u);
    EXPECT_TRUE(pieces.forest.fragmentResult);
    EXPECT_EQ(pieces.forest.heads[0]->category, grammar_layout::kJoinCategory);
    // "cat" is a fragment as a noun and as a noun phrase.
    EXPECT_EQ(pieces.forest.heads[0]->treeCount, 2.0f);
    // The cheapest cover joins "the dog" as one piece; the last word stands alone.
    EXPECT_EQ(pieces.Best(),
              Trees{"(JOIN (GLOM (NP[S] (ART[C] the) (N[S] dog))) "
                    "(JOIN_INNER (GLOM (ART[C] the)) (JOIN_INNER (GLOM (N[S] cat)))))"});
}

TEST(ForestBuilder, TranslationsAreLeavesAsTheirClassesAllow) {
    TestWord dog = kDog;
    const std::vector<TestWord> words = {kThe, dog, kBarks};
    struct Case {
        std::uint8_t flags;
        TranslationClassSwitches classes;
        std::size_t trees;
    };
    // With all classes on, both translations of "dog" become leaves, giving 2 trees. Switching off
    // class 1 removes the added one, leaving 1. The last case keeps the switches on and sets
    // kFragmentCoverDone, which also brings the count down to 1.
    for (const Case& c : {Case{0, {true, true, true}, 2}, Case{0, {false, true, true}, 1},
                          Case{kFragmentCoverDone, {true, true, true}, 1}}) {
        EJAnalysisSession session{EJTranslationSettings()};
        SetTestSentence(session, words);
        // A second translation of "dog", of class 1.
        const LexicalItemValue& reading = session.lexicalItems[1];
        const Paraphrase_EX second = reading.AddParaphrase();
        second.rep().SetParaphraseText(second.key(), "dog-ja2");
        second.rep().SetParaphraseSmallCode(second.key(), 1);
        session.flags = c.flags;
        ParseChart chart(words.size());
        SentenceParser(session, TestGrammar(), chart).ParseAllSpans();
        ParseForest forest;
        const TokenClassFlags marks = MarkTokenClassFlags(session);
        ForestBuilder(session, TestGrammar(), chart, forest, marks, c.classes).BuildTrees();
        ASSERT_EQ(forest.heads.size(), 1u);
        EXPECT_EQ(forest.heads[0]->treeCount, static_cast<float>(c.trees));
        // The third argument makes leaves show their translation; without it the two trees would
        // print alike.
        const Trees trees = ForestTrees(TestGrammar(), chart, true).All(*forest.heads[0]);
        ASSERT_EQ(trees.size(), c.trees);
        EXPECT_NE(trees[0].find("dog=dog-ja"), std::string::npos) << trees[0];
    }
}

// Of translations that score alike the single best tree takes the one the
// dictionary lists first, however many follow it and at any score: a heavy
// dictionary weight puts the sentence far from zero, where a float has no
// room for a small step, and a class on the last translation puts it in a
// node bucket of its own, so that the node table's order cannot decide.
TEST(ForestBuilder, EqualTranslationsGoByTheirDictionaryOrder) {
    struct Case {
        int extra;
        float weight;
        const char* lastFrame;
    };
    // A case gives the number of translations added, the dictionary weight, and the case frame put
    // on the reading's own translation, which ends up last in the list.
    for (const Case& c :
         {Case{1, 0.0f, ""}, Case{4, 0.0f, ""}, Case{1, 0.0f, "N fruit"}, Case{1, 2000.0f, ""},
          Case{4, 2000.0f, ""}, Case{1, 2000.0f, "N fruit"}, Case{4, 2000.0f, "N fruit"}}) {
        EJAnalysisSession session{EJTranslationSettings()};
        session.settings.dictionaryWeightBase = c.weight;
        const std::vector<TestWord> words = {kThe, kDog, kBarks};
        SetTestSentence(session, words);
        const LexicalItemValue& reading = session.lexicalItems[1];
        // Taken before the loop adds others, while the reading's own translation is still the
        // current one.
        const Paraphrase_EX last = reading.GetParaphrases().Current();
        std::array<CaseSlot, 4> slots;
        ParseCaseSlots(slots, c.lastFrame);
        last.rep().SetCaseSlots(last.key(), {slots[0], slots[1], slots[2]});
        for (int i = 0; i < c.extra; ++i) {
            const Paraphrase_EX earlier = reading.AddParaphrase();  // listed before the others
            earlier.rep().SetParaphraseText(earlier.key(), "dog-" + std::to_string(i));
        }
        // Read after the loop, since additions go in front: with four added, the first listed is
        // the last one made, "dog-3".
        const Paraphrase_EX listedFirst = reading.GetParaphrases().Current();
        // The closing bracket makes the match cover the whole translation; without it a longer one
        // beginning with the same text would pass too.
        const std::string first =
            "dog=" + listedFirst.rep().GetParaphraseText(listedFirst.key()) + ")";
        session.flags = kSingleBestMode;
        ParseChart chart(words.size());
        SentenceParser(session, TestGrammar(), chart).ParseAllSpans();
        ParseForest forest;
        const TokenClassFlags marks = MarkTokenClassFlags(session);
        ForestBuilder(session, TestGrammar(), chart, forest, marks, {true, true, true})
            .BuildTrees();
        ASSERT_EQ(forest.heads.size(), 1u);
        // Confirms that the weight really moved the score far from zero. Otherwise the heavy cases
        // would pass without testing ties where float steps are coarse.
        if (c.weight > 0.0f) {
            EXPECT_LT(forest.heads[0]->derivations->score, -100.0f);
        }
        const std::string best = ForestTrees(TestGrammar(), chart, true).Best(*forest.heads[0]);
        EXPECT_NE(best.find(first), std::string::npos)
            << c.extra << " " << c.weight << " " << c.lastFrame << ": " << best;
    }
}

TEST(ForestBuilder, TokenClassFlagsMarkClauseStartsAndCategoryFourteen) {
    EJAnalysisSession session{EJTranslationSettings()};
    SetTestSentence(session, {{"to", {{"Dat", ""}}}, kDog, {"as well as", {{"ASWELLAS", ""}}}});
    const TokenClassFlags marks = MarkTokenClassFlags(session);
    // One entry more than there are tokens, the last one set for the end of the sentence. "to" is
    // marked in both lists, "dog" in neither, and "as well as" starts a clause without having a
    // reading of category 14.
    EXPECT_EQ(marks.clauseStarts, (std::vector<std::uint8_t>{1, 0, 1, 1}));
    EXPECT_EQ(marks.clauseMarks, (std::vector<std::uint8_t>{1, 0, 0}));
}

TEST(ForestBuilder, ConjunctionsBeforeAnOpenClauseArePenalised) {
    // "dog to cat X": a marked conjunct joined under a rule with the check,
    // followed by a token that does or does not start a clause.
    const TestWord to{"to", {{"Dat", ""}}};
    // "dog" has a clauseStarts entry of 0, so the conjunct before it is penalised; "as well as"
    // has 1, so it is not.
    for (const auto& [last, penalised] :
         {std::pair{kDog, true}, std::pair{TestWord{"as well as", {{"ASWELLAS", ""}}}, false}}) {
        ParsedForest parsed({kDog, to, kCat, last}, 0, false, LimitsGrammar());
        // A second builder over the same chart and forest. BuildNode is called on the items
        // directly, so their nodes can be examined even where no head leads to them.
        ForestBuilder builder(parsed.session, LimitsGrammar(), *parsed.chart, parsed.forest,
                              parsed.marks);
        // Two extra tokens ending at token 2: "dog to cat", with the varying word just after it.
        const ParseCell& cell = parsed.chart->Cell(2, 2);
        std::map<std::uint32_t, std::uint16_t> flags;
        for (std::size_t i = 0; i < cell.items.size(); ++i) {
            for (const ParseNode* node : builder.BuildNode(2, 2, i)) {
                flags[node->category] |= node->flags;
            }
        }
        // Both categories must be present first: operator[] on a missing key would insert 0, and
        // the check that 3201 has no penalty would then pass on nothing.
        ASSERT_EQ(flags.count(1039), 1u);
        ASSERT_EQ(flags.count(3201), 1u);
        EXPECT_EQ((flags[1039] & kNodePenalised) != 0, penalised) << last.text;
        // Same span and same following word, yet no penalty in either case: the mark depends on
        // how the item was built, not on the span.
        EXPECT_EQ(flags[3201] & kNodePenalised, 0) << last.text;
    }
}

TEST(ForestBuilder, LimitsRaiseHitLimitRatherThanOverflow) {
    // A unary chain of 60 links nests the closure past its 46 entries; one of
    // 20 stays inside it.
    auto chain = [](const char* first) {
        EJAnalysisSession session{EJTranslationSettings()};
        SetTestSentence(session, {{"deep", {{first, ""}}}});
        ParseChart chart(1);
        SentenceParser(session, LimitsGrammar(), chart).ParseAllSpans();
        return chart.Cell(0, 0).items.size();
    };
    // The word's own category and the 20 reached from it make 21 items.
    EXPECT_EQ(chain("2960"), 21u);
    EXPECT_THROW(chain("3000"), HitLimitException);

    // X -> X X over 160 words: a derivation for every split of every span,
    // more than 600000 in all.
    EJAnalysisSession session{EJTranslationSettings()};
    SetTestSentence(session, std::vector<TestWord>(160, TestWord{"x", {{"3100", ""}}}));
    ParseChart chart(160);
    // A span of L words has L - 1 splits and there are 161 - L such spans; summed over all lengths
    // that is 161 * 160 * 159 / 6 = 682640 derivations, past the limit.
    EXPECT_THROW(SentenceParser(session, LimitsGrammar(), chart).ParseAllSpans(),
                 HitLimitException);
}

TEST(ForestBuilder, ReleaseForgetsNodesAndHeads) {
    ParsedForest parsed(kAttachment, 0);
    parsed.forest.Release();
    // Heads are pointers to nodes, so they have to go together with them. Ids start again from 0.
    EXPECT_TRUE(parsed.forest.heads.empty());
    EXPECT_EQ(parsed.forest.NextId(), 0u);
}

}  // namespace
}  // namespace ej
