/*
 * Exercises the matcher on small trees, first with text conditions and then with a compiled
 * condition table. Tests build a tree with Top and Child, call Snap because matching reads the
 * snapshot, and install a rule with Use before matching. In the pattern strings "_=1" is the root
 * named "1" and "obj=2" a child named "2" reached by an obj arc. The expected numbers are those of
 * pattern_match_at: 0 for a match, 1 for none, 2 for a failed early check.
 */
#include "je-engine/transfer/source_match.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "je-engine/transfer/condition_compiler.h"
#include "je-engine/transfer/transfer_test_support.h"

namespace je {
namespace {

using transfer_test::MakeRule;
using transfer_test::TreeFixture;

class SourceMatchTest : public ::testing::Test, public TreeFixture {
  protected:
    // Use must come first, because the matcher takes its pattern from the state. The rule is
    // installed anew on each call, so elements dropped by one match do not affect the next.
    int Match(const TransferRule& rule, int anchor, int climb = 1) {
        Use(rule);
        return pattern_match_at(State(), anchor, kTextConditions, climb);
    }
};

// Slot 0 holds the anchor and slot 1 the root, so with the anchor as root the name "1" appears
// twice and the first child gets slot 2.
TEST_F(SourceMatchTest, RootAnchorIsBoundTwice) {
    const int top = Top("kau");
    const int obj = Child(top, "obj", "hon");
    Snap();
    ASSERT_EQ(Match(MakeRule("_=1 ( obj=2 )"), top), 0);
    EXPECT_EQ(Tree().varlst[0].name, "1");
    EXPECT_EQ(Tree().varlst[1].name, "1");
    EXPECT_EQ(Tree().varlst[1].value, top);
    EXPECT_EQ(Tree().varlst[2].name, "2");
    EXPECT_EQ(Tree().varlst[2].value, obj);
    EXPECT_EQ(Tree().bindings[2].parent, top);
    EXPECT_EQ(Tree().bindings[2].arc, 0);
    // The root is bound without a parent arc.
    EXPECT_EQ(Tree().bindings[1].parent, -1);
    EXPECT_EQ(Match(MakeRule("_=1 ( subj=2 )"), top), 1);
}

// A rule made current holds exactly its own patterns, active and untried,
// whatever longer or shorter rule was tried and marked before it, and
// whether or not it knows how much of its patterns is used.
TEST_F(SourceMatchTest, RuleSetupLeavesNothingOfTheRuleBefore) {
    const int top = Top("kau");
    Child(Child(top, "obj", "hon"), "mod", "akai");
    Snap();
    // Fills in the used lengths, so the sequence can mix rules that know them with plain copies
    // that do not.
    auto counted = [](TransferRule rule) {
        rule.sourceUsed = pattern_used(rule.source);
        rule.targetUsed = pattern_used(rule.target);
        return rule;
    };
    const TransferRule longRule = MakeRule("_=1 ( obj=2 ( mod=3 ) subj?=4 )", "_=1 ( obj=3 )");
    const TransferRule shortRule = MakeRule("_=1 ( obj=2 )");
    const TransferRule nodeRule = MakeRule("_=1");
    // Goes from long to short and back, with and without counts, so that leftovers of a longer
    // rule would show up in a shorter one.
    const std::vector<TransferRule> sequence = {
        counted(longRule), counted(shortRule), longRule,           counted(nodeRule),
        counted(longRule), nodeRule,           counted(shortRule), counted(longRule),
    };
    for (std::size_t step = 0; step < sequence.size(); ++step) {
        const TransferRule& rule = sequence[step];
        // The result is of no interest here; the call is made for the marks it leaves.
        Match(rule, top);
        // Matching marks elements up to the end mark; the marks must not
        // outlive the rule either.
        for (PatternElement& e : State().source) {
            // The end mark is marked too, before the loop stops at it.
            e.tried = 1, e.active = 0;
            if (e.Empty()) break;
        }
        Use(rule);
        for (const auto& [got, want] :
             {std::pair{&State().source, &rule.source}, std::pair{&State().target, &rule.target}})
            for (int i = 0; i < kPatternElements; ++i) {
                const PatternElement &g = (*got)[std::size_t(i)], &w = (*want)[std::size_t(i)];
                SCOPED_TRACE(testing::Message() << "step " << step << " element " << i);
                EXPECT_EQ(g.label, w.label);
                EXPECT_EQ(g.name, w.name);
                EXPECT_EQ(g.arcMode, w.arcMode);
                EXPECT_EQ(g.nodeMode, w.nodeMode);
                EXPECT_EQ(g.condition, w.condition);
                EXPECT_EQ(g.target, w.target);
                EXPECT_EQ(g.active, 1);
                EXPECT_EQ(g.tried, 0);
            }
    }
}

// First obj is there but has no det, so its subtree fails, no other arc is left and the negation
// holds with "2" unbound. Once det is added the subtree matches and the rule fails. A missing subj
// arc satisfies the negation at once.
TEST_F(SourceMatchTest, NegatedElementFailsOnlyWhenItsSubtreeMatches) {
    const int top = Top("kau");
    const int obj = Child(top, "obj", "hon");
    Snap();
    const TransferRule rule = MakeRule("_=1 ( !obj=2 ( det=3 ) )");
    EXPECT_EQ(Match(rule, top), 0);
    EXPECT_EQ(var_find(Tree(), "2"), -1);
    Child(obj, "det", "sono");
    Snap();
    EXPECT_EQ(Match(rule, top), 1);
    EXPECT_EQ(Match(MakeRule("_=1 ( !subj=2 )"), top), 0);
}

// Both arcs fit obj, but the condition rejects the word "a", so the search goes on to arc 1. "#1"
// selects the second condition text; the first place is the one for a global condition.
TEST_F(SourceMatchTest, ElementConditionPicksTheSecondCandidate) {
    const int top = Top("kau");
    Child(top, "obj", "a");
    const int second = Child(top, "obj", "b");
    Snap();
    ASSERT_EQ(Match(MakeRule("_=1 ( obj=2#1 )", "", {"", "2.sw=\"b\""}), top), 0);
    EXPECT_EQ(Var("2"), second);
    EXPECT_EQ(Tree().bindings[2].arc, 1);
    EXPECT_EQ(Match(MakeRule("_=1 ( obj=2#1 )", "", {"", "2.sw=\"c\""}), top), 1);
}

// The elements are iobj at 2, its group at 3 to 5 and obj at 6. Dropping iobj must also switch off
// det at 4, or obj would never be reached.
TEST_F(SourceMatchTest, OptionalElementIsDroppedAfterAFailedTry) {
    const int top = Top("kau");
    const int obj = Child(top, "obj", "hon");
    Snap();
    ASSERT_EQ(Match(MakeRule("_=1 ( ?iobj=4 ( det=5 ) obj=2 )"), top), 0);
    EXPECT_EQ(Var("2"), obj);
    EXPECT_EQ(Var("4"), -1);
    EXPECT_EQ(State().source[2].active, 0);
    EXPECT_EQ(State().source[4].active, 0);
    // A required element that fails still fails the match.
    EXPECT_EQ(Match(MakeRule("_=1 ( ?iobj=4 subj=2 )"), top), 1);
    // An optional element deep in a subtree is dropped as well.
    EXPECT_EQ(Match(MakeRule("_=1 ( obj=2 ( ?det=3 ) )"), top), 0);
}

// Node 1 hangs on a sent arc, which 'w' refuses, and node 2 on obj. With the obj arc deleted
// nothing is left to match.
TEST_F(SourceMatchTest, AnyLabelElementSkipsSentenceLevelAndDeletedArcs) {
    const int top = Top("kau");
    Child(top, "sent", "s");
    Child(top, "obj", "o");
    Snap();
    Tree().snap.tnode[top].arcf[1] = kDeletedArc;
    EXPECT_EQ(Match(MakeRule("_=1 ( w:x=2 )"), top), 1);
    // The deletion was made in the snapshot only, so a new snapshot brings the obj arc back.
    Snap();
    ASSERT_EQ(Match(MakeRule("_=1 ( w:x=2 )"), top), 0);
    EXPECT_EQ(Var("2"), 2);
    // A 'w' element binds the arc label under its own variable, here "x", beside the node variable
    // "2".
    const int x = var_find(Tree(), "x");
    ASSERT_GE(x, 0);
    EXPECT_EQ(Tree().varlst[x].kind, 'a');
    EXPECT_EQ(Tree().work.LabelName(std::uint8_t(Tree().varlst[x].value)), "obj");
    EXPECT_EQ(Match(MakeRule("_=1 ( o:subj|ob*=2 )"), top), 0);
}

// With the target "_=1" the element "2" has no target index and may not use the cut arc; a target
// that keeps "2" may.
TEST_F(SourceMatchTest, CutArcServesOnlyElementsKeptByTheTarget) {
    const int top = Top("kau");
    Child(top, "obj", "hon");
    Snap();
    Tree().cutMarks[top][0] = -1;
    EXPECT_EQ(Match(MakeRule("_=1 ( obj=2 )", "_=1"), top), 1);
    EXPECT_EQ(Match(MakeRule("_=1 ( obj=2 )", "_=1 ( obj=2 )"), top), 0);
}

// The anchor's own arc is suba, yet the rule asks for obj. With climb 1 the test moves up to the
// head's obj arc and the verb becomes the root; with climb 0 suba is compared with obj and fails.
// A rule that asks for suba matches without climbing.
TEST_F(SourceMatchTest, CoordinationClimbChecksTheHeadsArc) {
    const int verb = Top("kau");
    const int head = Child(verb, "obj", "hon");
    const int conj = Child(head, "cjand", "to");
    const int anchor = Child(conj, "suba", "zasshi");
    Snap();
    const TransferRule rule = MakeRule("_=2 ( obj=1 )");
    ASSERT_EQ(Match(rule, anchor, 1), 0);
    EXPECT_EQ(Var("2"), verb);
    EXPECT_EQ(Var("1"), anchor);
    // Bound through the conjunction's first arc.
    EXPECT_EQ(Tree().varlst[2].name, "1");
    EXPECT_EQ(Tree().bindings[2].parent, conj);
    EXPECT_EQ(Tree().bindings[2].arc, 0);
    EXPECT_EQ(Match(rule, anchor, 0), 1);
    EXPECT_EQ(Match(MakeRule("_=2 ( suba=1 )"), anchor, 1), 0);
}

// A false "$" condition gives 2 rather than 1, as it is tested before the tree is walked.
TEST_F(SourceMatchTest, GlobalConditionAndRuleChecks) {
    const int top = Top("kau");
    Child(top, "obj", "hon");
    Snap();
    EXPECT_EQ(Match(MakeRule("_=1 ( obj=2 )", "", {"$:1.pos=\"n\""}), top), 2);
    EXPECT_EQ(Match(MakeRule("_=1 ( obj=2 )", "", {"$:1.pos=\"v\""}), top), 0);
    Use(MakeRule("_=1#1", "", {"", "1.sw=\"kau\""}));
    EXPECT_TRUE(rule_condition_check(State(), top, kTextConditions));
    Use(MakeRule("_=1#1", "", {"", "1.sw=\"x\""}));
    EXPECT_FALSE(rule_condition_check(State(), top, kTextConditions));
    // No compiled table was installed, and in a compiled mode rule_condition_check then fails a
    // rule whose first element has a condition.
    EXPECT_FALSE(rule_condition_check(State(), top, kCompiledPlain));
}

// None of the 31 negated elements finds an arc, so each one passes and uses a position; the
// thirty-first, at i = 30, exceeds childlen. With the root and the two group marks the pattern has
// 34 elements, which still fits into 50.
TEST_F(SourceMatchTest, GroupPastThirtyChildPositionsFailsWithAMessage) {
    const int top = Top("kau");
    Snap();
    std::string pattern = "_=1 (";
    for (int i = 0; i < 31; ++i)
        pattern += " !x" + std::to_string(i) + "=" + std::to_string(i % 10);
    pattern += " )";
    std::FILE* err = std::tmpfile();
    RuleDiagnostics diagnostics;
    diagnostics.err = err;
    diagnostics.japaneseMessages = false;
    State().services.diagnostics = &diagnostics;
    EXPECT_EQ(Match(MakeRule(pattern), top), 1);
    std::rewind(err);
    char line[80] = {};
    ASSERT_NE(std::fgets(line, sizeof line, err), nullptr);
    EXPECT_STREQ(line, "*** constant 'childlen' not enough !!! ***\n");
    std::fclose(err);
}

// The owner of "1" is "2" in the first source and "3" in its target. In the second pair extra
// siblings and children change nothing. In the third the target has no "1" at all.
TEST_F(SourceMatchTest, AnchorParentAndRuleKinds) {
    Use(MakeRule("_=2 ( obj=1 )", "_=3 ( obj=1 )"));
    EXPECT_EQ(anchor_parent_changed(State()), 1);
    Use(MakeRule("_=2 ( obj=1 ( det=4 ) )", "_=2 ( subj=5 obj=1 )"));
    EXPECT_EQ(anchor_parent_changed(State()), 0);
    Use(MakeRule("_=1", "_=2"));
    EXPECT_EQ(anchor_parent_changed(State()), 1);
    int flag = 0, state = 7, selector = 0;
    rule_kind_decode(16, "#", flag, state, selector);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(selector, -1);
    rule_kind_decode(19, "x", flag, state, selector);
    EXPECT_EQ(state, -1);
    // Kind 68 does not write state, so the -1 from kind 19 is still there.
    rule_kind_decode(68, "x", flag, state, selector);
    EXPECT_EQ(state, -1);
    EXPECT_EQ(selector, 1);
    EXPECT_EQ(default_lex_rule_for_pos({{"v*", "verb"}, {"*", "any"}}, "n"), "any");
}

}  // namespace
}  // namespace je

