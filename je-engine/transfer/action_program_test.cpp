/*
 * Runs action programs against a small matched tree and checks what they leave in the nodes'
 * features and properties. The fixture matches a three-element pattern, so variables 1, 2 and 3
 * stand on nodes 0, 1 and 2. Tests act through Run and read the result back by node index; an
 * absent property reads as "none".
 */
#include "je-engine/transfer/action_program.h"

#include <gtest/gtest.h>

#include "je-engine/transfer/transfer_test_support.h"

namespace je {
namespace {

using transfer_test::MakeRule;
using transfer_test::TreeFixture;

// Variables 1, 2 and 3 on a verb, its object and the object's determiner.
class ActionProgramTest : public ::testing::Test, public TreeFixture {
  protected:
    void SetUp() override {
        const int top = Top("kau", "v", 1);
        const int obj = Child(top, "obj", "hon", "n", 2);
        Child(obj, "det", "sono", "d", 3);
        Snap();
        Use(MakeRule("_=1 ( obj=2 ( det=3 ) )"));
        ASSERT_EQ(pattern_match_at(State(), top, kTextConditions, 1), 0);
    }
    // The 0 expected here also covers statements that change nothing, such as those naming the
    // unbound variable 9.
    void Run(const std::string& text) { EXPECT_EQ(tlistact_program(State(), text), 0); }
    NodeFeatures& F(int node) { return State().Work(node); }
};

TEST_F(ActionProgramTest, PartOfSpeechKinds) {
    // setf fills only an empty field, so "v" stays; modf below overwrites it and keeps the old
    // value in ppos.
    Run("setf(1;(pos;\"n\"))");
    EXPECT_EQ(F(0).pos, "v");
    Run("modf(1;(pos;\"adj\"))");
    EXPECT_EQ(F(0).pos, "adj");
    EXPECT_EQ(PropOf(0, "ppos"), "v");
    // The field keeps four characters, so "abcde" is stored as "abcd", which the ab* of the next
    // statement then matches.
    Run("modf(2;(pos;\"abcde\"))");
    EXPECT_EQ(F(1).pos, "abcd");
    Run("delf(2;(pos;\"ab*\"));setf(2;(subpos;\"x\"))");
    EXPECT_EQ(F(1).pos, "");
    EXPECT_EQ(F(1).subpos, "x");
    Run("setf(9;(pos;\"x\"))");
    EXPECT_EQ(F(2).pos, "d");
}

TEST_F(ActionProgramTest, AddedModifiersGoToFurtherProperties) {
    Run("apnf(1;(mod;\"a\"));apnf(1;(mod;\"b\"));apnf(1;(mod;\"c\"))");
    EXPECT_EQ(PropOf(0, "mod"), "a");
    EXPECT_EQ(PropOf(0, "mod2"), "b");
    EXPECT_EQ(PropOf(0, "mod3"), "c");
    // Overwriting mod also clears the further properties that apnf had opened.
    Run("modf(1;(mod;\"z\"))");
    EXPECT_EQ(PropOf(0, "mod"), "z");
    EXPECT_EQ(PropOf(0, "mod2"), "none");
    Run("delf(1;(mod;\"\"))");
    EXPECT_EQ(PropOf(0, "mod"), "none");
}

TEST_F(ActionProgramTest, PropertyCopiesKeepTheDestinationsKtpos) {
    Prop(0, "x", "1");
    Prop(0, "ktpos", "k1");
    Prop(1, "x", "2");
    Prop(1, "y", "3");
    Prop(1, "ktpos", "k2");
    // scpp adds only what the destination lacks: y arrives, x keeps its 1. mcpp below replaces x
    // as well.
    Run("scpp(1;2)");
    EXPECT_EQ(PropOf(0, "x"), "1");
    EXPECT_EQ(PropOf(0, "y"), "3");
    Run("mcpp(1;2)");
    EXPECT_EQ(PropOf(0, "x"), "2");
    EXPECT_EQ(PropOf(0, "ktpos"), "k1");
    Run("mcpf(3;2)");
    EXPECT_EQ(F(2).sw, "hon");
    EXPECT_EQ(F(2).pos, "n");
    Run("mcpp(1;9)");
}

TEST_F(ActionProgramTest, SetparMakesOneTopNode) {
    Run("setpar(2)");
    for (int n = 0; n < 3; ++n) EXPECT_EQ(Tree().work.tnode[n].top, n == 1 ? 1 : 0);
    EXPECT_EQ(Tree().work.tnode[1].rnodep[0], kNoNode);
    // Neither an unbound variable nor a missing argument disturbs the top node already set.
    Run("setpar(9);setpar");
    EXPECT_EQ(Tree().work.tnode[1].top, 1);
}

TEST_F(ActionProgramTest, StatementsAreCutAtKeywords) {
    std::vector<std::string> s;
    action_statements("setf(1;(sw;\"a;modf\"));mknode(x);modf(2;(sw;\"b\"));", s);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1], "mknode(x)");
    // The ';' before the inner modf lies within parentheses and does not cut, and x and y are no
    // keywords, so they stay with the second statement.
    action_statements("setf(1;(a;(x;modf)));modf(2;(b;\"\\(\"));x;y", s);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1], "modf(2;(b;\"\\(\"));x;y");
    Run("setf(1;(sw;\"a\"));mknode(3;(foo;\"m\"));modf(2;(sw;\"b\"))");
    EXPECT_EQ(F(1).sw, "b");
    // The unknown statement ran with the latest kind before it.
    EXPECT_EQ(PropOf(2, "foo"), "m");
    Run("setf(1;(sw;\"" + std::string(900, 'x') + "\"))");
    EXPECT_EQ(F(0).sw, "kau");
    // A literal past 149 characters is refused; the pairs after it still apply.
    Run("modf(1;(foo;\"" + std::string(150, 'x') + "\")(bar;\"y\"))");
    EXPECT_EQ(PropOf(0, "foo"), "none");
    EXPECT_EQ(PropOf(0, "bar"), "y");
}

