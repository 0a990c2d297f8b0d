/*
 * Tests how a stretch with more than one reading is found and pinned, and how the k-best table
 * then lists one sentence reading per analysis of it. Most tests score a short ambiguous sentence,
 * build a selector over its session, forest and table, and call SelectStretch first.
 * GetBestTopScores then refills that shared table, which KBest reads back, and SelectAlternative
 * moves its chosen index. The preference among stretches is tested alone on StretchOffers, and the
 * choice of analysis above the pinned stretch on a forest built by hand.
 */
#include "ej-engine/parse/alternatives_selector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "ej-engine/parse/kbest_test_sentence.h"

namespace ej {
namespace {

using testing::kAmbiguous;
using testing::Ranked;
using testing::Scored;
using testing::TestWord;

// Offsets in "dog barks of the cat".
constexpr SourceStretch kDog{0, 3};
// Ends are exclusive and spaces count: "barks" starts at 4, after "dog" and its space.
constexpr SourceStretch kBarksOfTheCat{4, 20};
constexpr SourceStretch kSentence{0, 20};

// "dog" is the subject noun and the phrase attaches to the verb phrase. Whole strings are
// compared, so spacing and brackets must match the printed tree.
const std::string kSubjectReading =
    "(S[S] (NP[S] (N[S] dog)) (VP[S] (VP[S] (VI01[S] barks)) "
    "(PP[of] (PREP[of] of) (NP[S] (ART[C] the) (N[S] cat)))))";
const std::string kObjectWithPhrase =
    "(S (VP[S] (VT01[S] dog) (NP[S] (NP[S] (N[S] barks)) "
    "(PP[of] (PREP[of] of) (NP[S] (ART[C] the) (N[S] cat))))))";
const std::string kVerbWithPhrase =
    "(S (VP[S] (VP[S] (VT01[S] dog) (NP[S] (N[S] barks))) "
    "(PP[of] (PREP[of] of) (NP[S] (ART[C] the) (N[S] cat)))))";

std::vector<std::string> Trees(const Ranked& ranked) {
    std::vector<std::string> trees;
    for (const auto& [score, tree] : ranked) trees.push_back(tree);
    return trees;
}

// With equal widths, the longer of the two overhangs decides. Around 10..12, 0..16 reaches 10 left
// and 4 right, 2..18 reaches 8 and 6, so 2..18 wins with 8 against 10. 6..22 reaches 4 and 10,
// which ties with 0..16, and the earlier offer stays.
TEST(StretchOffers, TheNarrowestStretchOfferedTwiceOrWithASecondReadingWins) {
    struct Offer {
        SourceStretch stretch;
        // An entry of 2 selects the stretch at once; an entry of 1 needs the same stretch to be
        // offered again.
        unsigned entry;
    };
    struct Case {
        const char* name;
        std::vector<Offer> offers;
        bool found;
        SourceStretch best;
    };
    // The target is 10..12 in each case.
    for (const Case& c : std::vector<Case>{
             {"one reading is only a candidate", {{{4, 20}, 1}}, false, {}},
             {"a second reading selects", {{{4, 20}, 2}}, true, {4, 20}},
             {"offered twice selects", {{{4, 20}, 1}, {{4, 20}, 1}}, true, {4, 20}},
             {"a narrower one replaces", {{{0, 20}, 2}, {{4, 20}, 2}}, true, {4, 20}},
             {"a wider one does not", {{{4, 20}, 2}, {{0, 20}, 2}}, true, {4, 20}},
             {"a wider candidate is ignored once one is found",
              {{{0, 20}, 1}, {{4, 20}, 2}, {{0, 20}, 1}},
              true,
              {4, 20}},
             {"equal width: the one reaching less beyond the target",
              {{{0, 16}, 2}, {{2, 18}, 2}},
              true,
              {2, 18}},
             {"equal width and reach: the first stays",
              {{{6, 22}, 2}, {{0, 16}, 2}},
              true,
              {6, 22}},
         }) {
        SCOPED_TRACE(c.name);
        StretchOffers offers({10, 12});
        for (const Offer& o : c.offers) offers.Offer(o.stretch, o.entry);
        EXPECT_EQ(offers.Found(), c.found);
        if (c.found) {
            EXPECT_EQ(offers.Best(), c.best);
        }
    }
}

// The answer can be wider than the request: "of" has one reading, so the search moves out to
// 4..20. With exact set, the request for "dog" passes over the word itself and lands on the whole
// sentence.
TEST(AlternativesSelector, SelectsTheNarrowestAmbiguousStretchAroundTheSelection) {
    struct Case {
        SourceStretch request;
        bool exact;
        SourceStretch pinned;
    };
    for (const Case& c : {
             Case{kDog, false, kDog},                 // the word itself is ambiguous
             Case{{10, 12}, false, kBarksOfTheCat},   // "of": where the phrase attaches
             Case{{17, 500}, false, kBarksOfTheCat},  // clipped to the sentence
             Case{kWholeSentence, false, kSentence},  // no selection
             Case{kDog, true, kSentence},             // the word's own readings not taken
         }) {
        Scored scored(kAmbiguous, 20);
        AlternativesSelector selector(scored.session, scored.state.forest, *scored.table);
        SCOPED_TRACE(std::to_string(c.request.start) + ".." + std::to_string(c.request.end));
        EXPECT_EQ(selector.SelectStretch(c.request, c.exact), 0);
        EXPECT_TRUE(selector.IsPinned());
        EXPECT_EQ(selector.Pinned(), c.pinned);
    }
}

// "dog" is ambiguous by itself, yet 0..20 is pinned, because it is the longer of the two known
// stretches that contain the word. The lookup by Japanese offsets goes by list order instead:
// 14..18 lies in both 0..30 and 12..20, and the entry listed earlier answers. 25..31 runs past 30,
// so nothing covers it.
TEST(AlternativesSelector, ASelectionInsideKnownStretchesStandsForTheLongest) {
    Scored scored(kAmbiguous, 20);
    AlternativesSelector selector(scored.session, scored.state.forest, *scored.table);
    selector.SetKnownStretches({{{0, 9}, 0, 12}, {kSentence, 0, 30}, {{4, 9}, 12, 20}});
    ASSERT_EQ(selector.SelectStretch(kDog, false), 0);
    EXPECT_EQ(selector.Pinned(), kSentence);
    EXPECT_EQ(selector.KnownForJapanese(2, 10), (SourceStretch{0, 9}));
    EXPECT_EQ(selector.KnownForJapanese(14, 18), kSentence);  // the first that covers it
    EXPECT_EQ(selector.KnownForJapanese(25, 31), std::nullopt);
}

// Both words have a single part of speech, so even the whole sentence offers no choice and nothing
// gets pinned.
TEST(AlternativesSelector, AStretchWithOneReadingIsNotSelected) {
    Scored scored({{"dog", {{"N", "S"}}}, {"barks", {{"VI01", "S"}}}}, 20);
    AlternativesSelector selector(scored.session, scored.state.forest, *scored.table);
    EXPECT_EQ(selector.SelectStretch(kWholeSentence, false), AlternativesSelector::kNoStretch);
    EXPECT_FALSE(selector.IsPinned());
}

TEST(AlternativesSelector, AlternativesAreTheBestReadingForEachAnalysisOfTheStretch) {
    struct Case {
        SourceStretch request;
        std::vector<std::string> trees;
    };
    for (const Case& c : {
             // "dog" a noun, then a verb: the verb's best reading, not both.
             Case{kDog, {kSubjectReading, kObjectWithPhrase}},
             // "barks of the cat" a verb phrase or a noun phrase.
             Case{{10, 12}, {kSubjectReading, kObjectWithPhrase}},
             // The whole sentence: its k best.
             Case{kWholeSentence, {kSubjectReading, kObjectWithPhrase, kVerbWithPhrase}},
         }) {
        Scored scored(kAmbiguous, 20);
        // Taken before the selector pins anything, because KBest reads the same table that
        // GetBestTopScores refills.
        const Ranked unpinned = scored.KBest();
        AlternativesSelector selector(scored.session, scored.state.forest, *scored.table);
        ASSERT_EQ(selector.SelectStretch(c.request, false), 0);
        EXPECT_EQ(selector.GetBestTopScores(), c.trees.size());
        EXPECT_TRUE(scored.table->pinned);
        const Ranked alternatives = scored.KBest();
        EXPECT_EQ(Trees(alternatives), c.trees);
        // Best first, each with the score the whole forest gives its tree.
        for (std::size_t j = 0; j < alternatives.size(); ++j) {
            if (j > 0) {
                EXPECT_GE(alternatives[j - 1].first, alternatives[j].first);
            }
            // The tree text is the key, since an alternative's position can differ from its
            // position in the full list.
            const auto same = std::ranges::find(unpinned, alternatives[j].second,
                                                &std::pair<float, std::string>::second);
            ASSERT_NE(same, unpinned.end());
            EXPECT_FLOAT_EQ(alternatives[j].first, same->first);
        }
    }
}

// A forest made by hand: "dog" (0..3) with two readings, and a sentence node
// over it whose two analyses join it to "barks" (4..9) at different costs.
struct TwoAnalyses {
    EJAnalysisSession session{EJTranslationSettings()};
    ParseForest forest;
    ParseDerivation* cheap = nullptr;
    std::unique_ptr<KBestTable> table;