namespace je {
namespace {

using transfer_test::MakeRule;
using transfer_test::TreeFixture;

// Conditions are compiled into table_ by Group, whose result is used as the number after "#" in a
// pattern. Group must be called before Match, and the order of calls matters, because the matcher
// looks at the first record to recognise a global condition.
class CompiledMatchTest : public ::testing::Test, public TreeFixture {
  protected:
    void SetUp() override {
        top_ = Top("kau");
        Child(top_, "obj", "hon");
        Snap();
    }
    int Match(const std::string& source, int mode, int anchor) {
        Use(MakeRule(source), &table_);
        table_.ResetMemo();  // as the pass does for each anchor
        return pattern_match_at(State(), anchor, mode, 1);
    }
    std::string Group(const std::string& text) {
        return std::to_string(condition_compile(text, table_));
    }
    CompiledConditions table_;
    int top_ = 0;
};

// The blackboard condition is compiled first and so governs the whole rule: without the flag the
// result is 2 even though the structure fits.
TEST_F(CompiledMatchTest, GlobalBlackboardConditionComesFirst) {
    Group("$bbflag?");
    const std::string obj = Group("2.sw=\"hon\"");
    EXPECT_EQ(Match("_=1 ( obj=2#" + obj + " )", kCompiledPlain, top_), 2);
    prop_update_current(Area(), "bbflag", "1", kPropReplace);
    EXPECT_EQ(Match("_=1 ( obj=2#" + obj + " )", kCompiledPlain, top_), 0);
    // rule_condition_check is called directly here, so the reset that Match does has to be done by
    // hand.
    table_.ResetMemo();
    EXPECT_TRUE(rule_condition_check(State(), top_, kCompiledPlain));
}

// The anchor is node 1, below the root, so its condition can be checked in advance. After pos
// changes to "v" the mode with user functions reports 2 from that check, while the plain mode
// walks the tree and reports 1.
TEST_F(CompiledMatchTest, AnchorPreCheckRunsBeforeMatching) {
    const std::string noun = Group("1.pos=\"n\"");
    const std::string pattern = "_=2 ( obj=1#" + noun + " )";
    EXPECT_EQ(Match(pattern, kCompiledWithUser, 1), 0);
    State().Work(1).pos = "v";
    Snap();
    EXPECT_EQ(Match(pattern, kCompiledWithUser, 1), 2);
    EXPECT_EQ(Match(pattern, kCompiledPlain, 1), 1);
}

// No element refers to the condition. The structure fits in both calls, and the function's answer
// alone turns 1 into 0. The lambda holds answer by reference, so later assignments take effect.
TEST_F(CompiledMatchTest, UserFunctionConditionsDecideAfterMatching) {
    Group("Known(x)");
    int answer = 0;
    State().services.userFunction = [&](std::string_view name, std::string&) {
        return name == "Known(x)" ? answer : 0;
    };
    EXPECT_EQ(Match("_=1 ( obj=2 )", kCompiledWithUser, top_), 1);
    answer = 1;
    EXPECT_EQ(Match("_=1 ( obj=2 )", kCompiledWithUser, top_), 0);
    table_.ResetMemo();
    EXPECT_TRUE(rule_condition_check(State(), top_, kCompiledWithUser));
    // Without user-function conditions the scan does not run.
    answer = 0;
    EXPECT_EQ(Match("_=1 ( obj=2 )", kCompiledPlain, top_), 0);
}

}  // namespace
}  // namespace je
