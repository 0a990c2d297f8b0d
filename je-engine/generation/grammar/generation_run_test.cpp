/*
 * Checks how a GenerationRun evaluates paths, conditions, registers, assignments and sets, and how
 * SequenceRules cleans up a word sequence. The fixture builds one small tree with a top and three
 * children, copies it into a GenerationTree and starts a run on it. The tests then call the
 * evaluator directly and do not step through the grammar program. Anchors, registers, the error
 * flag and the message streams live on between calls within a test, so the order of the
 * expectations matters. Failures are mostly seen through the result kind, the text of the verbose
 * stream or a feature read back.
 */
#include "je-engine/generation/grammar/generation_run.h"

#include <gtest/gtest.h>

#include <sstream>

#include "je-engine/generation/grammar/sequence_rules.h"
#include "je-engine/transfer/transfer_test_support.h"

namespace je {
namespace {

// A predicate with a subject, an object and an adverb; the paths and
// conditions are evaluated at its nodes.
class Evaluation : public ::testing::Test {
  protected:
    void SetUp() override {
        top_ = t_.Top("hozon", "v", 2);
        subj_ = t_.Child(top_, "subj", "user", "n", 0);
        obj_ = t_.Child(top_, "obj", "file", "n", 1);
        adv_ = t_.Child(top_, "adv", "sugu", "adv", 3);
        t_.State().Work(subj_).number = "s";
        t_.State().Work(obj_).tw = "file\tn";
        t_.Prop(obj_, "art", "the");
        // The smallest program with a start and an end; its steps carry no operands because these
        // tests evaluate at a node and do not run it.
        grammar_.steps.resize(2);
        grammar_.steps[0].kind = kBlockFirst;
        grammar_.steps[1].kind = kBlockEnds;
        // Must come last: Make takes its tree from the work tables, so the number, tw and art
        // values have to be in them by then.
        Make();
    }
    // Can be called again within a test to get a fresh tree and run. The settings go to the run by
    // value, so a change to release_ reaches a run only through a new call of Make.
    void Make() {
        tree_ = generation_tree_from(t_.Tree().work, t_.Area());
        GenerationSettings settings;
        settings.verbose = &verbose_;
        settings.always = &always_;
        settings.custom["TECH_FIELD"] = "computing";
        settings.release = release_;
        run_ = std::make_unique<GenerationRun>(grammar_, tree_, t_.Area(), settings);
    }
    // Gives the text of a feature, or the number of any other result kind in angle brackets, such
    // as "<3>" for kNotFound and "<4>" for kError, so a failed comparison shows what came back
    // instead.
    std::string Feature(const std::string& expression) {
        const PathResult r = run_->gpath_get(expression);
        return r.kind == PathResult::kFeature ? r.text : "<" + std::to_string(int(r.kind)) + ">";
    }