TEST_F(ActionProgramTest, ValuesFromReferencesSubPairsAndGlobals) {
    Run("modf(1;(foo;2.sw))");
    EXPECT_EQ(PropOf(0, "foo"), "hon");
    Run("modf(1;(st;(a;\"x\")(b;2.sw)(c;9.sw)))");
    EXPECT_EQ(PropOf(0, "st.a"), "x");
    EXPECT_EQ(PropOf(0, "st.b"), "hon");
    EXPECT_EQ(PropOf(0, "st.c"), "none");
    Run("modf(1;(bar;9.sw))");
    EXPECT_EQ(PropOf(0, "bar"), "none");
    Prop(1, "sem", "hum anim");
    // A parenthesised value that holds no pairs is stored as text, without its outer parentheses.
    Run("modf(3;(sem;(abs;con)));setf(1;(sem;2.sem))");
    EXPECT_EQ(PropOf(2, "sem"), "abs;con");
    EXPECT_EQ(PropOf(0, "sem"), "hum anim");
    Run("modf(2;(flag;\"7\"));setf(2;(swnum;\"9\"));modf(3;(swnum;\"9\"))");
    EXPECT_EQ(F(1).flag, 7);
    EXPECT_EQ(F(1).swnum, 2);
    EXPECT_EQ(F(2).swnum, 9);
    Run("modf($;(bbvar;\"on\"))");
    std::string v;
    EXPECT_EQ(prop_test_current(Area(), "bbvar", v), 1);
    EXPECT_EQ(v, "on");
}

TEST_F(ActionProgramTest, TposRewritesTheFirstLinesTail) {
    // The literal is split after \x02 because the f that follows would otherwise be read as
    // another hex digit.
    F(1).tw =
        "book\tn,inf\x02"
        "fl\nbooks\tn\n";
    Run("setf(2;(Tpos;\"v\"))");
    EXPECT_EQ(F(1).tw,
              "book\tn,inf\x02"
              "fl\nbooks\tn\n");
    // Only the part between tab and comma changes, from n to vt; the rest of the first line stays
    // and the second line is dropped.
    Run("modf(2;(Tpos;\"vt\"))");
    EXPECT_EQ(F(1).tw,
              "book\tvt,inf\x02"
              "fl\n");
    F(2).tw = "notab\n";
    Run("modf(3;(Tpos;\"vt\"))");
    EXPECT_EQ(F(2).tw, "notab\n");
}

}  // namespace
}  // namespace je
