/*
 * Runs the reduction on a tiny hand-linked lattice and checks when the short words under a longer
 * one are taken out. SetUp builds two paths from word 0 to the end word, and each test then
 * reduces up to the end word's End() and looks at which words and links remain. A reduction may
 * change the lattice for good, so a test that needs several runs builds the lattice again before
 * each one.
 */
#include "je-engine/morphology/lattice_reduction.h"

#include <gtest/gtest.h>

#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

// 「あい」 over the chain 「あ」「い」, both between the sentence start and end.
class Reduction : public ::testing::Test {
  protected:
    void SetUp() override {
        lattice_.Reset();
        long_ = Add(1, 2, "あい");
        a_ = Add(1, 1, "あ");
        i_ = Add(2, 1, "い");
        // Both paths must arrive here: 1 + 2 for the long word, 1 + 1 + 1 for the chain, so the
        // end word starts at 3.
        end_ = Add(3, 1, "");
        lattice_.SetEnd(end_);
        lattice_.swlist_link(0, long_);
        lattice_.swlist_link(0, a_);
        lattice_.swlist_link(a_, i_);
        lattice_.swlist_link(long_, end_);
        lattice_.swlist_link(i_, end_);
    }
    int Add(int start, int length, const char* utf8) {
        const int w = lattice_.Append();
        // A negative index must not reach the writes below, so a full lattice fails the test and
        // returns first.
        if (w < 0) {
            ADD_FAILURE() << "the lattice is full";
            return w;
        }
        lattice_[w].start = static_cast<std::uint8_t>(start);
        lattice_[w].length = static_cast<std::uint8_t>(length);
        const std::string surface = testing::Euc(utf8);
        std::snprintf(lattice_[w].surface, sizeof lattice_[w].surface, "%s", surface.c_str());
        return w;
    }
    // Runs one reduction in which every chain word gets the same answer. The chain counts as kept
    // only if both its words live and word 0 still links to its first word, since a cut link alone
    // takes it off the path. The long word has to survive either way.
    bool ChainKept(std::uint8_t connKind, bool givesWay) {
        lattice_.Connection(long_).conn_kind = connKind;
        LatticeReduction reduction(lattice_, [&](const SourceWord&) { return givesWay; });
        EXPECT_EQ(reduction.lattice_reduce(lattice_[end_].End()), 0);
        EXPECT_TRUE(lattice_[long_].Live());
        return lattice_[a_].Live() && lattice_[i_].Live() &&
               lattice_[0].succ.contains(static_cast<std::uint8_t>(a_));
    }

    SourceWordLattice lattice_;
    int long_ = 0, a_ = 0, i_ = 0, end_ = 0;
};

TEST_F(Reduction, AChainUnderALongWordGoesWhenItsWordsGiveWay) { EXPECT_FALSE(ChainKept(0, true)); }

TEST_F(Reduction, TheRuleSetAndTheConnectionKindDecide) {
    struct Case {
        std::uint8_t connKind;
        bool givesWay;
        bool kept;
    };
    // '1' (addresses) cuts whatever the chain words are; '0' is never a long word.
    const Case cases[] = {{0, false, true}, {'1', false, false}, {'0', true, true}};
    for (const auto& c : cases) {
        // Without a fresh lattice the '0' case would start from the chain that the '1' case has
        // just cut.
        SetUp();
        EXPECT_EQ(ChainKept(c.connKind, c.givesWay), c.kept) << int(c.connKind);
    }
}

TEST_F(Reduction, EveryChainWordMustGiveWay) {
    // Only the first or only the last word of the chain giving way keeps it.
    for (const char* givingWay : {"あ", "い"}) {
        SetUp();
        const std::string surface = testing::Euc(givingWay);
        // The answer differs by word here: with "あ" giving way, "い" does not, and the other way
        // round in the second run.
        LatticeReduction reduction(lattice_,
                                   [&](const SourceWord& word) { return surface == word.surface; });
        EXPECT_EQ(reduction.lattice_reduce(lattice_[end_].End()), 0);
        EXPECT_TRUE(lattice_[a_].Live() && lattice_[i_].Live()) << givingWay;
        EXPECT_TRUE(lattice_[0].succ.contains(static_cast<std::uint8_t>(a_))) << givingWay;
    }
}

}  // namespace
}  // namespace je
