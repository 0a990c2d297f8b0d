/*
 * Checks the way from a range of Japanese bytes to the pinned source stretch, on a small hand-made
 * tree over a real parse. The tree has a root and two children whose forest nodes come from the
 * best reading, so the expected stretches can be read off the ranges.
 */
#include "ej-engine/transfer/japanese_selection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ej-engine/parse/kbest_test_sentence.h"

namespace ej {
namespace {

using testing::kAmbiguous;
using testing::Scored;

JapaneseNodePtr RangedNode(std::uint16_t start, std::uint16_t end, const ParseNode* parseNode) {
    auto node = std::make_unique<JapaneseTreeNode>();
    node->targetStart = start;
    node->targetEnd = end;
    node->parseNode = parseNode;
    return node;
}

// "dog barks of the cat" in its best reading: the subject's Japanese at
// 0..10, the verb phrase's at 10..30.
struct TranslatedSentence {
    // The selector is built from the members of `scored`, so `scored` has to be declared before
    // it.
    Scored scored{kAmbiguous, 20};
    JapaneseNodePtr root;
    AlternativesSelector selector{scored.session, scored.state.forest, *scored.table};

    TranslatedSentence() {
        const ParseNode& head = *scored.table->SentenceChoice(scored.state.forest.heads, 0).first;
        const ParseDerivation& subjectAndVerb = *head.derivations;
        // The cases below rely on the left part being the subject at source bytes 0..3.
        EXPECT_EQ(NodeSourceRange(scored.session, *subjectAndVerb.left), (SourceStretch{0, 3}));
        root = RangedNode(0, 30, &head);
        AppendChild(*root, RangedNode(0, 10, subjectAndVerb.left));
        AppendChild(*root, RangedNode(10, 30, subjectAndVerb.right));
    }
};

TEST(JapaneseSelection, PinsTheStretchTheSelectedJapaneseTranslates) {
    struct Case {
        JapaneseRange request;
        bool exact;
        SourceStretch pinned;
    };
    for (const Case& c : {
             Case{{2, 5}, false, {0, 3}},      // inside the subject's Japanese
             Case{{12, 20}, false, {4, 20}},   // inside the verb phrase's
             Case{{25, 400}, false, {4, 20}},  // clipped to the text
             Case{{8, 12}, false, {0, 20}},    // across both: the sentence
             Case{{0, 30}, true, {0, 20}},
         }) {
        // A new sentence for each case, so that a pin left by one cannot satisfy the next.
        TranslatedSentence sentence;
        SCOPED_TRACE(std::to_string(c.request.start) + ".." + std::to_string(c.request.end));
        EXPECT_EQ(SelectJapaneseStretch(sentence.selector, *sentence.root, c.request, c.exact), 0);
        EXPECT_EQ(sentence.selector.Pinned(), c.pinned);
    }
}

TEST(JapaneseSelection, AKnownStretchCoveringTheSelectionComesBeforeTheTree) {
    TranslatedSentence sentence;
    // The known stretch pairs source 0..20 with Japanese 0..10. The tree alone would give 0..3 for
    // the selection 2..5, so the result shows which of the two was asked.
    sentence.selector.SetKnownStretches({{{0, 20}, 0, 10}});
    ASSERT_EQ(SelectJapaneseStretch(sentence.selector, *sentence.root, {2, 5}, false), 0);
    EXPECT_EQ(sentence.selector.Pinned(), (SourceStretch{0, 20}));
}

TEST(JapaneseSelection, NothingToPinBeyondTheTextOrWithoutAForestNode) {
    TranslatedSentence sentence;
    // The text ends at 30 and the end is exclusive, so a selection starting at 30 is already
    // outside.
    EXPECT_EQ(SelectJapaneseStretch(sentence.selector, *sentence.root, {30, 40}, false),
              AlternativesSelector::kNoStretch);
    // Only the root covers 8..12, so without its forest node nothing is left to pin.
    sentence.root->parseNode = nullptr;
    EXPECT_EQ(SelectJapaneseStretch(sentence.selector, *sentence.root, {8, 12}, false),
              AlternativesSelector::kNoStretch);
    EXPECT_FALSE(sentence.selector.IsPinned());
}

TEST(JapaneseSelection, AlternativesOfAJapaneseSelection) {
    TranslatedSentence sentence;
    ASSERT_EQ(SelectJapaneseStretch(sentence.selector, *sentence.root, {2, 5}, false), 0);
    EXPECT_EQ(sentence.selector.GetBestTopScores(), 2u);
    const auto alternatives = sentence.scored.KBest();
    ASSERT_EQ(alternatives.size(), 2u);
    // Pinning the subject leaves its two readings, "dog" as a noun and as a verb.
    EXPECT_NE(alternatives[0].second.find("(N[S] dog)"), std::string::npos);
    EXPECT_NE(alternatives[1].second.find("(VT01[S] dog)"), std::string::npos);
}

}  // namespace
}  // namespace ej