    transfer_test::TreeFixture t_;
    int top_ = 0, subj_ = 0, obj_ = 0, adv_ = 0;
    Grammar grammar_;
    GenerationTree tree_;
    std::ostringstream verbose_, always_;
    std::array<PropertyRelease, 4> release_;
    // Declared last and so destroyed first: the run keeps references to grammar_ and tree_ and
    // pointers to both streams.
    std::unique_ptr<GenerationRun> run_;
};

TEST_F(Evaluation, PathsReadFeaturesAndStoreAnchors) {
    EXPECT_EQ(tree_.root, top_);
    // The digit after the arc name stores the node reached as anchor 3, which the next two checks
    // rely on.
    EXPECT_EQ(Feature("_subj3.sw"), "user");
    EXPECT_EQ(run_->Anchor("3"), subj_);
    EXPECT_EQ(Feature("3.number"), "s");
    // The tw of this word is "file\tn"; TWx gives just the part in front of the tab.
    EXPECT_EQ(Feature("_obj.TWx"), "file");
    EXPECT_EQ(Feature("_obj.art"), "the");
    EXPECT_EQ(Feature("psn"), "3");  // absent: third person
    EXPECT_EQ(Feature("_obj.swnum"), "1");
    EXPECT_EQ(Feature("pw"), "4");
    EXPECT_EQ(Feature("_obj.TWchar"), "low");
    EXPECT_EQ(Feature("_obj.num.art"), "1");
    EXPECT_EQ(run_->gpath_get("_obj").ref.node, obj_);
    run_->SetCurrentNode(obj_);
    EXPECT_EQ(run_->gpath_get("(~)").ref.node, top_);
    // Anchor 0 names the top although no path here stored it and the current node is now the
    // object.
    EXPECT_EQ(run_->gpath_get("0").ref.node, top_);
    EXPECT_EQ(Feature("(~).sw"), "hozon");
    EXPECT_EQ(verbose_.str(), "");
}

TEST_F(Evaluation, AMissingChildUnsetsItsAnchorsQuietly) {
    // The walk already fails at iobj, yet anchor 5 further along the path is recorded as unset
    // too.
    EXPECT_EQ(run_->gpath_get("_iobj4_det5.sw").kind, PathResult::kNotFound);
    EXPECT_EQ(run_->Anchor("4"), -1);
    EXPECT_EQ(run_->Anchor("5"), -1);
    // Not found instead of an error is what proves that an entry for 5 exists; anchor 7 below has
    // none.
    EXPECT_EQ(run_->gpath_get("5.number").kind, PathResult::kNotFound);
    EXPECT_EQ(verbose_.str(), "");
    EXPECT_FALSE(run_->Error());
    // An anchor never set is an error of the grammar.
    EXPECT_EQ(run_->gpath_get("7.sw").kind, PathResult::kError);
    EXPECT_NE(verbose_.str().find("Not yet Set in ANT, node = 7"), std::string::npos);
    EXPECT_TRUE(run_->Error());
}

TEST_F(Evaluation, PathTestsAnswerForTheirNode) {
    struct Case {
        const char* expression;
        int value;
    };
    // With a list, "_?" asks for a child outside it: naming subj, obj and adv leaves none, so 0,
    // while naming subj and obj leaves adv, so 1. "_#" gives the opposite answer. A path that ends
    // in a bare '.' asks whether its node exists, and a condition in braces must hold there as
    // well.
    for (const Case& c : std::initializer_list<Case>{
             {"_?", 1},
             {"_#", 0},
             {"_?(subj|obj|adv)", 0},
             {"_?(subj|obj)", 1},
             {"_#(subj|obj)", 0},
             {"_obj.", 1},
             {"_!obj.", 0},
             {"_iobj.", 0},
             {"~#", 1},
             {"__adv", 1},
             {"__!det", 1},
             {"_obj{art:=\"the\"}.", 1},
             {"_obj{art:=\"a\"}.", 0},
         }) {
        const PathResult r = run_->gpath_get(c.expression);
        EXPECT_EQ(r.kind, PathResult::kTest) << c.expression;
        EXPECT_EQ(r.value, c.value) << c.expression;
    }
    run_->SetCurrentNode(obj_);
    EXPECT_EQ(run_->gpath_get("~obj.").value, 1);
    EXPECT_EQ(run_->gpath_get("~subj.").value, 0);
    EXPECT_EQ(run_->gpath_get("~~ob*.").value, 1);
}

TEST_F(Evaluation, DirectionConflictsAndAnchorOverflowAreErrors) {
    // Going down to obj and then up again in one path is refused.
    EXPECT_EQ(run_->gpath_get("_obj~subj").kind, PathResult::kError);
    EXPECT_NE(verbose_.str().find("Arc traverse conflict(1)"), std::string::npos);
    // Binds 39 different names, the whole of kAnchorsUsable, so that the next new name is the
    // first without room.
    for (int i = 1; i <= 39; ++i)
        EXPECT_EQ(run_->gpath_get("_obj" + std::to_string(i) + ".sw").kind, PathResult::kFeature);
    EXPECT_EQ(run_->gpath_get("_obj40.sw").kind, PathResult::kError);
    EXPECT_NE(verbose_.str().find("ANT overflow"), std::string::npos);
}

TEST_F(Evaluation, ConditionOperatorsAndComparisons) {
    struct Case {
        const char* condition;
        bool truth;
    };
    // Conditions are postfix: two terms come first, then '@' and the operator that joins them. For
    // sets, ':<' needs a match on the right for each member on the left: in (ab;c) against (a*;c),
    // ab fits a* and c fits c, but in (a;d) the d fits nothing. An empty left set is not included
    // in anything.
    for (const Case& c : std::initializer_list<Case>{
             {"", true},
             {"pos:=\"v\"", true},
             {"pos:>\"v\"", false},
             {"pos:=\"n*\"", false},
             {"pos:>\"n*\"", true},
             {"pos:=\"v\"@'_obj.art:=\"the\"@&", true},
             {"pos:=\"v\"@'_obj.art:=\"a\"@&", false},
             {"pos:=\"n\"@'_obj.art:=\"the\"@|", true},
             {"pos:=\"v\"@!", false},
             {"_obj.swnum:<\"2\"", true},
             {"_obj.swnum:!\"2\"", false},
             {"_obj.swnum:>\"1\"", false},
             {"missing:>\"x\"", true},  // not found: only '>' and '!' hold
             {"missing:=\"*\"", false},
             {"(ab;c):<(a*;c)", true},
             {"(a;b):<(a*;c)", false},
             {"():<(a)", false},
             {"(a;d):<(a*;c)", false},
             {"$TECH_FIELD:=\"comp*\"", true},
             {"_obj.art:<\"the a\"", true},
             {"x^d:=\"x\"", false},
         }) {
        EXPECT_EQ(run_->cond_eval(c.condition), c.truth) << c.condition;
    }
    EXPECT_EQ(always_.str(), "");
    // An unknown operator makes the term false and reports on the stream for every mode, not on
    // the verbose one.
    EXPECT_FALSE(run_->cond_eval("pos:%\"v\""));
    EXPECT_NE(always_.str().find("op undefined = pos:%\"v\""), std::string::npos);
}

TEST_F(Evaluation, JumpsStayInsideTheirText) {
    // '?' on a true top skips its two letters; on a false one it jumps by
    // the letters' offsets (d1 = 0, d2 = 1: 17 ahead of the '?').
    EXPECT_TRUE(run_->cond_eval("pos:=\"v\"@?AB@'pos:=\"n\"@|"));
    // The '?' stands at index 9, so the jump goes to 26, past the end of the 24 characters, and
    // the result is false although the second term would hold.
    EXPECT_FALSE(run_->cond_eval("pos:=\"n\"@?AB@'pos:=\"v\"@&"));
    // Offsets pointing outside the text end the evaluation as false.
    EXPECT_FALSE(run_->cond_eval("pos:=\"n\"@?Az"));
    EXPECT_FALSE(run_->cond_eval("pos:=\"n\"@:"));
    // An operator with no terms before it gives false.
    EXPECT_FALSE(run_->cond_eval("@&"));
}

TEST_F(Evaluation, DeeplyNestedConditionsAreRefused) {
    std::string deep = "pos:=\"v\"";
    // Each turn adds 8 characters, so the text grows to 16008, far over the 1000 of
    // kExpressionMax.
    for (int i = 0; i < 2000; ++i) deep = "_subj{" + deep + "}.";
    EXPECT_EQ(run_->gpath_get(deep).kind, PathResult::kError);  // past the expression limit
    std::string registers = "pos:=\"v\"";
    // Only 4 characters a turn, 408 in all, which is below the length limits. The innermost term
    // is true at the top, so a false result has to come from the nesting depth.
    for (int i = 0; i < 100; ++i) registers = "#A(" + registers + ")";
    EXPECT_FALSE(run_->cond_eval(registers));
}

TEST_F(Evaluation, RegistersAndAssignments) {
    EXPECT_TRUE(run_->cond_eval("#C(pos:=\"v\")"));
    EXPECT_TRUE(run_->CapitalRegister('C'));
    EXPECT_TRUE(run_->cond_eval("#C"));
    EXPECT_FALSE(run_->cond_eval("!#C"));
    EXPECT_FALSE(run_->cond_eval("#b3"));
    // The register is written by the first term and read by the second within one condition, so
    // terms take effect from left to right.
    EXPECT_TRUE(run_->cond_eval("#b3(pos:=\"v\")@'#b3@&"));
    EXPECT_TRUE(run_->cond_eval("#$neg(pos:=\"v\")"));
    EXPECT_EQ(run_->named_reg_get("neg"), 1);
    EXPECT_TRUE(run_->cond_eval("#40(pos:=\"v\")"));
    // Register 40 is reported but still lands in the 32-bit word, at 40 - 32 = 8. The exact
    // comparison also shows that #b3 is kept apart from the numbered registers.
    EXPECT_EQ(run_->NumberedRegisters(), 1U << 8);
    EXPECT_NE(verbose_.str().find("*** Register number 40 invalid"), std::string::npos);
    EXPECT_TRUE(run_->cond_eval("pos:=\"v\"@=#D:"));
    EXPECT_TRUE(run_->CapitalRegister('D'));

    // An assignment term counts as true even when it stores nothing, as with ':-' on a feature
    // already set, the refused sw and the overlong value below. That is why each one is checked by
    // reading the feature back.
    EXPECT_TRUE(run_->cond_eval("_obj.vposi:`\"post\""));
    EXPECT_EQ(t_.PropOf(obj_, "vposi"), "none");  // the generation's copy changed
    EXPECT_EQ(Feature("_obj.vposi"), "post");
    EXPECT_TRUE(run_->cond_eval("_obj.vposi:-\"pre\""));
    EXPECT_EQ(Feature("_obj.vposi"), "post");  // set already
    EXPECT_TRUE(run_->cond_eval("_subj.number:`\"p\""));
    EXPECT_EQ(Feature("_subj.number"), "p");
    EXPECT_TRUE(run_->cond_eval("_obj.sw:`\"x\""));
    EXPECT_EQ(Feature("_obj.sw"), "file");
    EXPECT_NE(verbose_.str().find("SW is unchangable"), std::string::npos);
    // Values past the 151-byte buffer are refused, not cut.
    EXPECT_TRUE(run_->cond_eval("_obj.long:`\"" + std::string(200, 'a') + "\""));
    EXPECT_EQ(Feature("_obj.long"), "");
}

// Fills the property area with sets of its own until an update finds no cell.
std::vector<std::int16_t> FillArea(PropArea& area) {
    std::vector<std::int16_t> sets;
    int status = 0;
    // Each turn starts from a new empty handle and so needs a cell of its own; the count limit
    // ends the loop if the area never reports that it is full.
    while (status == 0 && sets.size() < 20000) {
        sets.push_back(-1);
        status = prop_update(area, &sets.back(), "fill", "x", kPropReplace);
    }
    EXPECT_EQ(status, 4);
    return sets;
}

TEST_F(Evaluation, AFullPropertyAreaFreesEarlierRecordsOnceEach) {
    std::vector<std::int16_t> filler = FillArea(t_.Area());
    int called = 0;
    release_[0] = [&] { ++called; };  // frees nothing: the next family is tried
    release_[1] = [&] {
        ++called;
        for (std::int16_t& h : filler) prop_delete_current(t_.Area(), &h);
    };
    // The run made in SetUp holds the empty release functions; a new one is needed to pick up the
    // two set above.
    Make();
    // The first update finds no cell, family 0 frees nothing, family 1 gives back the filler, and
    // the retry succeeds. The two later families stay unused.
    EXPECT_TRUE(run_->cond_eval("_obj.mark:`\"yes\""));
    EXPECT_EQ(Feature("_obj.mark"), "yes");
    EXPECT_EQ(called, 2);
    EXPECT_NE(verbose_.str().find("! Properties of ilist removed !"), std::string::npos);
    EXPECT_NE(verbose_.str().find("! Properties of lnodeftr removed !"), std::string::npos);
    EXPECT_EQ(verbose_.str().find("swlist"), std::string::npos);

    // Once the four families are spent, a full area stays full for the sentence.
    filler = FillArea(t_.Area());
    // The remaining two families have no function set, so nothing is freed; their stages are still
    // used up and reported, and the counter stays at 2.
    EXPECT_TRUE(run_->cond_eval("_subj.mark:`\"yes\""));
    EXPECT_TRUE(run_->cond_eval("_adv.mark:`\"yes\""));
    EXPECT_EQ(Feature("_adv.mark"), "");
    EXPECT_EQ(called, 2);
    EXPECT_NE(verbose_.str().find("! Properties of pnodeftr removed !"), std::string::npos);
    EXPECT_NE(verbose_.str().find("Overflow!"), std::string::npos);
}

TEST_F(Evaluation, SetExpressions) {
    bool ok = true;
    EXPECT_EQ(run_->set_expr_sum("(a;b)+(b;c)", ok), "(a;b;c)");
    EXPECT_EQ(run_->set_expr_sum("(a;b)^(b;c)", ok), "(b)");
    // In these expressions d acts as the set of everything: intersecting with it leaves the other
    // side, and a union with it is d.
    EXPECT_EQ(run_->set_expr_sum("(x)^d", ok), "(x)");
    EXPECT_EQ(run_->set_expr_sum("(x)+d", ok), "d");
    EXPECT_TRUE(ok);
    std::string many = "(";
    for (int i = 0; i < 60; ++i) many += (i ? ";" : "") + std::to_string(i);
    // Of 60 elements 49 are kept, one fewer than the 50 slots, and the loss is reported.
    EXPECT_EQ(run_->gsetmem(many + ")").size(), 49u);
    EXPECT_NE(verbose_.str().find("mtblno(=50)"), std::string::npos);
}

TEST_F(Evaluation, CleanUpDropsDoublesAndFlattensBrackets) {
    // Appends a word that belongs to no tree node and returns its index, since sequences hold word
    // numbers and not words.
    auto word = [&](const std::string& tw, const std::string& pos = "n") {
        GenWord w;
        w.tw = w.sw = tw;
        w.pos = pos;
        tree_.words.push_back(w);
        return int(tree_.words.size()) - 1;
    };
    SequenceRules rules(grammar_, tree_, *run_);
    auto texts = [&](const std::vector<int>& sequence) {
        std::string out;
        for (int w : sequence) out += (out.empty() ? "" : " ") + rules.seq_word_text(w);
        return out;
    };
    // The doubled "the", the empty words, the comma after the bracket and the "a" in front of
    // "this one" all have to go.
    std::vector<int> s = {word("the"), word("the"), word(""),  word(""),        word("file"),
                          word("("),   word(","),   word("a"), word("this one")};
    rules.gene_seq_cleanup(s);
    EXPECT_EQ(texts(s), "the file ( this one");
    // Inner brackets are dissolved into the outer pair with a "/" between the alternatives, also
    // before a and b meet and before d, and the empty pair at the end vanishes.
    s = {word("[", "lb"), word("a"), word("[", "lb"), word("b"),       word("/", "sl"), word("c"),
         word("]", "rb"), word("d"), word("]", "rb"), word("[", "lb"), word("]", "rb")};
    rules.gene_seq_cleanup(s);
    EXPECT_EQ(texts(s), "[ a / b / c / d ]");
}

}  // namespace
}  // namespace je
