/*
 * Checks expression values and the rule filters on small hand-built trees. Each tree is built in
 * the working copy and then copied by Snap(), because node_case_mask sees only the snapshot.
 */
#include "je-engine/transfer/value_expressions.h"

#include <gtest/gtest.h>

#include "je-engine/transfer/transfer_test_support.h"

namespace je {
namespace {

using transfer_test::MakeRule;
using transfer_test::TreeFixture;

// Inheriting the fixture lets tests call its tree helpers directly, and each test starts with a
// fresh property area and state.
class ValueExpressionTest : public ::testing::Test, public TreeFixture {};

TEST_F(ValueExpressionTest, ConcatenationCarriesTheReferencedDicnum) {
    const int top = Top("kau");
    const int obj = Child(top, "obj", "hon");
    State().Work(obj).tw = "book";
    State().Work(obj).dicnum = 0x01020304;
    Snap();
    Use(MakeRule("_=1 ( obj=2 )"));
    // Binds variable 2 to the obj child, which 2.TW below relies on.
    ASSERT_EQ(pattern_match_at(State(), top, kTextConditions, 1), 0);
    std::size_t pos = 0;
    std::string out, ref, dicnum;
    bool flag = false;
    // The escaped ')' and the '+' after it belong to the literal. The ')' at index 12 ends the
    // expression, so pos becomes 13 and "rest" is left unread.
    ASSERT_EQ(tw_value_expr(State(), "(a\\)+ )+2.TW)rest", pos, "TW", out, ref, dicnum, flag, top),
              0);
    EXPECT_EQ(out, "a)+ book");
    EXPECT_TRUE(flag);
    // The dicnum keeps its binary form, a 0xFE byte and four bytes with the highest first; only
    // text joined into out is turned into decimal.
    EXPECT_EQ(dicnum, std::string("\xFE\x01\x02\x03\x04", 5));
    EXPECT_EQ(pos, 13u);
    pos = 0;
    // The rule has no variable 9, so the reference fails after the literal was read.
    EXPECT_EQ(tw_value_expr(State(), "(a)+9.TW)", pos, "TW", out, ref, dicnum, flag, top), -1);
    // Over-long literals are cut back to their last whole line.
    pos = 0;
    // The limit is reached among the y characters, so the cut goes back to the line feed at index
    // 400 and leaves 401 characters.
    const std::string text = "(" + std::string(400, 'x') + "\n" + std::string(400, 'y') + ")";
    ASSERT_EQ(tw_value_expr(State(), text, pos, "TW", out, ref, dicnum, flag, top), 0);
    EXPECT_EQ(out, std::string(400, 'x') + "\n");
}

TEST_F(ValueExpressionTest, CaseMasksAndLabelTests) {
    const int verb = Top("kau", "vt");
    Child(verb, "subj", "a");
    Child(verb, "obj", "b");
    Prop(verb, "voi", "pass");
    const int noun = Node("hon", "n");
    Connect(verb, noun, "adv");
    Child(noun, "adjn", "c");
    Child(noun, "det", "d");
    const int leaf = Node("x", "d");
    Snap();
    std::uint8_t mask = 0;
    // Made after Snap(), which would overwrite it. Slot 2 is the adv arc, so 0x04 stays clear and
    // 0x01, 0x02, 0x10 and 0x20 add up to 0x33.
    Tree().snap.tnode[verb].arcf[2] = kDeletedArc;
    node_case_mask(State(), verb, mask);
    EXPECT_EQ(mask, 0x33);
    node_case_mask(State(), noun, mask);
    EXPECT_EQ(mask, 0x10 | 0x40 | 0x03 | 0x08);
    node_case_mask(State(), leaf, mask);
    EXPECT_EQ(mask, 0xC0);

    CaseLabelIndexes idx{{1, 2, 3, 4}, {5, 6, 7, 8}};
    EXPECT_EQ(case_mask_match(idx, 0x00, 2, 0), 1);  // no children
    EXPECT_EQ(case_mask_match(idx, 0x33, 2, 0), 0);  // obj already there
    EXPECT_EQ(case_mask_match(idx, 0x33, 3, 0), 1);
    // Label 3 is verb slot 2, missing from 0x33; setting sw alone turns the mismatch into 0.
    EXPECT_EQ(case_mask_match(idx, 0x33, 3, 1), 0);
    // Label 6 is noun slot 1, where a missing label stays a mismatch even with sw set.
    EXPECT_EQ(case_mask_match(idx, 0x50, 6, 1), 1);
    EXPECT_EQ(case_mask_match(idx, 0x50, 9, 0), 0);
    EXPECT_EQ(case_mask_match(idx, 0xD0, 1, 0), 0);

    EXPECT_EQ(rule_label_pattern_test("", "obj"), 1);
    EXPECT_EQ(rule_label_pattern_test("*x", "obj"), 0);
    EXPECT_EQ(rule_label_pattern_test("ob?", "obj"), 0);
    EXPECT_EQ(rule_label_pattern_test("suba", "obj"), 0);
    EXPECT_EQ(rule_label_pattern_test("subj", "*12"), 0);
    EXPECT_EQ(rule_label_pattern_test("subj", "*1a"), 1);
}

}  // namespace
}  // namespace je
