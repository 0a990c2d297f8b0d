/*
 * Checks ParseScorer against expected values worked out by hand or by a second, plainer
 * calculation. Tests build nodes directly, hand them to one score method and compare the result.
 * The scorer looks at the session while it scores, so a test changes session fields, chart cells
 * or dictionary records first and then calls it again. Some calls also write into the node they
 * are given (token counts, distance marks, the learned flag), and the tests check those results
 * too.
 */
#include "ej-engine/parse/parse_scorer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <vector>

#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/parse/parse_test_grammar.h"

namespace ej {
namespace {

using testing::CategoryNamed;
using testing::SetTestSentence;
using testing::TestGrammar;

// The test grammar's rule "S -> VP": score -1, -0.25 in dialogue.
std::uint16_t ImperativeRule() {
    const GrammarTables& g = TestGrammar();
    // Takes the first unary rule whose mother is S, so the expected scores below hold only while
    // that rule is the one with statistic -1 and weight 1.
    for (std::uint16_t n = 1; n < g.RuleCount(); ++n) {
        if (g.Rule(n).mother == CategoryNamed("S") && g.Rule(n).IsUnary()) return n;
    }
    throw std::logic_error("no imperative rule");
}

// The framework makes a new fixture object for each test, so session flags and dictionary entries
// set in one test do not reach the next.
class ParseScorerTest : public ::testing::Test {
  protected:
    ParseNode Node(std::uint32_t category, std::uint16_t flags, std::uint8_t tokens = 0) {
        ParseNode node;
        node.category = category;
        node.flags = flags;
        node.tokens = tokens;
        return node;
    }

