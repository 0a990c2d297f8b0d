/*
 * Builds small trees with the transfer fixture, places their words around a given start sequence
 * and compares the result as source words. The grammar holds a single ordering rule, so labels
 * with a rule, without one, and the fixed "parl" and "parr" can be told apart.
 */
#include "je-engine/generation/grammar/word_placement.h"

#include <gtest/gtest.h>

#include "je-engine/transfer/transfer_test_support.h"

namespace je {
namespace {

class Placement : public ::testing::Test {
  protected:
    // "adn" is ordered before its parent; the kSeqEnd element after it ends the search through the
    // rules.
    void SetUp() override {
        SequenceElement order;
        order.flags = kOrderBefore;
        order.pattern = grammar_.AddText("adn");
        grammar_.rules.push_back(order);
        SequenceElement end;
        end.flags = kSeqEnd;
        grammar_.rules.push_back(end);
    }
    // The source words of the sequence after placing the rest around `placed`.
    std::string Place(std::vector<int> sequence, int* result = nullptr) {
        // The tree is rebuilt on each call, so all words must be added to the fixture before
        // Place.
        tree_ = generation_tree_from(t_.Tree().work, t_.Area());
        WordPlacement placement(grammar_, tree_);
        const int r = placement.seq_place_all(sequence);
        if (result) *result = r;
        std::string out;
        for (int w : sequence) out += (out.empty() ? "" : " ") + tree_.words[std::size_t(w)].sw;
        return out;
    }

    transfer_test::TreeFixture t_;
    Grammar grammar_;
    GenerationTree tree_;
};

TEST_F(Placement, LeftAndRightOfTheParentsStretch) {
    const int root = t_.Top("root");
    const int child = t_.Child(root, "parl", "child");
    t_.Child(child, "parl", "grandchild");
    const int right1 = t_.Child(root, "parr", "right1");
    t_.Child(right1, "parr", "under1");
    t_.Child(root, "parr", "right2");
    // "under1" is placed before "right2" is looked at, so the right edge is then "under1" at 4 and
    // "right2" goes to 5.
    EXPECT_EQ(Place({root}), "grandchild child root right1 under1 right2");
}

TEST_F(Placement, OrderingRulesAndTheDefault) {
    const int root = t_.Top("file");
    t_.Child(root, "adn", "new");
    t_.Child(root, "other", "now");
    EXPECT_EQ(Place({root}), "new file now");
}

TEST_F(Placement, WordsAlreadyPlacedStay) {
    const int root = t_.Top("root");
    const int a = t_.Child(root, "parr", "a");
    // "parr" would put "a" on the right, but a word already in the sequence is not moved.
    EXPECT_EQ(Place({a, root}), "a root");
}

TEST_F(Placement, AParentOutsideTheSequenceStopsTheWalk) {
    const int root = t_.Top("root");
    t_.Child(root, "parl", "child");
    int result = 1;
    // The root itself is not inserted by the walk, so an empty sequence offers "child" no parent
    // to stand beside.
    EXPECT_EQ(Place({}, &result), "");
    EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace je
