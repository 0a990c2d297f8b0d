// Golden scores on the test grammar: where a prepositional phrase may attach
// to the verb phrase or to the noun before it, the thesaurus decides.
#include <gtest/gtest.h>

#include <deque>

#include "ej-engine/parse/chart_trees.h"
#include "ej-engine/parse/parse_scorer.h"
#include "ej-engine/parse/parse_test_grammar.h"
#include "ej-engine/parse/rule_application.h"
#include "ej-engine/parse/sentence_parser.h"

namespace ej {
namespace {

using testing::CategoryNamed;
using testing::SetTestSentence;
using testing::TestGrammar;
using testing::TestWord;

// A word of the test with its translation and the case frame of it.
struct ScoredWord {
    TestWord word;
    std::string translation;
    const char* frame;
};

const ScoredWord kEat{
    {"eat", {{"VT01", "C"}}}, "taberu", R"(SUBJ animate OBJ1 food OBJ2 "with" tool)"};
const ScoredWord kThe{{"the", {{"ART", "C"}}}, "sono", ""};
const ScoredWord kA{{"a", {{"ART", "S"}}}, "aru", ""};
const ScoredWord kApple{{"apple", {{"N", "S"}}}, "ringo", R"(N fruit OBJ1 "with" mark)"};
const ScoredWord kWith{{"with", {{"PREP", "with"}}}, "de", ""};
const ScoredWord kFork{{"fork", {{"N", "S"}}}, "fooku", "N utensil"};
const ScoredWord kBruise{{"bruise", {{"N", "S"}}}, "aza", "N mark"};

// Parses the sentence, then scores trees of it node by node as the forest
// does: a node's score is its own plus its daughters'.
class ScoredSentence {
  public:
    explicit ScoredSentence(const std::vector<ScoredWord>& words)
        : session_(EJTranslationSettings()), chart_(words.size()) {
        std::vector<TestWord> plain;
        for (const ScoredWord& w : words) plain.push_back(w.word);
        SetTestSentence(session_, plain);
        for (std::size_t i = 0; i < words.size(); ++i) {
            // The reading's first translation, which the chart scores too.
            const FinePOS_EX& reading = session_.lexicalItems[i];
            const Paraphrase_EX translation = reading.GetParaphrases().AtEnd()
                                                  ? reading.AddParaphrase()
                                                  : reading.GetParaphrases().Current();
            translations_.push_back(translation);
            reading.rep().SetParaphraseText(translation.key(), words[i].translation);
            std::array<CaseSlot, 4> slots;
            ParseCaseSlots(slots, words[i].frame);
            reading.rep().SetCaseSlots(translation.key(), {slots[0], slots[1], slots[2]});
        }
        SentenceParser(session_, TestGrammar(), chart_).ParseAllSpans();
        scorer_ = std::make_unique<ParseScorer>(TestGrammar(), session_, &chart_);
    }

    std::vector<std::string> Trees(std::uint16_t category) const {
        const std::size_t last = chart_.TokenCount() - 1;
        return ChartTrees(session_, TestGrammar(), chart_).Of(last, last, category);
    }

    const ParseNode* Leaf(std::size_t token) {
        ParseNode& node = nodes_.emplace_back();
        node.flags = kNodeLexicalLeaf;
        node.spanEnd = static_cast<std::uint16_t>(token);
        node.translation = translations_[token];
        node.category = node.Reading().rep().GetPOSCode(node.Reading().key());
        node.features = ChartItemOf(node).features;
        Derive(node, nullptr, nullptr, 0);
        return &node;
    }

    const ParseNode* Phrase(std::string_view category, const ParseNode* left,
                            const ParseNode* right = nullptr) {
        ParseNode& node = nodes_.emplace_back();
        node.category = CategoryNamed(category);
        node.spanEnd = right ? right->spanEnd : left->spanEnd;
        node.spanLength =
            static_cast<std::uint16_t>(node.spanEnd - left->spanEnd + left->spanLength);
        node.features = ChartItemOf(node).features;
        Derive(node, left, right, RuleOf(node, *left, right));
        return &node;
    }

    float Score(const ParseNode* node) const { return node->derivations->score; }
    float Selectional(const ParseNode* node) const { return selectional_.at(node); }

