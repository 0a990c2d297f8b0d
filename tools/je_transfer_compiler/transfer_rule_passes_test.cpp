// Rules compiled from their source and run by the transfer passes over small
// trees: what each kind of rule does to the tree.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "je-engine/transfer-rules/rule_compile.h"
#include "je-engine/transfer/condition_compiler.h"
#include "je-engine/transfer/lexical_rules.h"
#include "je-engine/transfer/transfer_passes.h"
#include "je-engine/transfer/transfer_stages.h"
#include "je-engine/transfer/transfer_test_support.h"
#include "tools/je_transfer_compiler/transfer_rule_source.h"

namespace je_transfer_compiler {
namespace {

using je::transfer_test::TreeFixture;

// Takes the text through the parser, the compiler and the reader of the binary form, so a test
// runs what a built rule file would give. "test.rules" is only the name that a RuleSourceError
// would carry.
je::TransferDic Rules(std::string_view text) {
    return je::ReadTransferDic(
        CompileRuleFile(ParseRuleSource(text, "test.rules"), je::condition_compile));
}

// The arcs of a node: "label:child" separated by blanks.
std::string OutArcs(const je::TreeTables& t, int node) {
    const je::Xnode& x = t.tnode[node];
    std::string out;
    // Arc slots are filled from the front, so the first kNoNode ends the list, and arcpno bounds a
    // node with no free slot. The text keeps slot order, so the expected strings depend on it.
    for (int k = 0; k < je::arcpno && x.arcf[k] != je::kNoNode; ++k) {
        if (!out.empty()) out += ' ';
        out += std::string(t.LabelName(x.arcf[k])) + ":" + std::to_string(x.nodep[k]);
    }
    return out;
}

// GoogleTest builds a new fixture object for each test, so top_, pass_ and out_ start fresh and
// the counters in pass_ count one test's work. The usual order is to build the tree, set its
// properties, call Run, then read out_ through OutArcs and OutProp.
class TransferPasses : public ::testing::Test, public TreeFixture {
  protected:
    // 0 taberu (top, v) with subj 1 and iobj 2.
    void Sentence() {
        // The order of creation gives the node numbers that the tests expect: "subj:1" is ringo
        // and "iobj:2" is kare.
        top_ = Top("taberu");
        Child(top_, "subj", "ringo");
        Child(top_, "iobj", "kare");
    }
    // Kind 1 runs the rules of a rule file, and the lexical tests pass kind 0 with a callback that
    // supplies rules per word. A result of 0 means the pass succeeded.
    int Run(je::TransferDic& rules, int kind = 1, const je::LexicalRuleSource& lexical = {}) {
        // A copy of the work tree taken at the call, so nodes and properties must be in place
        // before Run.
        const je::TreeTables source = Tree().work;
        return je::pattern_transfer(State(), pass_, source, out_, kind, 0, je::kCompiledPlain, 2,
                                    &rules, lexical);
    }
    // Follows the node's feature index into the output tables, not the input tree. An absent
    // property reads as "none", which lets a test check that a rule did not run.
    std::string OutProp(int node, const char* name) {
        std::string value;
        return prop_get(Area(), out_.nodeftr[out_.tnode[node].feature].props, name, value) == 0
                   ? value
                   : "none";
    }
    int top_ = 0;
    je::PatternTransferPass pass_;
    je::TreeTables out_;
};

// The numbers in a rule are its own variables, not node numbers: here 1 binds node 0, 2 binds node
// 1 and 3 binds node 2. So "tby_3" on the target side turns "iobj:2" into "tby:2".
TEST_F(TransferPasses, RuleRelabelsAnArcWhenItsConditionHolds) {
    Sentence();
    Prop(top_, "voi", "pass");
    je::TransferDic rules = Rules(
        "1(subj_2 iobj_3) = 1(subj_2 tby_3) / [$1.voi=\"pass\":] [setf(1;(asp;\"done\"));]\n");
    ASSERT_EQ(Run(rules), 0);
    EXPECT_EQ(OutArcs(out_, top_), "subj:1 tby:2");
    EXPECT_EQ(OutProp(top_, "asp"), "done");
    EXPECT_EQ(pass_.rulesApplied, 1);
}

// The pattern still matches and only the value of voi differs from the test above, so the
// condition alone keeps rulesApplied at 0.
TEST_F(TransferPasses, ConditionThatFailsLeavesTheTree) {
    Sentence();
    Prop(top_, "voi", "act");
    je::TransferDic rules = Rules("1(subj_2 iobj_3) = 1(subj_2 tby_3) / [$1.voi=\"pass\":] []\n");
    ASSERT_EQ(Run(rules), 0);
    EXPECT_EQ(OutArcs(out_, top_), "subj:1 iobj:2");
    EXPECT_EQ(pass_.rulesApplied, 0);
}

// The sentence has iobj but no obj. Checking rulesTried, not rulesApplied, shows that the arc mask
// drops the rule before any matching starts.
TEST_F(TransferPasses, ArcMaskKeepsARuleFromNodesWithoutItsArcs) {
    Sentence();
    je::TransferDic rules = Rules("1(obj_2) = 1(iobj_2) / [] []\n");
    ASSERT_EQ(Run(rules), 0);
    EXPECT_EQ(pass_.rulesTried, 0);
    EXPECT_EQ(OutArcs(out_, top_), "subj:1 iobj:2");
}

// An empty rule file must still fill out_ with all three nodes, because later steps read the
// output tree and not the source.
TEST_F(TransferPasses, NoRulesStillCopiesTheTree) {
    Sentence();
    je::TransferDic rules = je::ReadTransferDic(je::WriteTransferDic({}));
    ASSERT_EQ(Run(rules), 0);
    EXPECT_EQ(out_.count, 3);
    EXPECT_EQ(OutArcs(out_, top_), "subj:1 iobj:2");
}

// Variable 2 is missing from the target, so node 2 goes, and the action keeps its meaning as
// neg="y" on the parent. The subj arc is not named in the rule and stays.
TEST_F(TransferPasses, DeletedNodeFoldsIntoAFeature) {
    top_ = Top("taberu");
    Child(top_, "subj", "kare");
    Child(top_, "neg", "nai", "aux");
    je::TransferDic rules = Rules("1(neg_2) = 1 / [] [setf(1;(neg;\"y\"));]\n");
    ASSERT_EQ(Run(rules), 0);
    EXPECT_EQ(OutArcs(out_, top_), "subj:1");
    EXPECT_EQ(OutProp(top_, "neg"), "y");
}

// The parent's target "#" leaves the arcs as they are and only its action shows. The sub-rule then
// matches the same top node, relabels iobj to obj and sets asp, so both properties must be
// present.
TEST_F(TransferPasses, SubRulesRunAfterTheirRuleMatched) {
    Sentence();
    je::TransferDic rules = Rules(
        "1(subj_2) = # / [] [setf(1;(mdl;\"a\"));]\n"
        "{\n"
        "1(iobj_2) = 1(obj_2) / [] [setf(1;(asp;\"b\"));]\n"
        "}\n");
    ASSERT_EQ(Run(rules), 0);
    EXPECT_EQ(OutProp(top_, "mdl"), "a");
    EXPECT_EQ(OutProp(top_, "asp"), "b");
    EXPECT_EQ(OutArcs(out_, top_), "subj:1 obj:2");
}

TEST_F(TransferPasses, LexicalPassTakesTheWordsOwnRules) {
    Sentence();
    je::TransferDic none = je::ReadTransferDic(je::WriteTransferDic({}));
    // Records each word the pass asks about. Three entries for three nodes show that words without
    // rules are asked for too.
    std::vector<std::string> asked;
    const je::LexicalRuleSource lexical = [&](const je::NodeFeatures& word, int, int) {
        asked.push_back(word.sw);
        // An empty list tells the pass that the word has no rules of its own.
        std::vector<je::TransferRule> rules;
        if (word.sw == "ringo") {
            je::TransferRule rule = je::transfer_test::MakeRule("1", "1");
            rule.action = "setf(1;(asp;\"x\"));";
            rules.push_back(rule);
        }
        return rules;
    };
    ASSERT_EQ(Run(none, 0, lexical), 0);
    EXPECT_EQ(asked.size(), 3u);
    // Only ringo was given a rule, so node 1 has the property and node 2 does not.
    EXPECT_EQ(OutProp(1, "asp"), "x");
    EXPECT_EQ(OutProp(2, "asp"), "none");
}

TEST_F(TransferPasses, WordWithoutRulesTakesTheDefaultOfItsPartOfSpeech) {
    Sentence();
    je::TransferDic none = je::ReadTransferDic(je::WriteTransferDic({}));
    je::DefaultRuleTable defaults;
    // The entry pairs a part-of-speech pattern with a rule in one line: source, target, condition,
    // action. "n*" takes in both children, and the condition on sw then picks ringo alone.
    defaults.entries = {{"n*", "1=#/[1:1.sw=\"ringo\":][setf(1;(asp;\"d\"));]"}};
    // One snapshot serves both calls below, which differ only in the stage argument, 2 and then 1.
    const je::TreeTables source = Tree().work;
    ASSERT_EQ(je::pattern_transfer(State(), pass_, source, out_, 0, 0, je::kCompiledPlain, 2, &none,
                                   {}, &defaults),
              0);
    EXPECT_EQ(OutProp(1, "asp"), "d");        // a noun whose condition holds
    EXPECT_EQ(OutProp(2, "asp"), "none");     // a noun whose condition fails
    EXPECT_EQ(OutProp(top_, "asp"), "none");  // a verb: no default
    // Outside the transfer stage the defaults are not used.
    ASSERT_EQ(je::pattern_transfer(State(), pass_, source, out_, 0, 0, je::kCompiledPlain, 1, &none,
                                   {}, &defaults),
              0);
    // The second call writes out_ anew from the same source, so the "d" of the first call is gone.
    EXPECT_EQ(OutProp(1, "asp"), "none");
}

// A lexical rule's group is tried at its node once the rule matched; the
// rules after the group's parent are not.
TEST_F(TransferPasses, LexicalSubRulesRunAfterTheirRuleMatched) {
    Sentence();
    je::TransferDic none = je::ReadTransferDic(je::WriteTransferDic({}));
    const je::LexicalRuleSource lexical = [&](const je::NodeFeatures& word, int, int) {
        std::vector<je::TransferRule> rules;
        // Only the top word gets rules, so every change checked below comes from this one node.
        if (word.sw != "taberu") return rules;
        je::TransferRule parent =
            je::transfer_test::MakeRule("_=1", "", {}, "setf(1;(asp;\"a\"));");
        // The first sub-rule asks for the word nomu and fails on taberu, so the second is tried.
        // That one needs an iobj child and leaves it out of its target, which removes the arc.
        parent.subRules = {
            je::transfer_test::MakeRule("_=1", "", {"$:1.sw=\"nomu\""}, "setf(1;(mdl;\"no\"));"),
            je::transfer_test::MakeRule("_=1 ( iobj=2 )", "_=1", {}, "setf(1;(mdl;\"b\"));"),
        };
        rules.push_back(parent);
        // Placed after the parent at the same level. It would match any node, so neg staying
        // "none" shows that the parent's group ended the work here.
        rules.push_back(je::transfer_test::MakeRule("_=1", "", {}, "setf(1;(neg;\"y\"));"));
        return rules;
    };
    ASSERT_EQ(Run(none, 0, lexical), 0);
    EXPECT_EQ(OutProp(top_, "asp"), "a");
    EXPECT_EQ(OutProp(top_, "mdl"), "b");
    EXPECT_EQ(OutArcs(out_, top_), "subj:1");
    EXPECT_EQ(OutProp(top_, "neg"), "none");
    // The parent and its second sub-rule count; the failed one does not.
    EXPECT_EQ(pass_.rulesApplied, 2);
}

// An entry's rules as the rule compiler stores them, read back for the
// lexical pass: a rule, its block as sub-rules, a rule that cannot apply.
TEST_F(TransferPasses, EntryRuleProgramsRunInTheLexicalPass) {
    // A name's number is its position, so "iobj" is 3 and "voi" is 1. The tables are static
    // because the lambdas below use them without a capture and hand out pointers into their
    // strings.
    static const std::vector<std::string> arcs = {"root", "subj", "obj", "iobj"};
    static const std::vector<std::string> properties = {"pos", "voi", "tns", "asp"};
    je::RuleNameNumbers numbers;
    const auto find = [](const std::vector<std::string>& table, std::string_view name) {
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i] == name) return int(i);
        // A name outside the table gives -1.
        return -1;
    };
    numbers.arc = [&](std::string_view n) { return find(arcs, n); };
    numbers.property = [&](std::string_view n) { return find(properties, n); };
    je::RuleNameTables names;
    // The reverse lookup, with a null pointer for a number past the table. It must use the same
    // tables as the numbering above, or the program would read back with other names.
    names.arc = [](std::size_t n) { return n < arcs.size() ? arcs[n].c_str() : nullptr; };
    names.property = [](std::size_t n) {
        return n < properties.size() ? properties[n].c_str() : nullptr;
    };
    std::string block;
    ASSERT_EQ(je::rule_compile("1(subj_2)=#/[][setf(1;(voi;\"pass\"));]"
                               "{1(iobj_2)=1/[][setf(1;(tns;\"past\"));]}"
                               "1(obj_2)=#/[][setf(1;(asp;\"x\"));]",
                               numbers, block),
              0);
    Sentence();
    je::NodeFeatures word;
    word.sw = "taberu";
    const std::vector<je::TransferRule> read = je::lexical_rules_of_program(block, names, word);
    // The source holds three rules, but the one in braces comes back inside the first, which
    // leaves two at the top level.
    ASSERT_EQ(read.size(), 2u);
    ASSERT_EQ(read[0].subRules.size(), 1u);
    EXPECT_TRUE(read[1].subRules.empty());
    je::TransferDic none = je::ReadTransferDic(je::WriteTransferDic({}));
    // Decodes the program afresh on each request and gives the other words an empty list.
    const je::LexicalRuleSource lexical = [&](const je::NodeFeatures& w, int, int) {
        return w.sw == "taberu" ? je::lexical_rules_of_program(block, names, w)
                                : std::vector<je::TransferRule>{};
    };
    ASSERT_EQ(Run(none, 0, lexical), 0);
    EXPECT_EQ(OutProp(top_, "voi"), "pass");
    EXPECT_EQ(OutProp(top_, "tns"), "past");
    EXPECT_EQ(OutArcs(out_, top_), "subj:1");
    EXPECT_EQ(OutProp(top_, "asp"), "none");  // the group finished the node
    // A program cut short is refused.
    EXPECT_THROW(je::lexical_rules_of_program(block.substr(0, block.size() - 3), names, word),
                 je::RuleProgramFormatError);
}

