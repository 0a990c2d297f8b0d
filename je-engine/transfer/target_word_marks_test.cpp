/*
 * Runs action texts and target-word functions against a small tree, then reads the nodes' features
 * and their "settw" marks back from the working tree. The fixture matches one rule before each
 * test body, so that the variables in the action texts are bound to nodes. Variables count from 1
 * while F and PropOf take node numbers from 0: variable 3 is node 2. The document-field tests add
 * a customization file on disk, since the "$" actions there also change a setting.
 */
#include "je-engine/transfer/target_word_marks.h"

#include <gtest/gtest.h>

#include <fstream>

#include "je-engine/base/custom_settings.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/engine_test_support.h"
#include "je-engine/base/jecustom_format.h"
#include "je-engine/transfer/action_program.h"
#include "je-engine/transfer/transfer_test_support.h"

namespace je {
namespace {

using transfer_test::MakeRule;
using transfer_test::TreeFixture;

class TargetWordMarksTest : public ::testing::Test, public TreeFixture {
  protected:
    // The order matters: the snapshot is taken once the tree is complete, and the match binds
    // variables 1 to 3 to nodes 0 to 2. A match returns 0; with a failed assertion here gtest
    // skips the test body.
    void SetUp() override {
        const int top = Top("kau", "v", 1);
        const int obj = Child(top, "obj", "hon", "n", 2);
        Child(obj, "det", "sono", "d", 3);
        Snap();
        Use(MakeRule("_=1 ( obj=2 ( det=3 ) )"));
        ASSERT_EQ(pattern_match_at(State(), top, kTextConditions, 1), 0);
    }
    void Run(const std::string& text) { tlistact_program(State(), text); }
    NodeFeatures& F(int node) { return State().Work(node); }
};

TEST_F(TargetWordMarksTest, SettingATargetWordLeavesAMark) {
    Run("setf(1;(TW;(buy)))");
    EXPECT_EQ(F(0).tw, "buy");
    EXPECT_EQ(PropOf(0, "settw.ph"), "loc0");
    EXPECT_EQ(PropOf(0, "settw.rl"), "test");
    EXPECT_EQ(PropOf(0, "settw.nd"), "none");
    // Under another pass kind setf leaves the word "buy" and its "loc0" mark as they were, while
    // modf on the still empty node 2 writes its word and records "lex".
    State().passKind = 2;
    Run("setf(1;(TW;(get)))");
    EXPECT_EQ(F(0).tw, "buy");
    EXPECT_EQ(PropOf(0, "settw.ph"), "loc0");
    Run("modf(3;(TW;(that)))");
    EXPECT_EQ(F(2).tw, "that");
    EXPECT_EQ(PropOf(2, "settw.nd"), "3");
    EXPECT_EQ(PropOf(2, "settw.ph"), "lex");
}

TEST_F(TargetWordMarksTest, CodedValuesAndLongValues) {
    // The literal is split because a hex escape takes in every hex digit after it, and the "a"
    // that follows is one. The leading byte pair marks the value as coded; the plain string below
    // keeps its underscore.
    std::string v =
        "\xA1\xFE"
        "a_b\xA2\xE7n\xA1\xE3x\xA1\xCB";
    tw_value_decode(v);
    EXPECT_EQ(v, "a b\tn<x>");
    std::string plain = "a_b";
    tw_value_decode(plain);
    EXPECT_EQ(plain, "a_b");
    // Each line is 301 characters, so the value has 903; just the first whole line is stored.
    const std::string line = std::string(300, 'x') + "\n";
    tw_set_marked(State(), "1", 0, line + line + line, "", "modf");
    EXPECT_EQ(F(0).tw, line);
    // No line end within the field's width: refused, nothing written.
    tw_set_marked(State(), "1", 1, std::string(700, 'y'), "", "modf");
    EXPECT_EQ(F(1).tw, "");
    // The explicit length 5 keeps the zero bytes, at which a plain C string would end. The four
    // bytes after the first are read high byte first: 00 00 01 02 gives 0x102.
    tw_set_marked(State(), "1", 1, "z", std::string("\xFE\x00\x00\x01\x02", 5), "modf");
    EXPECT_EQ(F(1).dicnum, 0x102u);
}

TEST_F(TargetWordMarksTest, ReuseGivesTheSameWordToAnotherOccurrence) {
    // Nodes 0 and 2 get the same part of speech and dictionary number, so the word set on one can
    // serve the other. Node 2 holds a word marked as a default, which the reuse replaces.
    F(0).pos = "n";
    F(0).dicnum = 42;
    F(2).pos = "n";
    F(2).dicnum = 42;
    F(2).tw = "default\tn\n";
    Prop(2, "settw", "(rl dflt)");
    State().reuseSwitch = true;
    // The action text holds a backslash before the real tab and line end; the stored word has
    // neither backslash. Running the action just queues one entry, and tw_reuse_apply does the
    // copying.
    Run("modf(1;(TW;(volume\\\tn\\\n)))");
    ASSERT_EQ(State().reuse.size(), 1u);
    tw_reuse_apply(State());
    EXPECT_EQ(F(2).tw, "volume\tn\n");
    EXPECT_EQ(PropOf(2, "settw.rl"), "copy");
    // A target word set through another variable turns reuse off.
    tw_reuse_clear(State());
    Run("modf(2;(TW;(x)))");
    EXPECT_TRUE(State().reuse.empty());
    EXPECT_FALSE(State().reuseSwitch);
}

TEST_F(TargetWordMarksTest, RuleRecordsAndChoosingBetweenTargetWords) {
    State().passKind = 2;
    State().lexicalKind = 1;
    // The numbers of the path are joined by an underscore.
    State().rulePath = {12, 3};
    rule_record_add(State(), 0);
    EXPECT_EQ(PropOf(0, "rule.lex_rsv"), "12_3");
    F(0).tw = "d";
    F(1).tw = "s";
    Prop(1, "settw", "(ph col)(rl r)");
    settw_choose(State(), 0, 1);
    EXPECT_EQ(F(0).tw, "s");
    // The first choice overwrote node 0 with the source's "s", so its word is set again before the
    // second case.
    F(0).tw = "d";
    Prop(0, "settw", "(ph lex)(rl dpnd)");
    Prop(1, "settw", "(ph lex)(rl r)");
    settw_choose(State(), 0, 1);  // no rule number on the source: the destination's word wins
    EXPECT_EQ(F(1).tw, "d");
}

TEST_F(TargetWordMarksTest, NumberTranslationTakesTheNumbersFeatures) {
    // The property's value counts from 1, so "3" points at node 2, whose word, part of speech,
    // target word and unit all replace those of node 0.
    Prop(0, "NUMtr", "3");
    Prop(2, "unit", "ko");
    F(2).tw = "three\tnum\n";
    tcopynew(State(), true);
    EXPECT_EQ(F(0).sw, "sono");
    EXPECT_EQ(F(0).pos, "d");
    EXPECT_EQ(F(0).tw, "three\tnum\n");
    EXPECT_EQ(PropOf(0, "unit"), "ko");
}

TEST_F(TargetWordMarksTest, ObjectCheckOfVerbRules) {
    EXPECT_EQ(rule_object_check(State(), "n", "", "#"), 1);
    EXPECT_EQ(rule_object_check(State(), "v", "2(", ""), 0);
    Use(MakeRule("_=1 ( obj=2#1 )", "", {"", "2.pos=\"n\""}));
    EXPECT_EQ(rule_object_check(State(), "vt", "1(obj:2)", ""), 1);
    // One entry in the delete table turns the same check from 1 to 0.
    State().dltbl.push_back(DeleteTableEntry{});
    State().dltbl.back().node = 4;
    EXPECT_EQ(rule_object_check(State(), "vt", "1(obj:2)", ""), 0);
    Use(MakeRule("_=1 ( ?obj=2#1 )", "", {"", "2.pos=\"n\""}));
    EXPECT_EQ(rule_object_check(State(), "vt", "1(obj:2)", ""), 0);
}

// The document field lives in the blackboard and in the setting DOCU_FIELD.
class DocumentFieldTest : public TargetWordMarksTest {
  protected:
    void SetUp() override {
        TargetWordMarksTest::SetUp();
        JecustomContent content;
        content.settings = {{"DOCU_FIELD", "Unknown", 2, 0, false, {}}};
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // when load_jecustom_dic reads it.
        std::ofstream(home_.Path() / "data/jecustom.dic", std::ios::binary)
            << write_jecustom(content);
        engine_state().customFilePath = data_ + "/custom.ctl";
        ASSERT_EQ(load_jecustom_dic(), 0);
    }
    void TearDown() override { custom_table_unload(); }
    std::string Field() {
        std::string v;
        custom_env_get("DOCU_FIELD", v);
        return v;
    }
    // Members are built in this order, and the later ones use home_ and data_; the data directory
    // thus exists before SetUp writes into it.
    testing::EngineHome home_;
    std::string data_ = home_.Dir("data");
    testing::ScopedEnv jepath_{"JEPATH", data_.c_str()};
    testing::ScopedEnv runtime_{"XDG_RUNTIME_DIR", home_.Dir("run").c_str()};
};

TEST_F(DocumentFieldTest, UnknownFieldTakesTheValueAndItemsAreAddedOnce) {
    Run("apnf($;(fld;\"law\"))");
    EXPECT_EQ(Field(), "law");
    std::string bb;
    EXPECT_EQ(prop_test_current(Area(), "fld", bb), 1);
    // Both names reach the same value. Items are joined by "/", and the second "law" adds nothing.
    Run("apnf($;(DOCU_FIELD;\"med\"));apnf($;(fld;\"law\"))");
    EXPECT_EQ(Field(), "law/med");
    // A field that has a value is left alone by setf and replaced by modf.
    Run("setf($;(fld;\"it\"))");
    EXPECT_EQ(Field(), "law/med");
    Run("modf($;(fld;\"it\"))");
    EXPECT_EQ(Field(), "it");
}

}  // namespace
}  // namespace je
