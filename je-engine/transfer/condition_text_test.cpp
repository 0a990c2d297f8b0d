/*
 * Checks the text form of conditions at two levels. The fixture tests build a small tree with
 * three bound variables, evaluate whole condition texts through tcond_or and compare the
 * three-valued results, changing properties or services where a case needs it. The ConditionSets
 * tests call the set cutter, the operator scanner and the comparison routines directly, without a
 * tree, to pin down limits and error results.
 */
#include "je-engine/transfer/condition_text.h"

#include <gtest/gtest.h>

#include "je-engine/transfer/node_features.h"
#include "je-engine/transfer/transfer_test_support.h"

namespace je {
namespace {

using transfer_test::TreeFixture;

// Anchor 1 (a verb) with an object 2 and a determiner 3 under it.
class ConditionTextTest : public ::testing::Test, public TreeFixture {
  protected:
    // Variables are bound to the nodes as "1", "2" and "3"; "9" is left unbound on purpose, for
    // the unresolved cases. Conditions read the tree's snapshot, so a test that sets a property
    // later calls Snap() again before it evaluates.
    void SetUp() override {
        const int top = Top("kau", "v", 12);
        State().Work(top).swcnt = 2;
        State().Work(top).number = "d";
        State().Work(top).gender = "m";
        Prop(top, "sem", "hum anim");
        const int obj = Child(top, "obj", "hon", "n", 3);
        // The literal is split before "c" because a hex escape takes every hex digit that follows:
        // "\x02c" in one piece would be a single character. The pieces of this record are what the
        // TW, Tpos, TWinf, TWgrp and TWorig conditions read.
        State().Work(obj).tw =
            "book\tn,x\x01+grp\x02"
            "c\n";
        Prop(obj, "sem", "b c");
        const int det = Child(obj, "det", "sono", "d", 2);
        Snap();
        var_bind(Tree(), 0, "1", 'n', top, -1, -1, 0);
        var_bind(Tree(), 1, "2", 'n', obj, top, 0, 0);
        var_bind(Tree(), 2, "3", 'n', det, obj, 0, 0);
    }
    int Eval(const std::string& text) { return tcond_or(State(), text); }
};

// The unbound variable 9 shows how -1 combines: with a true term, or beside a false alternative,
// the whole stays undetermined. The last case lacks its closing parenthesis and is still read as a
// group.
TEST_F(ConditionTextTest, AndOrAndGroups) {
    const struct {
        const char* text;
        int result;
    } cases[] = {
        {"1.pos=\"v\"&2.pos=\"n\"", 1},
        {"1.pos=\"v\"&2.pos=\"v\"", 0},
        {"1.pos=\"n\"|2.pos=\"n\"", 1},
        {"1.pos=\"n\"|2.pos=\"v\"", 0},
        {"(1.pos=\"n\"|2.pos=\"n\")&3.pos=\"d\"", 1},
        {"!(1.pos=\"n\")", 1},
        {"!(1.pos=\"v\")", 0},
        // Undetermined inside a negated group counts as not holding.
        {"!(1.pos=)", 1},
        {"(1.pos=)", 0},
        {"1.pos=", -1},
        {"1.pos=\"v\"&9.pos=\"v\"", -1},
        {"9.pos=\"v\"|1.pos=\"n\"", -1},
        {"1.pos=\"v*\"", 1},
        {"(1.pos=\"v\"", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.result) << c.text;
}

// Node 1 has the elements hum and anim, node 2 has b and c. "=(hum)" fails on the element count, 2
// against 1, while "=(anim;hum)" shows that order does not matter.
TEST_F(ConditionTextTest, ListComparisons) {
    EXPECT_EQ(Eval("1.sem>(hum)"), 1);
    EXPECT_EQ(Eval("1.sem<(hum;anim;abs)"), 1);
    EXPECT_EQ(Eval("1.sem=(hum)"), 0);
    EXPECT_EQ(Eval("1.sem=(anim;hum)"), 1);
    EXPECT_EQ(Eval("1.sem!>(abs)"), 1);
    EXPECT_EQ(Eval("1.sem!=(hum;anim)"), 0);
    EXPECT_EQ(Eval("1.sem>2.sem"), 0);
}

// The number of node 1 is "d", which agrees with any value, so "p" holds; its gender "m" is an
// ordinary value and differs from "f". Comparing swnum with the text feature pos is undetermined,
// not false.
TEST_F(ConditionTextTest, NumbersAndUnspecifiedNumber) {
    EXPECT_EQ(Eval("1.swnum<\"5\""), 0);
    EXPECT_EQ(Eval("1.swnum>\"5\""), 1);
    EXPECT_EQ(Eval("1.swnum>2.swnum"), 1);
    EXPECT_EQ(Eval("1.CHOKUGO=\"14\""), 1);
    EXPECT_EQ(Eval("1.swnum=2.pos"), -1);
    EXPECT_EQ(Eval("1.number=\"p\""), 1);
    EXPECT_EQ(Eval("1.gender=\"f\""), 0);
}

TEST_F(ConditionTextTest, ExistenceAndTargetWordFields) {
    EXPECT_EQ(Eval("1.sem?"), 1);
    EXPECT_EQ(Eval("1.sem!?"), 0);
    EXPECT_EQ(Eval("1.nothere!?"), 1);
    EXPECT_EQ(Eval("1.nothere!"), 1);
    EXPECT_EQ(Eval("9.sem!?"), 1);
    EXPECT_EQ(Eval("1.psn=\"3\""), 1);
    EXPECT_EQ(Eval("2.TW=\"book\""), 1);
    EXPECT_EQ(Eval("2.Tpos=\"n\""), 1);
    EXPECT_EQ(Eval("2.TWinf=\"x\""), 1);
    EXPECT_EQ(Eval("2.TWgrp=\"grp\""), 1);
    EXPECT_EQ(Eval("2.TWorig=\"c\""), 1);
}

// "ho*" finds "hon", but "late" lies behind the empty word that ends the list and is not found.
// kyokigo knows only '>' and '!>', and head words do not know '>', so those terms are 0. "hon"
// ends in "n", which makes the "!=" case false.
TEST_F(ConditionTextTest, CooccurrenceHeadWordsAndCharacterKinds) {
    State().services.sentenceWords = {"kyou", "hon", "", "late"};
    EXPECT_EQ(Eval("1.kyokigo>(xx;ho*)"), 1);
    EXPECT_EQ(Eval("1.kyokigo!>(xx;ho*)"), 0);
    EXPECT_EQ(Eval("1.kyokigo>\"late\""), 0);
    EXPECT_EQ(Eval("1.kyokigo=\"hon\""), 0);
    EXPECT_EQ(Eval("2.sw.head=\"on\""), 1);
    EXPECT_EQ(Eval("2.sw.head!=(xx;n)"), 0);
    EXPECT_EQ(Eval("2.sw.head>\"on\""), 0);
    Prop(2, "suw", "Abc");
    Snap();
    EXPECT_EQ(Eval("3.suw_char=(abc;x)"), 1);
    EXPECT_EQ(Eval("3.suw_char!=\"abc\""), 0);
}

// '^' gives the elements common to both sides and '+' all of them without repeats. No common
// element still gives a text value, only an empty one. With "d" on one side the other set comes
// back whole. Comparing with "0" asks for emptiness, so it fails once the result is "(c)".
TEST_F(ConditionTextTest, SetExpressions) {
    std::string v;
    EXPECT_EQ(set_expr_eval(State(), "1.sem^2.sem", v, Tree().snap), kValueText);
    EXPECT_EQ(v, "");
    Prop(0, "sem", "anim c");
    Snap();
    set_expr_eval(State(), "1.sem^2.sem", v, Tree().snap);
    EXPECT_EQ(v, "(c)");
    set_expr_eval(State(), "1.sem+2.sem", v, Tree().snap);
    EXPECT_EQ(v, "(anim;c;b)");
    Prop(0, "nu", "d");
    Snap();
    set_expr_eval(State(), "1.nu^2.sem", v, Tree().snap);
    EXPECT_EQ(v, "(b;c)");
    EXPECT_EQ(set_expr_eval(State(), "1.sem^9.sem", v, Tree().snap), -1);
    EXPECT_EQ(Eval("1.sem^2.sem=(c)"), 1);
    EXPECT_EQ(Eval("1.sem^2.sem=\"0\""), 0);
}

// Without a word net a word stands for itself in every relation but those
// that lead to other words; a word net given as a service decides instead.
TEST_F(ConditionTextTest, WordNetRelationsWithAndWithoutAWordNet) {
    const struct {
        const char* text;
        int result;
    } cases[] = {
        {"1.sw.WNsyns=\"(kau)\"", 1},
        {"1.sw.WNcoor=\"(kau)\"", 1},
        {"1.sw.WNhype=\"(kau)\"", 0},
        {"1.sw.WNants=\"(kau)\"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.result) << c.text;
    // This service has an answer for "hype" alone. "syns", which held before, must now fail,
    // showing that the service's empty answer is not replaced by the built-in one.
    State().services.wordNetValue = [](std::string_view, std::string_view relation) {
        return relation == "hype" ? std::string("buy") : std::string();
    };
    EXPECT_EQ(Eval("1.sw.WNhype=\"(buy)\""), 1);
    EXPECT_EQ(Eval("1.sw.WNsyns=\"(kau)\""), 0);
}

// A table size of 3 keeps two of four elements. A lone "(" is one element, a missing ')' does no
// harm, and an element of 150 characters is cut to swllen - 1, that is 99.
TEST(ConditionSets, TableSizeKeepsOneLessElement) {
    std::vector<std::string> e;
    EXPECT_EQ(tsetmem("(a;b;c;d)", e, 3), 2);
    EXPECT_EQ(e, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(tsetmem("plain", e, 30), 1);
    EXPECT_EQ(tsetmem("(", e, 30), 1);
    EXPECT_EQ(tsetmem("", e, 30), 0);
    EXPECT_EQ(tsetmem("(a;b", e, 30), 2);
    EXPECT_EQ(tsetmem("(" + std::string(150, 'x') + ")", e, 30), 1);
    EXPECT_EQ(e[0].size(), 99u);
}

// "!&" shows that '&' ends a term just as the end of the text does. The last check starts at
// position 2, behind the ')', because a function call is recognised only from the end of its term.
TEST(ConditionSets, OperatorScanner) {
    const struct {
        const char* text;
        ScanResult kind;
        const char* op;
    } cases[] = {
        {"=", ScanResult::Operator, "="},    {"!=x", ScanResult::Operator, "!="},
        {"!?", ScanResult::NotExists, "!?"}, {"!&", ScanResult::NotExists, "!"},
        {"?", ScanResult::Exists, "?"},      {"!x", ScanResult::Operand, ""},
        {"", ScanResult::Error, ""},         {"?x", ScanResult::Operand, ""},
    };
    for (const auto& c : cases) {
        std::size_t pos = 0;
        std::string op;
        EXPECT_EQ(op_scan(c.text, pos, op), c.kind) << c.text;
        EXPECT_EQ(op, c.op) << c.text;
    }
    std::size_t pos = 2;
    std::string op;
    EXPECT_EQ(op_scan("f)", pos, op), ScanResult::FunctionCall);
}

// tcond_text_compare takes the right value first, so "(a)" is the right side and "a b" the left.
// The unknown operators "~" and "?=" must give -1, and resemble_check gives 0 for '<' even with
// equal texts.
TEST(ConditionSets, ComparisonRoutines) {
    int error = 0;
    EXPECT_EQ(number_compare("!<", 5, 5, error), 1);
    EXPECT_EQ(number_compare("<", 300, 5, error), 0);  // bytes
    EXPECT_EQ(number_compare("~", 1, 1, error), -1);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(tcond_text_compare(false, "(a)", "a b", "=", error), 0);
    EXPECT_EQ(tcond_text_compare(false, "a", "(a b)", "!=", error), 1);
    EXPECT_EQ(tcond_text_compare(false, "x", "", "?=", error), -1);
    EXPECT_EQ(tcond_text_compare(true, "0", "", "=", error), 1);
    EXPECT_EQ(set_cover("(\"\")", "", 2, true), 1);
    EXPECT_EQ(suw_char_check("ABC", "(abc)", "="), 1);
    EXPECT_EQ(suw_char_check("Abc", "(abc)", "!="), 0);
    EXPECT_EQ(resemble_check("abc", "abc", "<"), 0);
}

}  // namespace
}  // namespace je