// The target-word marks name the kind of lexical rule that set the word: a
// tree rule "dpnd", a node rule of the entry "cond", the default "dflt".
TEST_F(TransferPasses, LexicalRulesNameTheirKindInTheTargetWordMarks) {
    Sentence();
    je::TransferDic none = je::ReadTransferDic(je::WriteTransferDic({}));
    const je::LexicalRuleSource lexical = [&](const je::NodeFeatures& word, int, int) {
        std::vector<je::TransferRule> rules;
        // A pattern with a child arc makes this a tree rule, expected as "dpnd". The rule for
        // ringo below has a single node and is expected as "cond".
        if (word.sw == "taberu")
            rules.push_back(
                je::transfer_test::MakeRule("_=1 ( subj=2 )", "", {}, "modf(1;(TW;(eat\tv\n)));"));
        if (word.sw == "ringo")
            rules.push_back(
                je::transfer_test::MakeRule("_=1", "", {}, "modf(1;(TW;(apple\tn\n)));"));
        return rules;
    };
    // The callback gives kare no rule, so this default sets its target word and leaves the mark
    // "dflt".
    je::DefaultRuleTable defaults;
    defaults.entries = {{"n*", "1=#/[][modf(1;(TW;(he\tn\n)));]"}};
    State().passKind = 2;  // the transfer stage's lexical pass
    const je::TreeTables source = Tree().work;
    ASSERT_EQ(je::pattern_transfer(State(), pass_, source, out_, 0, 0, je::kCompiledPlain, 2,
                                   nullptr, lexical, &defaults),
              0);
    EXPECT_EQ(OutProp(top_, "settw"), "(ph lex)(rl dpnd)");
    EXPECT_EQ(OutProp(1, "settw"), "(ph lex)(rl cond)");
    EXPECT_EQ(OutProp(2, "settw"), "(ph lex)(rl dflt)");
}