    TwoAnalyses() {
        for (SourceStretch word : {SourceStretch{0, 3}, SourceStretch{4, 9}}) {
            WordLookupResult record;
            record.start = word.start;
            record.end = word.end;
            session.tokenRecords.push_back(record);
        }
        // A span length of 0 means one word, so this node covers word 0 alone, while the sentence
        // node with length 1 and end 1 covers words 0 and 1.
        ParseNode* dog = Node(0, 0);
        Word(*dog, -1.0f);
        Word(*dog, -2.0f);
        ParseNode* barks = Node(0, 1);
        Word(*barks, 0.0f);
        ParseNode* sentence = Node(1, 1);
        // The worse analysis is linked first, so taking the head of the list instead of the best
        // one would make the test fail.
        Join(*sentence, *dog, *barks, -5.0f);
        cheap = Join(*sentence, *dog, *barks, -1.0f);
        forest.heads.push_back(sentence);
        // Built after the last node, because the table is sized by the forest's id count.
        table = std::make_unique<KBestTable>(20, forest.IdCount());
        ScoreForest(session, forest, *table);
    }
    ParseNode* Node(std::uint16_t spanLength, std::uint16_t spanEnd) {
        ParseNode from;
        from.spanLength = spanLength;
        from.spanEnd = spanEnd;
        return forest.NewNode(from);
    }
    ParseDerivation* Add(ParseNode& node, float score) {
        ParseDerivation* d = forest.NewDerivation();
        d->score = score;
        // Walks the links rather than the derivations, so an empty list needs no special case and
        // the order of adding is kept.
        ParseDerivation** end = &node.derivations;
        while (*end) end = &(*end)->next;
        *end = d;
        return d;
    }
    void Word(ParseNode& node, float score) { Add(node, score); }
    ParseDerivation* Join(ParseNode& node, ParseNode& left, ParseNode& right, float score) {
        ParseDerivation* d = Add(node, score);
        d->left = &left;
        d->right = &right;
        return d;
    }
};

// The scores are sums over the tree: "dog" at -1, the join at -1 and "barks" at 0 make -2, and the
// second reading of "dog" at -2 makes -3. Through the other join they would be -6 and -7.
TEST(AlternativesSelector, EachAlternativeTakesTheBestAnalysisAroundThePinnedStretch) {
    TwoAnalyses forest;
    AlternativesSelector selector(forest.session, forest.forest, *forest.table);
    ASSERT_EQ(selector.SelectStretch({0, 3}, false), 0);
    ASSERT_EQ(selector.GetBestTopScores(), 2u);
    const std::vector<KBestEntry>& sentence = forest.table->sentence;
    ASSERT_EQ(sentence.size(), 2u);
    EXPECT_FLOAT_EQ(sentence[0].score, -2.0f);
    EXPECT_FLOAT_EQ(sentence[1].score, -3.0f);
    for (std::size_t j = 0; j < 2; ++j) {
        const auto [head, entry] = forest.table->SentenceChoice(forest.forest.heads, j);
        ASSERT_NE(head, nullptr);
        const KBestChoice choice = forest.table->Choice(*head, entry);
        EXPECT_EQ(choice.analysis, forest.cheap);
        EXPECT_EQ(choice.left, j);  // the reading of "dog" this alternative stands for
        EXPECT_EQ(choice.right, 0u);
    }
}

// The table starts on alternative 0. With two alternatives, index 2 is out of range, and the throw
// must leave the earlier choice of 1 in place.
TEST(AlternativesSelector, APinnedChoiceBecomesTheSentencesReading) {
    Scored scored(kAmbiguous, 20);
    AlternativesSelector selector(scored.session, scored.state.forest, *scored.table);
    ASSERT_EQ(selector.SelectStretch(kDog, false), 0);
    ASSERT_EQ(selector.GetBestTopScores(), 2u);
    EXPECT_EQ(scored.KBest()[scored.table->chosen].second, kSubjectReading);

    selector.SelectAlternative(1);
    EXPECT_EQ(scored.table->chosen, 1u);
    EXPECT_EQ(scored.KBest()[scored.table->chosen].second, kObjectWithPhrase);
    EXPECT_THROW(selector.SelectAlternative(2), std::out_of_range);
    EXPECT_EQ(scored.table->chosen, 1u);
}

}  // namespace
}  // namespace ej
