/*
 * Tests how parts are collected from a full name and handed to later nodes, on a small tree built
 * through the fixture. State().nameParts is looked at directly between the split, apply and clear
 * steps. The renderings are EUC-JP byte strings, so a div count of two characters covers four
 * bytes.
 */
#include "je-engine/transfer/name_parts.h"

#include <gtest/gtest.h>

#include "je-engine/transfer/transfer_test_support.h"

namespace je {
namespace {

using transfer_test::TreeFixture;

// EUC-JP katakana: ta, ro, u, ya, ma, da and the long mark.
const std::string kTa = "\xA5\xBF", kRo = "\xA5\xED", kU = "\xA5\xA6", kYa = "\xA5\xE4",
                  kMa = "\xA5\xDE", kDa = "\xA5\xC0", kLong = "\xA1\xBC";

class NamePartsTest : public ::testing::Test, public TreeFixture {};

// The space parts the rendering into two runs, which match the two words in order. Of the later
// nodes only the one with pos nam is filled; the n node shows that an equal word is not enough.
TEST_F(NamePartsTest, FullNameLendsItsPartsToLaterNodes) {
    const int full = Top("taro yamada", "nam");
    State().Work(full).tw = kTa + kRo + kLong + " " + kYa + kMa + kDa + "\tnam\n";
    const int later = Node("yamada", "nam");
    const int other = Node("yamada", "n");
    EXPECT_EQ(word_count("taro  yamada "), 2);
    EXPECT_EQ(katakana_run_count(State().Work(full).tw), 2);
    person_name_split(State(), full);
    ASSERT_EQ(State().nameParts.size(), 2u);
    EXPECT_EQ(State().nameParts[0].rendering, kTa + kRo + kLong);
    name_parts_apply(State());
    EXPECT_EQ(State().Work(later).tw, kYa + kMa + kDa);
    EXPECT_EQ(State().Work(other).tw, "");
    name_parts_clear(State());
    EXPECT_TRUE(State().nameParts.empty());
}

TEST_F(NamePartsTest, DivisionAttributeSplitsTwoWordNames) {
    const int two = Top("a b", "nam");
    // This is one unbroken run against two words, so only div can split it. The literal is cut
    // after \x01 because the d of div would count as a hex digit.
    State().Work(two).tw = kTa + kRo + kYa + kMa +
                           "\tnam\x01"
                           "div=o2\n";
    person_name_split(State(), two);
    ASSERT_EQ(State().nameParts.size(), 2u);
    EXPECT_EQ(State().nameParts[0].word, "b");
    EXPECT_EQ(State().nameParts[0].rendering, kTa + kRo);
    EXPECT_EQ(State().nameParts[1].word, "a");
    EXPECT_EQ(State().nameParts[1].rendering, kYa + kMa);
    name_parts_clear(State());
    // Three words match neither the single run nor the two words that div needs, so nothing is
    // stored.
    const int three = Node("a b c", "nam");
    State().Work(three).tw = kTa + kRo + kYa + kMa +
                             "\tnam\x01"
                             "div=2\n";
    person_name_split(State(), three);
    EXPECT_TRUE(State().nameParts.empty());
}

TEST_F(NamePartsTest, TableHoldsOneHundredParts) {
    // Sixty calls offer 120 pairs, and the last 20 are ignored.
    for (int i = 0; i < 60; ++i) name_parts_store(State(), "p q", kTa + " " + kRo);
    EXPECT_EQ(State().nameParts.size(), 100u);
    // The div route obeys the same limit.
    name_parts_store_div(State(), "1", "x y", kTa + kRo);
    EXPECT_EQ(State().nameParts.size(), 100u);
}

}  // namespace
}  // namespace je