// After its rules a personal name (sem oh) lends the parts of its rendering
// to the later nodes that hold one part alone.
TEST_F(TransferPasses, LexicalPassSplitsPersonalNames) {
    // The full name and its rendering each hold two parts split by a blank, and the parts are
    // paired by position.
    const int full = Top("taro yamada", "nam");
    Prop(full, "sem", "hum oh");
    State().Work(full).tw = "\xA5\xBF\xA5\xED \xA5\xE4\xA5\xDE\tnam\n";
    // Also two words, but its sem lacks "oh", so it adds no parts and nameParts stays at two.
    const int company = Child(full, "x", "a b", "nam");
    Prop(company, "sem", "hum");
    je::TransferDic none = je::ReadTransferDic(je::WriteTransferDic({}));
    const je::LexicalRuleSource lexical = [](const je::NodeFeatures&, int, int) {
        return std::vector<je::TransferRule>{};
    };
    ASSERT_EQ(Run(none, 0, lexical), 0);
    ASSERT_EQ(State().nameParts.size(), 2u);
    EXPECT_EQ(State().nameParts[0].word, "taro");
    EXPECT_EQ(State().nameParts[1].rendering, "\xA5\xE4\xA5\xDE");
}

// Each stage needs what the one before it left: pretransfer makes the subj arc, transfer sets neg,
// and the pregeneration rule asks for both. A wrong order would leave mdl unset.
TEST_F(TransferPasses, StagesRunTheirFilesInOrder) {
    top_ = Top("taberu");
    Child(top_, "topic", "kyou");
    Child(top_, "neg", "nai", "aux");
    je::TransferRuleSet rules;
    rules.local = Rules("");
    // "!subj_3" asks that the node has no subj arc, so topic becomes subj only where that place is
    // free.
    rules.pretransfer = Rules("1(topic_2 !subj_3) = 1(subj_2) / [] []\n");
    rules.transfer = Rules("1(neg_2) = 1 / [] [setf(1;(neg;\"y\"));]\n");
    rules.pregeneration = Rules("1(subj_2) = # / [$1.neg=\"y\":] [setf(1;(mdl;\"neg\"));]\n");
    // main starts as the work tree and is rewritten by the early stages; target stays empty until
    // the transfer stage. TransferStages keeps pointers to both, so they must outlive it.
    je::TreeTables main = Tree().work, target;
    je::TransferStages stages;
    stages.state = &State();
    stages.rules = &rules;
    stages.mainBank = &main;
    stages.targetBank = &target;
    int generated = 0;
    stages.generate = [&] { return ++generated; };
    // An empty local rule set still counts as a stage that ran, with result 1.
    EXPECT_EQ(je::local_rule_stage(stages), 1);
    EXPECT_EQ(je::pretransfer_stage(stages), 1);
    EXPECT_EQ(OutArcs(main, top_), "subj:1 neg:2");
    EXPECT_EQ(je::transfer_stage(stages), 1);
    EXPECT_EQ(generated, 1);
    EXPECT_EQ(OutArcs(target, top_), "subj:1");
    // OutProp reads only out_, so the target bank is copied there first.
    out_ = target;
    EXPECT_EQ(OutProp(top_, "mdl"), "neg");  // pre-generation saw the transfer's result
    // A stale lexical-rule cache fails the stage; an abort stops it first.
    stages.lexicalCacheCheck = [] { return 1; };
    EXPECT_EQ(je::transfer_rule_stage(stages), -1);
    stages.aborted = [] { return true; };
    EXPECT_LT(je::pretransfer_stage(stages), 0);
}