  private:
    const ChartItem& ChartItemOf(const ParseNode& node) const {
        for (const ChartItem& item : chart_.Cell(node.spanLength, node.spanEnd).items) {
            if (item.category == node.category) return item;
        }
        throw std::logic_error("no such chart item");
    }

    BundleView BundleOf(const ParseNode& node) const {
        return chart_.Cell(node.spanLength, node.spanEnd)
            .features.Bundle(TestGrammar().Features(), node.features);
    }

    // The rule that built the chart item: categories and constraints agree.
    std::uint32_t RuleOf(const ParseNode& node, const ParseNode& left, const ParseNode* right) {
        const GrammarTables& g = TestGrammar();
        for (std::uint16_t n = 1; n < g.RuleCount(); ++n) {
            const GrammarRule& rule = g.Rule(n);
            if (rule.mother == node.category && rule.left == left.category &&
                rule.right == (right ? right->category : 0) &&
                PassesItemConstraints(g, BundleOf(left), rule.leftChecks) &&
                (!right || PassesItemConstraints(g, BundleOf(*right), rule.rightChecks))) {
                return n;
            }
        }
        throw std::logic_error("no such rule");
    }

    void Derive(ParseNode& node, const ParseNode* left, const ParseNode* right,
                std::uint32_t rule) {
        ParseDerivation& derivation = derivations_.emplace_back();
        derivation.left = const_cast<ParseNode*>(left);
        derivation.right = const_cast<ParseNode*>(right);
        derivation.rule = rule;
        derivation.score = scorer_->NodeScore(node, left, right, rule) +
                           (left ? left->derivations->score : 0.0f) +
                           (right ? right->derivations->score : 0.0f);
        selectional_[&node] = scorer_->CaseSlots().SelectionalSum();
        node.derivations = &derivation;
    }

    EJAnalysisSession session_;
    ParseChart chart_;
    std::unique_ptr<ParseScorer> scorer_;
    std::vector<Paraphrase_EX> translations_;  // by token
    std::deque<ParseNode> nodes_;
    std::deque<ParseDerivation> derivations_;
    std::map<const ParseNode*, float> selectional_;
};

struct Attachments {
    float toVerb = 0.0f;
    float toNoun = 0.0f;
    float verbSelectional = 0.0f;  // of the verb phrase that takes the instrument
};

// "eat the apple with a N": the two verb phrases over the whole sentence.
Attachments Attach(const ScoredWord& noun) {
    ScoredSentence s({kEat, kThe, kApple, kWith, kA, noun});
    EXPECT_EQ(s.Trees(CategoryNamed("VP")).size(), 2u);
    const ParseNode* eat = s.Leaf(0);
    const ParseNode* theApple = s.Phrase("NP", s.Leaf(1), s.Leaf(2));
    const ParseNode* pp = s.Phrase("PP", s.Leaf(3), s.Phrase("NP", s.Leaf(4), s.Leaf(5)));
    const ParseNode* toVerb = s.Phrase("VP", s.Phrase("VP", eat, theApple), pp);
    const ParseNode* toNoun = s.Phrase("VP", eat, s.Phrase("NP", theApple, pp));
    return {s.Score(toVerb), s.Score(toNoun), s.Selectional(toVerb)};
}

TEST(SelectionalScores, AToolAttachesToTheVerbWhoseSlotItFills) {
    const Attachments a = Attach(kFork);
    // "with" names the verb's slot (1.5) and a utensil is a tool, the
    // restriction itself being the common ancestor: 0.005 x 80.
    EXPECT_FLOAT_EQ(a.verbSelectional, 1.5f + 0.4f);
    EXPECT_GT(a.toVerb, a.toNoun);
}

TEST(SelectionalScores, AMarkIsNoInstrumentAndStaysWithTheNoun) {
    const Attachments a = Attach(kBruise);
    // The name fits, the class does not: a tool and a mark meet only at
    // "all" (weight 10), 0.035 x (80 - 10) below the tool's level.
    EXPECT_FLOAT_EQ(a.verbSelectional, 1.5f - 2.45f);
    EXPECT_GT(a.toNoun, a.toVerb);
}

}  // namespace
}  // namespace ej