    EJAnalysisSession session_{EJTranslationSettings()};
    // Must stay below session_: members are initialised in declaration order, and the scorer is
    // constructed from the session.
    ParseScorer scorer_{TestGrammar(), session_};
};

TEST_F(ParseScorerTest, RuleStatisticWithTheNodesAdjustments) {
    const std::uint16_t rule = ImperativeRule();
    const std::uint16_t s = CategoryNamed("S");
    struct Case {
        std::uint32_t category;
        std::uint16_t flags;
        std::uint32_t rule;
        float score;
    };
    // Against the rule's own -1, the penalty flag takes off 5 and the hyphen-edge flag 5 more,
    // giving -6 and -11, while category 12 ends 2 higher. The last four rows give 0 whatever the
    // statistic says, three because of a flag and one because there is no rule.
    const Case cases[] = {
        {s, 0, rule, -1.0f},
        {s, kNodePenalised, rule, -6.0f},
        {s, kNodePenalised | kNodeAcrossHyphenEdge, rule, -11.0f},
        {12, 0, rule, 1.0f},  // punctuation
        {s, kNodeLexicalLeaf, rule, 0.0f},
        {s, kNodeInternal, rule, 0.0f},
        {s, kNodeFragmentWithoutTree, rule, 0.0f},
        {s, 0, kNoRule, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(scorer_.RuleStatScore(Node(c.category, c.flags), c.rule), c.score)
            << c.category << " " << c.flags;
    }
    // RuleScore takes the mother's category instead of a node and returns the statistic already
    // weighted. The categories 15000 and 0 in the next two checks get nothing for the same rule.
    EXPECT_FLOAT_EQ(scorer_.RuleScore(rule, s), kRuleStatWeight * -1.0f);
    EXPECT_FLOAT_EQ(scorer_.RuleScore(rule, 15000), 0.0f);
    EXPECT_FLOAT_EQ(scorer_.RuleScore(rule, 0), 0.0f);
}

TEST_F(ParseScorerTest, ModeScoresReplaceTheStatistic) {
    const std::uint16_t rule = ImperativeRule();
    const ParseNode node = Node(CategoryNamed("S"), 0);
    // The dialogue score stands in place of the general one: adding them would give -1.25, not
    // -0.25.
    session_.transDialog = 1;
    EXPECT_FLOAT_EQ(scorer_.RuleStatScore(node, rule), -0.25f);
    // The paren-at-end lookup replaces the dialogue one; with none, the
    // rule's own statistic stands.
    session_.transParenAtEnd = 1;
    // transDialog is still 1 here, so -1 shows that the paren-at-end mode wins over dialogue
    // instead of falling back to its -0.25.
    EXPECT_FLOAT_EQ(scorer_.RuleStatScore(node, rule), -1.0f);
}

TEST_F(ParseScorerTest, BalancePenalisesALargeConstituentBeforeASmallOne) {
    const std::uint32_t rule = ImperativeRule();  // weight 1
    ParseNode four = Node(26, kNodeListedCategory, 4);
    ParseNode two = Node(26, kNodeListedCategory, 2);
    ParseNode mother = Node(26, 0);
    // B = 1 - (1 + 2) = -2: -6 x (2/6)^3.
    EXPECT_NEAR(scorer_.BalanceScore(mother, &four, &two, rule), -6.0 * std::pow(2.0 / 6, 3), 1e-6);
    // Scoring also stores the mother's size, 4 + 2, in the node, which is why the mother is passed
    // as a changeable object.
    EXPECT_EQ(mother.tokens, 6);
    // The same sizes in the other order cost nothing: only a larger constituent before a smaller
    // one is penalised.
    EXPECT_FLOAT_EQ(scorer_.BalanceScore(mother, &two, &four, rule), 0.0f);

    // An intermediate node carries the nearest sizes up...
    ParseNode three = Node(26, kNodeListedCategory, 3);
    ParseNode one = Node(26, kNodeListedCategory, 1);
    ParseNode inner = Node(15001, 0);
    // Three before one would be penalised under an ordinary mother, but category 15001 is
    // intermediate, so its own score is 0 and the penalty appears at the constituent above.
    EXPECT_FLOAT_EQ(scorer_.BalanceScore(inner, &three, &one, rule), 0.0f);
    EXPECT_EQ(inner.distanceMark, 1);
    EXPECT_FLOAT_EQ(inner.distanceValue, 2.0f);
    // ...and the constituent above sees through it: 3, 1 | 2 gives B(3, 1) = -3.
    ParseDerivation innerDerivation{nullptr, &three, &one, rule, 0.0f, 0};
    // The link is needed before top is scored, because the sizes 3 and 1 are reached through the
    // inner node's derivation.
    inner.derivations = &innerDerivation;
    ParseNode top = Node(26, 0);
    // The join 1 | 2 adds no penalty, so the worst value is -3 and the score is -6 x (3/6)^3 =
    // -0.75.
    EXPECT_NEAR(scorer_.BalanceScore(top, &inner, &two, rule), -6.0 * std::pow(0.5, 3), 1e-6);
    // Joins never get a balance score.
    ParseNode join = Node(20, 0);
    EXPECT_FLOAT_EQ(scorer_.BalanceScore(join, &four, &two, rule), 0.0f);
}

// The balance score over deep runs of intermediate nodes, against the sum
// written out: the constituents left to right, and for each join the size
// before it against the smallest size after it.
TEST_F(ParseScorerTest, BalanceOverRandomRunsOfIntermediateNodes) {
    const GrammarTables& grammar = TestGrammar();
    auto weight = [&](std::uint32_t rule) {
        return grammar.Rule(static_cast<std::uint16_t>(rule)).weight;
    };
    // Deques, because adding at the end leaves existing elements where they are. The trees hold
    // raw pointers into both containers while they are still growing, and a vector could move the
    // elements.
    std::deque<ParseNode> nodes;
    std::deque<ParseDerivation> derivations;
    // A fixed seed gives the same trees on every run, so a failing round number can be reproduced.
    std::uint32_t seed = 12345;
    auto next = [&](std::uint32_t below) {
        // The unsigned product wraps, which is well defined, and the upper half is used because
        // the low bits of such a generator repeat quickly.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    // Builds a random tree and returns its root. It is a std::function so that the lambda can call
    // itself; the depth limit guarantees an end, and one node in three above that limit is a leaf
    // anyway.
    std::function<ParseNode*(int)> tree = [&](int depth) -> ParseNode* {
        if (depth == 0 || next(3) == 0) {
            // About a quarter of the leaves lack the listed flag, to cover constituents that take
            // no part in the balance. Sizes run from 1 to 7.
            const bool listed = next(4) != 0;
            return &nodes.emplace_back(
                Node(26, listed ? kNodeListedCategory : 0, static_cast<std::uint8_t>(1 + next(7))));
        }
        ParseNode* inner = &nodes.emplace_back(Node(15001, 0));
        ParseNode* left = tree(depth - 1);
        // One intermediate node in five is unary, so the scorer also has to pass through nodes
        // that contain no join.
        ParseNode* right = next(5) == 0 ? nullptr : tree(depth - 1);
        const auto rule = static_cast<std::uint32_t>(
            1 +
            next(static_cast<std::uint32_t>(std::min<std::size_t>(grammar.RuleCount() - 1, 6))));
        inner->derivations =
            &derivations.emplace_back(ParseDerivation{nullptr, left, right, rule, 0.0f, 0});
        return inner;
    };
    // Reads a tree from left to right. A rule is pushed after the left side and before the right,
    // so joins[n] lies between sizes[n] and sizes[n + 1], and there is always one more size than
    // joins.
    std::function<void(const ParseNode&, std::vector<int>&, std::vector<std::uint32_t>&)> flatten =
        [&](const ParseNode& node, std::vector<int>& sizes, std::vector<std::uint32_t>& joins) {
            const ParseDerivation* d = node.derivations;
            if (node.category >= 14999 && d && d->left) {
                flatten(*d->left, sizes, joins);
                if (d->right) {
                    joins.push_back(d->rule);
                    flatten(*d->right, sizes, joins);
                }
                return;
            }
            // The -1 keeps the place of an unlisted constituent, so that the indices of sizes and
            // joins stay in step.
            sizes.push_back((node.flags & kNodeListedCategory) ? node.tokens : -1);
        };
    for (int round = 0; round < 300; ++round) {
        ParseNode* left = tree(5);
        ParseNode* right = tree(5);
        const std::uint32_t rule = ImperativeRule();
        std::vector<int> sizes;
        std::vector<std::uint32_t> joins;
        flatten(*left, sizes, joins);
        // The join made by the top rule itself has to go in between the two sides to keep that
        // pairing.
        joins.push_back(rule);
        flatten(*right, sizes, joins);
        float d = 0.0f;
        int smallestRight = -1;
        // Going from right to left lets smallestRight build up the minimum of all listed sizes
        // after each join. The test on n before the decrement is what ends the loop, since n is
        // unsigned.
        for (std::size_t n = joins.size(); n-- > 0;) {
            if (sizes[n + 1] >= 0 && (smallestRight < 0 || sizes[n + 1] < smallestRight)) {
                smallestRight = sizes[n + 1];
            }
            const int f = sizes[n];
            // A join counts only with a listed size before it and at least one listed size
            // somewhere after it.
            if (f < 0 || smallestRight < 0) continue;
            const float fl = static_cast<float>(f);
            const float c = static_cast<float>(smallestRight);
            // Keeps the worst join. With weight 1 and sizes 5, 2, 3, the join 2 | 3 gives 0 and
            // the join after 5 gives 1 - (1.5 + 2.5) = -3, so d is -3.
            d = std::min(d, weight(joins[n]) *
                                (f > smallestRight ? 1.0f - ((fl - c) * 0.5f + fl / c) : 0.0f));
        }
        // Since d starts at 0 and only falls, the base of the power is not negative. The penalty
        // is cubic and limited to -50000.
        const float expected = std::max(-50000.0f, -6.0f * std::pow(-d / 6.0f, 3.0f));
        ParseNode top = Node(26, 0);
        // Compared exactly, not nearly: changing the float type or the order of operations in the
        // sum above can alter the last bit and fail the test.
        EXPECT_EQ(scorer_.BalanceScore(top, left, right, rule), expected) << "round " << round;
    }
}

TEST_F(ParseScorerTest, CapitalisationOfASingleTokenLeaf) {
    SetTestSentence(session_, {{"apple", {{"N", "S"}}}});
    const FinePOS_EX reading = session_.lexicalItems[0];
    const Paraphrase_EX translation = reading.AddParaphrase();
    const SenseRecord sense{0, 0, reading, translation};
    struct Case {
        std::uint16_t cellFlags;
        const char* translation;
        float score;
    };
    // Without the upper-initial flag nothing is charged. With it, a capitalised translation costs
    // 40 when the lower-case flag is set, or 8 when there is also an inner capital. An
    // uncapitalised one costs 10 with an inner capital alone and 5 with no further flag.
    const Case cases[] = {
        {kCellUpperInitial | kCellLowerCase, "Apple", -40.0f},
        {kCellUpperInitial | kCellLowerCase, "ringo", 0.0f},
        {kCellUpperInitial | kCellInnerCapital, "ringo", -10.0f},
        {kCellUpperInitial | kCellInnerCapital, "Apple", 0.0f},
        {kCellUpperInitial | kCellInnerCapital | kCellLowerCase, "Apple", -8.0f},
        {kCellUpperInitial | kCellInitialCapital | kCellLowerCase, "ringo", -1.5f},
        {kCellUpperInitial, "ringo", -5.0f},
        {kCellLowerCase, "Apple", 0.0f},
    };
    for (const Case& c : cases) {
        // The sense is built once, and each row overwrites the cell flags and the text it refers
        // to, so the scorer has to look both up at the time of the call.
        session_.chart.Cell(0, 0).flags = c.cellFlags;
        reading.rep().SetParaphraseText(translation.key(), c.translation);
        EXPECT_FLOAT_EQ(scorer_.CapitalisationScore(sense), c.score)
            << c.cellFlags << " " << c.translation;
    }
}

// A name guessed for the sentence's first word writes the word with its
// capital: where the dictionary writes the word in lower case, that counts
// against it, unless the word is one letter or has a capital inside.
TEST_F(ParseScorerTest, ANameGuessedForTheFirstWordIsACapitalisedTranslation) {
    struct Case {
        const char* first;
        std::size_t token;
        float score;
    };
    const Case cases[] = {
        {"Align", 0, -40.0f},
        {"Align", 1, 0.0f},
        {"X", 0, 0.0f},
        {"AutoCorrect", 0, 0.0f},
    };
    for (const Case& c : cases) {
        // Refilling the sentence replaces the chart and the lexical items, so the reading,
        // translation and cell flags have to be set up again for each case.
        SetTestSentence(session_, {{c.first, {{"N", "S"}}}, {"Edge", {{"N", "S"}}}});
        // SetTestSentence leaves the token records alone, so the surface words are supplied here.
        session_.tokenRecords.assign(2, {});
        session_.tokenRecords[0].text = c.first;
        session_.tokenRecords[1].text = "Edge";
        // Each word has one reading, so the token number is also the index of its lexical item.
        const FinePOS_EX reading = session_.lexicalItems[c.token];
        const Paraphrase_EX translation = reading.AddParaphrase();
        reading.rep().SetParaphraseText(translation.key(), kUseSurfaceForm);
        // Both tokens get the same flags, so the 0 for token 1 comes from its position, not from
        // its cell.
        session_.chart.Cell(0, c.token).flags = kCellUpperInitial | kCellLowerCase;
        EXPECT_FLOAT_EQ(scorer_.CapitalisationScore(
                            {0, static_cast<std::uint16_t>(c.token), reading, translation}),
                        c.score)
            << c.first << " " << c.token;
    }
}

TEST_F(ParseScorerTest, TranslationScoreFromTheDictionaryAndTheEntry) {
    SetTestSentence(session_, {{"apple", {{"N", "S"}}}});
    const FinePOS_EX reading = session_.lexicalItems[0];
    // The stored value is in units of 1/2048, so 2048 is the 1.0 in the sums below.
    reading.rep().SetFinePOSPValue(reading.key(), 2048);
    // The expected sums have no domain term, so the test stops here if the session has a domain
    // preference.
    ASSERT_TRUE(session_.domainState.IsNeutral());
    // The session's temporary dictionary: class 4 (-3), weight -7 + 1.
    const float p = -3.0f - 0.1f * -6.0f;
    EXPECT_FLOAT_EQ(scorer_.TranslationScore({0, 0, reading, {}}), 1.0f + p);
    // p is -2.4. The first sense gives 1 - 2.4 = -1.4; this one counts p twice and adds 0.007,
    // giving -3.793.
    EXPECT_FLOAT_EQ(scorer_.TranslationScore({1, 1, reading, {}}), 1.0f + 0.007f + 2 * p);
    ChartItem item;
    EXPECT_FLOAT_EQ(scorer_.LexicalChartScore(item, 0, 0), 0.18f * (1.0f + p));
}

TEST_F(ParseScorerTest, ATranslationsOwnScoreRanksItInItsReading) {
    SetTestSentence(session_, {{"apple", {{"N", "S"}}}});
    const FinePOS_EX reading = session_.lexicalItems[0];
    reading.rep().SetFinePOSPValue(reading.key(), -455);
    ParseNode first = Node(CategoryNamed("N"), kNodeLexicalLeaf);
    first.translation = reading.AddParaphrase();
    // A copy that differs only in its translation, so everything else, including the reading's
    // -455, cancels out in the differences below.
    ParseNode second = first;
    second.translation = reading.AddParaphrase();
    // Stored as an unsigned 16-bit field: -128 in units of 2^-11.
    reading.rep().SetParaphraseCode(second.translation.key(), static_cast<std::uint16_t>(-128));
    // The cast stores -128 as 65408. The scorer has to read it as signed again: -128 / 2048 =
    // -0.0625, so the first translation leads by 0.0625.
    EXPECT_FLOAT_EQ(scorer_.DictionaryScore(first) - scorer_.DictionaryScore(second), 0.0625f);
    ParseNode third = first;
    third.translation = reading.AddParaphrase();
    reading.rep().SetParaphraseCode(third.translation.key(), 1024);
    EXPECT_FLOAT_EQ(scorer_.DictionaryScore(third) - scorer_.DictionaryScore(first), 0.5f);
    // The whole node score carries the difference at the dictionary weight.
    EXPECT_NEAR(scorer_.NodeScore(first, nullptr, nullptr, 0) -
                    scorer_.NodeScore(second, nullptr, nullptr, 0),
                0.18f * 0.0625f, 1e-6);
}

TEST_F(ParseScorerTest, ALearnedTranslationEarnsItsWeight) {
    SetTestSentence(session_, {{"apple", {{"N", "S"}}}});
    ParseNode leaf = Node(CategoryNamed("N"), kNodeLexicalLeaf);
    const FinePOS_EX reading = session_.lexicalItems[0];
    leaf.translation = reading.AddParaphrase();
    EXPECT_EQ(scorer_.UserLearningScore(leaf), 0.0f);
    EXPECT_EQ(leaf.flags & kNodeLearned, 0);

    // Learned for this exact reading and translation, with weight 0.5, before the node is scored.
    session_.tempDictA.GetLearningInterface(true)->Learn(reading, leaf.translation, 0.5f);
    // NodeScore writes the token count and learned flag into its node, so each run gets its own
    // copy and leaf stays unmarked.
    ParseNode learned = leaf;
    const float withLearning = scorer_.NodeScore(learned, nullptr, nullptr, 0);
    EXPECT_EQ(learned.flags & kNodeLearned, kNodeLearned);
    EXPECT_EQ(learned.tokens, 1);
    // A zero weight must remove the mark as well as the score, though the learned record is still
    // in the dictionary.
    session_.scoreWeight.value = 0.0f;  // learning switched off
    ParseNode unlearned = leaf;
    const float without = scorer_.NodeScore(unlearned, nullptr, nullptr, 0);
    EXPECT_EQ(unlearned.flags & kNodeLearned, 0);
    // The rest of both scores cancels out, leaving 0.11 x 280 x 0.5 = 15.4.
    EXPECT_NEAR(withLearning - without, 0.11f * 280 * 0.5f, 1e-4);
}

TEST(ParseScores, DictionaryClassesByNumber) {
    const std::pair<std::uint16_t, int> cases[] = {{1, 0},     {99, 0},    {100, 2},   {997, 2},
                                                   {998, 0},   {10000, 1}, {30000, 1}, {30001, 0},
                                                   {30002, 3}, {30003, 4}, {65535, 0}};
    // The numbers sit on both sides of each range limit: 100 to 997 give class 2, 10000 to 30000
    // class 1, and the neighbours 99, 998 and 30001 fall back to 0.
    for (const auto& [number, idClass] : cases) EXPECT_EQ(DictionaryIdClass(number), idClass);
}

TEST(ParseScores, LearningWeightGrowsTowardsOne) {
    EXPECT_FLOAT_EQ(IncreaseLearningWeight(0.0f), 0.0025f);
    EXPECT_EQ(IncreaseLearningWeight(1.0f), 1.0f);
    float weight = 0.0f;
    // Enough steps to come close to the limit; the two checks after it show that the weight gets
    // past 0.99 without overshooting 1.
    for (int i = 0; i < 20000; ++i) weight = IncreaseLearningWeight(weight);
    EXPECT_LE(weight, 1.0f);
    EXPECT_GT(weight, 0.99f);
}

}  // namespace
}  // namespace ej