// The engine's own transfer rules, as the build compiled them from
// data/je/transfer, on the tree of a passive negated sentence
// ("りんごは彼に食べられなかった": the apple was not eaten by him).
TEST_F(TransferPasses, BuiltTransferRulesOnAPassiveSentence) {
    // Needs the rule file that the build writes. If it cannot be opened, bytes stays empty and no
    // rules are read from it.
    std::ifstream in(std::string(ZT_BINARY_DIR) + "/share/ztpro/je/jetrrule.dic", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    je::TransferDic rules = je::ReadTransferDic(bytes.str());
    top_ = Top("taberu");
    Prop(top_, "voi", "pass");
    Child(top_, "subj", "ringo");
    Child(top_, "iobj", "kare");
    // The two auxiliaries become nodes 3 and 4. Neither may remain in the arcs expected below: the
    // tense and the negation must end up as properties of the verb.
    const int aux = Child(top_, "aux", "ta", "aux");
    Prop(aux, "tns", "past");
    Child(top_, "neg", "nai", "aux");
    std::vector<std::string> patterns;
    // Stands in for the engine's service and copies each argument, since the view may not outlive
    // the call.
    State().services.modvpat = [&](std::string_view argument) { patterns.emplace_back(argument); };
    ASSERT_EQ(Run(rules), 0);
    EXPECT_EQ(OutArcs(out_, top_), "subj:1 tby:2");
    EXPECT_EQ(OutProp(top_, "neg"), "y");
    EXPECT_EQ(OutProp(top_, "tns"), "past");
    // Stops the test here when no pattern was reported, because the next check reads patterns[0].
    ASSERT_FALSE(patterns.empty());
    EXPECT_NE(patterns[0].find("passive"), std::string::npos);
}

}  // namespace
}  // namespace je_transfer_compiler
