/*
 * Runs action commands as text against a small sentence and checks return values, registers, tree
 * and result text. The fixture joins a property area, five word records, a tree and registers into
 * one ActionContext, and the tests move ctx_.position to choose the word that a star means. State
 * lasts through a test, so later checks often rely on nodes and values left by earlier commands.
 * The later tests call the operand, condition and property functions directly on the same context.
 */
#include "je-engine/structure/network_actions.h"

#include <gtest/gtest.h>

#include <memory>

#include "je-engine/structure/action_operands.h"
#include "je-engine/structure/modification_command.h"

namespace je {
namespace {

// ctx_ holds pointers to the other members, so a test sees a command's effects directly in regs_,
// tree_ and result_.
class NetworkActionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        area_ = std::make_unique<PropArea>();
        prop_area_reset(*area_);
        // Positions 1 to 3 are real words; the empty records at 0 and 4 mark the two ends of the
        // sentence.
        for (const char* sw : {"", "neko", "ga", "neru", ""}) {
            NetNode w;
            w.sw = sw;
            w.pos = w.sw.empty() ? "" : "n";
            words_.push_back(w);
        }
        words_[2].pos = "p";
        words_[3].pos = "v";
        words_[3].number = "sg";
        // Only neko gets a property cell, which lets the tests tell a word's own properties from
        // those of a node copied from it.
        prop_update(*area_, &words_[1].props, "sem", "anim pet", 1);
        ctx_.area = area_.get();
        ctx_.tree = &tree_;
        ctx_.registers = &regs_;
        ctx_.words = words_;
        ctx_.result = &result_;
    }
    // The tree's property cells live in area_, so they are cleared while the area still exists.
    void TearDown() override { tree_.Clear(*area_); }
    int Run(std::string_view command) { return action_execute(ctx_, command); }
    // The register must exist: the pointer is used without a check.
    int Node(std::string_view reg) const { return regs_.FindNode(reg)->node; }
    NetNode& Data(std::string_view reg) { return tree_.Node(Node(reg)).data; }
    // An absent property comes back as an empty text, because the return value is ignored.
    std::string Prop(std::string_view reg, const char* name) {
        std::string v;
        pgetprop(*area_, Data(reg), name, v);
        return v;
    }

    std::unique_ptr<PropArea> area_;
    std::vector<NetNode> words_;
    ParseTree tree_;
    Registers regs_;
    std::string result_;
    ActionContext ctx_;
};

// Covers binding registers, moving a child between parents, and which unresolved references count
// as success.
TEST_F(NetworkActionsTest, AssignAndConnect) {
    ctx_.position = 1;
    ASSERT_EQ(Run("a(X;*)"), 1);
    EXPECT_EQ(Node("X"), 0);
    ctx_.position = 3;
    ASSERT_EQ(Run("a(X;*)"), 1);  // the register keeps the later node
    // The second assignment made node 1; node 0 stays in the tree with no register naming it.
    EXPECT_EQ(Node("X"), 1);
    EXPECT_EQ(Data("X").sw, "neru");
    EXPECT_EQ(Data("X").props, -1);
    ASSERT_EQ(Run("a(NOUN;\"cat\")"), 1);
    ASSERT_EQ(Run("a(P;\"dog\")"), 1);
    // A child with a parent moves under the new one.
    ASSERT_EQ(Run("b(NOUN;X;\"subj\")"), 1);
    ASSERT_EQ(Run("b(NOUN;P;\"obj\")"), 1);
    // Connecting NOUN to P also removed the arc from X, so NOUN keeps a single parent.
    EXPECT_TRUE(tree_.Node(Node("X")).children.empty());
    ASSERT_EQ(tree_.Node(Node("P")).children.size(), 1u);
    EXPECT_EQ(tree_.Node(Node("NOUN")).parents.size(), 1u);
    EXPECT_EQ(tree_.LabelText(tree_.Node(Node("NOUN")).parents[0].label), "obj");
    // Paths, and a feature of a node reached.
    ASSERT_EQ(Run("a(#T;P_ob*.sw)"), 1);
    // From P the pattern ob* matches the label obj and leads to NOUN, whose sw is cat.
    EXPECT_EQ(regs_.FindText("#T")->value, "cat");
    EXPECT_EQ(Run("a(#U;P_zz.sw)"), 0);  // unresolved
    // The register added for #U was taken back when the path failed.
    EXPECT_EQ(regs_.FindText("#U"), nullptr);
    EXPECT_EQ(Run("a(#U;NOPE.sw)"), 1);  // no register: nothing bound
    EXPECT_EQ(regs_.FindText("#U"), nullptr);
    EXPECT_EQ(Run("a(#U;P.bogus)"), 0);  // not an addressable feature
    // A name of nine characters reaches the register of its first seven.
    ASSERT_EQ(Run("a(LONGNAME1;\"x\")"), 1);
    EXPECT_EQ(Run("a(#V;LONGNAMEZZ.sw)"), 1);
    EXPECT_EQ(regs_.FindText("#V")->value, "x");
    // A child register that does not exist marks the parent as head.
    EXPECT_EQ(Run("b(NONE;P;\"x\")"), 1);
    EXPECT_EQ(regs_.FindNode("P")->head, 1);
    // A missing parent is accepted without an arc, while on the next line a label that is neither
    // quoted nor a register fails.
    EXPECT_EQ(Run("b(NOUN;NONE;\"x\")"), 1);
    EXPECT_EQ(Run("b(NOUN;P;NOLABEL)"), 0);
}

// Fills each table to its limit and checks that one more entry is refused.
TEST_F(NetworkActionsTest, Limits) {
    // One register is enough, since each assignment makes a new node whatever the name.
    for (int i = 0; i < kNewNodes; ++i) ASSERT_EQ(Run("a(X;\"n\")"), 1) << i;
    EXPECT_EQ(Run("a(X;\"n\")"), 0);  // node 140 does not exist
    // Only the registers are emptied; the nodes stay, so the registers set by hand below can point
    // at them.
    regs_.Clear();
    regs_.nodes.push_back({"R", 0, 0});
    for (int i = 1; i <= kTreeChildren + 1; ++i) {
        // Children start at node 21, so none is node 0, the parent. C is removed after each round
        // so that the name has one meaning in the next.
        regs_.nodes.push_back({"C", std::int16_t(i + 20), 0});
        const int got = Run("b(C;R;\"l\")");
        regs_.nodes.pop_back();
        EXPECT_EQ(got, i <= kTreeChildren ? 1 : 0) << i;
    }
    // Set by the last connect, the one beyond kTreeChildren.
    EXPECT_TRUE(ctx_.failed);
    // The label l from the loop above already takes one place, so kArcLabels - 1 new ones fill the
    // table.
    for (int i = 1; i < kArcLabels; ++i) ASSERT_GE(tree_.Label("L" + std::to_string(i)), 0);
    EXPECT_LT(tree_.Label("one more"), 0);
    // A full table still finds labels it already holds.
    EXPECT_EQ(tree_.LabelText(tree_.Label("l")), "l");
    regs_.Clear();
    for (int i = 0; i < kNodeRegisters; ++i) regs_.nodes.push_back({"R" + std::to_string(i), 0, 0});
    // The full register table stops this before the source is read.
    EXPECT_EQ(Run("a(NEW;R0.sw)"), 0);
    for (int i = 0; i < kTextRegisters; ++i)
        ASSERT_EQ(Run("a(#T" + std::to_string(i) + ";\"v\")"), 1);
    EXPECT_EQ(Run("a(#T99;\"v\")"), 0);
}

// Covers head marks, renaming, the result text, deletion and the stop flag, along with malformed
// commands.
TEST_F(NetworkActionsTest, RegistersResultAndStop) {
    Run("a(A;\"a\")"), Run("a(B;\"b\")");
    Run("e(A)");
    ASSERT_EQ(Run("e(B)"), 1);  // only B stays marked
    EXPECT_EQ(regs_.FindNode("A")->head, 0);
    EXPECT_EQ(regs_.FindNode("B")->head, 1);
    // Nine characters are refused for their length, before the lookup.
    EXPECT_EQ(Run("e(ABCDEFGHI)"), 0);
    EXPECT_EQ(Run("f(B;C)"), 1);
    EXPECT_EQ(regs_.FindNode("B"), nullptr);
    EXPECT_NE(regs_.FindNode("C"), nullptr);
    Run("a(#T;\"txt\")");
    EXPECT_EQ(Run("i(\"lit\")"), 1);
    EXPECT_EQ(Run("i(#T)"), 1);
    EXPECT_EQ(Run("i(C)"), 1);
    EXPECT_EQ(Run("i(NOPE)"), 1);
    // lit comes from the literal, txt from #T and b from the node of the renamed register; NOPE
    // added nothing.
    EXPECT_EQ(result_, "littxtb");
    // Without the leading # the name cannot be a text register, so h refuses it.
    EXPECT_EQ(Run("h(T)"), 0);
    EXPECT_EQ(Run("h(#T)"), 1);
    EXPECT_EQ(regs_.FindText("#T"), nullptr);
    EXPECT_FALSE(ctx_.result_stop);
    EXPECT_EQ(Run("j()"), 1);
    EXPECT_TRUE(ctx_.result_stop);
    // In order: two texts that are too short, a missing bracket, two letters outside a to o, and
    // two commands with too few operands.
    for (const char* bad : {"", "a", "aX;Y)", "p(A)", "z(A)", "a(A)", "b(A;B)"})
        EXPECT_EQ(Run(bad), 0) << bad;
}

TEST_F(NetworkActionsTest, ClearAndCopyFields) {
    ctx_.position = 3;
    Run("a(V;*)"), Run("a(N;\"n\")"), Run("a(M;\"m\")");
    // Builds the chain V, N, M along subj arcs, which the n command with #subj follows below.
    Run("b(N;V;\"subj\")"), Run("b(M;N;\"subj\")");
    Data("V").rules = {1, 2, 3, 4, 5, 6, 7, 8};
    // -1 counts as unset, so l may fill field 0, while the 9 in field 1 has to survive l.
    Data("N").rules[0] = -1;
    Data("N").rules[1] = 9;
    EXPECT_EQ(Run("l(N;V;srrule)"), 1);
    EXPECT_EQ(Run("l(N;V;kkrpr)"), 1);  // set already: kept
    EXPECT_EQ(Data("N").rules[0], 1);
    EXPECT_EQ(Data("N").rules[1], 9);
    EXPECT_EQ(Run("m(N;V;kkrpr)"), 1);
    EXPECT_EQ(Data("N").rules[1], 2);
    // trans2p cannot be overwritten by name, although both nodes resolve.
    EXPECT_EQ(Run("m(N;V;trans2p)"), 0);
    EXPECT_EQ(Run("l(M;V)"), 1);
    // With no field named, l fills the unset fields of M from V, including the last.
    EXPECT_EQ(Data("M").rules[7], 8);
    EXPECT_EQ(Run("n(V#subj;*)"), 1);  // V and every node along subj arcs
    for (const char* r : {"V", "N", "M"}) EXPECT_EQ(Data(r).rules[7], 0) << r;
    EXPECT_EQ(Run("n(V;bogus)"), 0);
    Data("N").number = "pl";
    psetprop(*area_, Data("N"), "tns", "past", 2);
    EXPECT_EQ(Run("k(N;number)"), 1);
    EXPECT_EQ(Run("k(N;subpos)"), 1);
    EXPECT_EQ(Run("k(N;tns)"), 1);
    EXPECT_EQ(Data("N").number, "");
    EXPECT_EQ(Data("N").subpos, "nil");
    EXPECT_EQ(Prop("N", "tns"), "");
    // The first k removed tns, so prop_delete now reports failure and the command returns 0.
    EXPECT_EQ(Run("k(N;tns)"), 0);  // nothing to remove
    EXPECT_EQ(Run("k(NOPE;sw)"), 0);
    // Agreement.
    psetprop(*area_, Data("V"), "psn", "3", 2);
    EXPECT_EQ(Run("g(V;M)"), 1);
    // V was copied from neru, whose number is sg, and g passes it on to M.
    EXPECT_EQ(Data("M").number, "sg");
    EXPECT_EQ(Prop("M", "psn"), "3");
}

// Covers c and d on fields and properties, the limit on mod properties, label targets and the arc
// form.
TEST_F(NetworkActionsTest, ModificationCommand) {
    ctx_.position = 1;
    Run("a(X;*)");
    ctx_.position = 3;
    Run("a(Y;*)");
    Run("a(Z;\"z\")");
    Run("b(Z;Y;\"subj\")");
    struct Case {
        const char* command;
        int result;
        const char* feature;
        const char* value;
    };
    // The rows run in order on the same X and build on each other. In the second row *-2 counts
    // back from position 3 to neko. The sp row copies both sw and pos from Y, which is why the row
    // after it, changing nothing, finds neru in sw.
    const Case cases[] = {
        {"c(X;(pos;\"noun\"))", 1, "pos", "noun"},
        {"c(X;(sem;*-2.sw;Y))", 1, "sem", "(neko;neru)"},
        {"c(X;(sw;\"a\"+Y+Y.sw.2))", 1, "sw", "ane"},
        {"c(X;(flag;\"12\"))", 1, "flag", "12"},
        {"c(X;(swnum;\"7\"))", 1, "swnum", "7"},
        {"c(X;(swnum;\"8\"))", 1, "swnum", "7"},  // c keeps a set number
        {"d(X;(swnum;\"8\"))", 1, "swnum", "8"},
        {"c(X;(tns;\"past\"))", 1, "tns", "past"},
        {"c(X;(tns;\"pres\"))", 1, "tns", "past"},  // c sets only an absent property
        {"d(X;(tns;\"pres\"))", 1, "tns", "pres"},
        {"c(X;(sp;Y))", 1, "pos", "v"},
        {"c(X;(bogus;\"v\"))", 1, "sw", "neru"},  // outside the list: nothing changes
        {"c(X;(tns;NOPE))", 1, "tns", "pres"},    // no value: nothing changes
        {"c(NOPE;(pos;\"x\"))", 0, nullptr, nullptr},
        {"c(X_zz;(pos;\"x\"))", 0, nullptr, nullptr},
        {"c(X;(pos\"x\"))", 0, nullptr, nullptr},
        {"c(X;)", 1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.command), c.result) << c.command;
        // Rows without a feature check the return value only.
        if (!c.feature) continue;
        std::string value;
        node_feature_get(*area_, Data("X"), c.feature, value);
        EXPECT_EQ(value, c.value) << c.command;
    }
    // mod: each pair closes; with d a second mod goes under mod2 to mod10.
    ASSERT_EQ(Run("d(X;(mod;(tns;\"past\")(asp;Y.pos)))"), 1);
    // The value of asp is read from Y, whose pos is v.
    EXPECT_EQ(Prop("X", "mod"), "(tns past)(asp v)");
    // Nine more calls fill mod2 to mod10, so the next one finds no free name and fails.
    for (int i = 2; i <= 10; ++i) ASSERT_EQ(Run("d(X;(mod;(tns;\"x\")))"), 1) << i;
    EXPECT_EQ(Prop("X", "mod10"), "(tns x)");
    EXPECT_EQ(Run("d(X;(mod;(tns;\"x\")))"), 0);
    EXPECT_EQ(Run("c(X;(mod;(tns\"x\")))"), 0);
    // A label after '#' reaches every node along its arcs.
    ASSERT_EQ(Run("c(Y#subj;(gender;\"m\"))"), 1);
    EXPECT_EQ(Data("Y").gender, "m");
    // Z is reached from Y by its subj arc, and Y itself is changed too.
    EXPECT_EQ(Data("Z").gender, "m");
    // The parser's arc form.
    EXPECT_EQ(mod_command(ctx_, "*;(pos;\"q\"))", kEvalArc, 0, Node("Z"), Node("Y")), 1);
    // In arc mode the star means the first node argument, here Z.
    EXPECT_EQ(Data("Z").pos, "q");
    EXPECT_EQ(mod_command(ctx_, "@_subj;(pos;\"r\"))", kEvalArc, 0, Node("Y"), Node("Y")), 1);
    // The at sign means the second node argument, Y, and the path _subj leads on to Z.
    EXPECT_EQ(Data("Z").pos, "r");
    // A register name is refused as target in arc mode, even though X exists.
    EXPECT_EQ(mod_command(ctx_, "X;(pos;\"q\"))", kEvalArc, 0, 0, 0), 0);
}

// Checks how features read when unset, how repeated mod values are stored and how node text is
// cut.
TEST_F(NetworkActionsTest, NodeProperties) {
    NetNode n;
    std::string v;
    // number and psn read as d when they are not set, whereas tns below has no such default and
    // returns 0.
    EXPECT_EQ(node_feature_get(*area_, n, "number", v), 1);
    EXPECT_EQ(v, "d");
    EXPECT_EQ(node_feature_get(*area_, n, "psn", v), 1);
    EXPECT_EQ(v, "d");
    n.flag = 5;
    EXPECT_EQ(node_feature_get(*area_, n, "flag", v), 1);
    EXPECT_EQ(v, "5");
    EXPECT_EQ(n.flag, 5);
    EXPECT_EQ(node_feature_get(*area_, n, "unregistered", v), 0);
    EXPECT_EQ(node_feature_get(*area_, n, "", v), 0);
    EXPECT_EQ(node_feature_get(*area_, n, "tns", v), 0);
    // The second value does not replace the first but goes under mod2.
    EXPECT_EQ(psetprop(*area_, n, "mod", "a", 1), 1);
    EXPECT_EQ(psetprop(*area_, n, "mod", "b", 1), 1);
    EXPECT_EQ(pgetprop(*area_, n, "mod", v), 1);
    EXPECT_EQ(v, "a");
    EXPECT_EQ(pgetprop(*area_, n, "mod2", v), 1);
    EXPECT_EQ(v, "b");
    EXPECT_EQ(node_feature_get(*area_, words_[1], "sem", v), 1);
    // The values were stored with a space between them and read back as a bracketed list.
    EXPECT_EQ(v, "(anim;pet)");
    EXPECT_EQ(feature_index_of("hrtyp"), int(RegisteredFeatureNames().size()) - 1);
    EXPECT_EQ(feature_index_of("nothing"), -1);
    std::string field;
    // The A4 bytes pair up into two-byte characters after 30 single bytes, so a cut at exactly
    // kNodeTextMax would split a pair, and one byte less is kept.
    SetNodeText(field, std::string(30, 'x') + std::string(40, '\xA4'));
    EXPECT_EQ(field.size(), kNodeTextMax - 1);  // no half character at the end
    // n is not in the tree, so TearDown would not clear its properties.
    prop_delete_current(*area_, &n.props);
}

// Evaluates single operands in the different modes; a result of -1 means the operand could not be
// resolved, 0 that it is false or has no value.
TEST_F(NetworkActionsTest, Operands) {
    ctx_.position = 1;
    Run("a(X;*)");
    Run("a(#T;\"tv\")");
    Registers caller;
    // The register C exists only in the caller's set, which a leading minus selects.
    caller.nodes.push_back({"C", std::int16_t(Node("X")), 0});
    ctx_.caller = &caller;
    ctx_.current_node = Node("X");
    ctx_.item_position = 1;
    struct Case {
        const char* operand;
        int mode;
        int result;
        const char* value;
    };
    // With position and item_position both 1, *+1 is ga, *+2 is neru and *+3 is the empty record
    // at the end.
    const Case cases[] = {
        {"*.sw", kEvalReplay, 1, "neko"},
        {"*+1.pos", kEvalReplay, 1, "p"},
        {"*+2.kuto", kEvalReplay, 2, ""},
        {"*+3.sw", kEvalReplay, 0, ""},  // the end record
        {"*", kEvalReplay, 0, ""},
        {"*.bogus", kEvalReplay, 0, ""},
        {"X", kEvalReplay, 1, ""},
        {"!X", kEvalReplay, 0, ""},
        {"NOPE", kEvalReplay, 0, ""},
        {"!NOPE", kEvalReplay, 1, ""},
        {"X.sw", kEvalReplay, 1, "neko"},
        {"NOPE.sw", kEvalReplay, -1, ""},
        {"X_zz.sw", kEvalReplay, -1, ""},
        {"#T", kEvalReplay, 1, "tv"},
        {"#U", kEvalReplay, -1, ""},
        {"-C.sw", kEvalReplay, 1, "neko"},
        {"*_zz.sw", kEvalReuse, -1, ""},
        {"$NO_SUCH_SETTING", kEvalReplay, -1, ""},
        {"*+2.pos", kEvalWordCondition, 1, "v"},
        {"*+3.pos", kEvalWordCondition, 0, ""},
        {"p.pos", kEvalWordCondition, -1, ""},
        {"X.sw", kEvalWordCondition, -1, ""},
    };
    for (const Case& c : cases) {
        std::string v;
        EXPECT_EQ(operand_eval(ctx_, c.operand, v, c.mode), c.result) << c.operand;
        EXPECT_EQ(v, c.value) << c.operand;
    }
    ctx_.caller = nullptr;
    std::string v;
    // The same operand now fails, since there is no caller set to search.
    EXPECT_EQ(operand_eval(ctx_, "-C.sw", v, kEvalReplay), -1);
    // A numeric local variable names the item position.
    LocalVariables vars;
    LvarScope scope;
    vars.ResetRun();
    // p now stands for position 2, so p.pos reads the pos of ga. Evaluating it also moves
    // ctx_.item_position from 1 to 2.
    vars.lvar_bind_position("ap;", 2, scope);
    ctx_.variables = &vars;
    ctx_.scope = &scope;
    EXPECT_EQ(operand_eval(ctx_, "p.pos", v, kEvalWordCondition), 1);
    EXPECT_EQ(v, "p");
    EXPECT_EQ(ctx_.item_position, 2);
}

// Evaluates whole conditions: terms joined by &, comparisons, and list tests with < and >.
TEST_F(NetworkActionsTest, ConditionTexts) {
    ctx_.position = 1;
    Run("a(X;*)");
    ctx_.position = 3;
    Run("a(Y;*)");
    Run("a(E;\"\")");
    struct Case {
        const char* text;
        int mode;
        int result;
    };
    // Position 3 makes the star neru and *-2 neko, whose sem list is anim and pet. It contains
    // anim, lies within anim, pet and x, but does not lie within anim alone. A skipped term gives
    // -1 by itself, yet a false term beside it still makes the result 0.
    const Case cases[] = {
        {"X", kEvalReplay, 1},
        {"X&NOPE", kEvalReplay, 0},
        {"X.sw=\"neko\"", kEvalReplay, 1},
        {"X.sw=\"inu\"", kEvalReplay, 0},
        {"X.sw!=\"inu\"", kEvalReplay, 1},
        {"X.pos=Y.pos", kEvalReplay, 0},
        {"X.sw=\"*\"&Y.pos=\"v\"", kEvalReplay, 1},
        {"Y.number=\"pl\"", kEvalReplay, 0},
        {"X.number=\"pl\"", kEvalReplay, 1},  // unspecified matches anything
        {"X.number=(d;pl)pl", kEvalReplay, 1},
        {"X.number=(d;sg)pl", kEvalReplay, 0},
        {"E.sw=\"\"", kEvalReplay, 1},  // an empty surface equals empty
        {"E.pos=\"\"", kEvalReplay, 0},
        {"E.sw<\"a\"", kEvalReplay, 0},  // "<" with an empty left
        {"E.sw!<\"a\"", kEvalReplay, 1},
        {"X.sem<\"(anim)\"", kEvalReplay, 0},  // nodes from words lose the word's cell
        {"*.sem<\"(anim)\"", kEvalReplay, 0},
        {"*-2.sem<\"(anim)\"", kEvalReplay, 1},
        {"*-2.sem>\"(anim;pet;x)\"", kEvalReplay, 1},
        {"*-2.sem!>\"(anim)\"", kEvalReplay, 1},
        {"X.sw=>\"a\"", kEvalReplay, -1},  // unknown operator: skipped
        {"X.sw=>\"a\"&NOPE", kEvalReplay, 0},
        // At the last word the word after the item position is the end record.
        {"*+1.pos=\"*\"", kEvalWordCondition, 0},
        {"*.pos=\"v\"", kEvalWordCondition, 1},
    };
    // Word conditions count from here, so *+1 is the end record at index 4.
    ctx_.item_position = 3;
    for (const Case& c : cases) EXPECT_EQ(cond_text_eval(ctx_, c.text, c.mode), c.result) << c.text;
    EXPECT_EQ(OneLetterMask("t", 'a'), 2);
    EXPECT_EQ(OneLetterMask("s", 'p'), 16);
    EXPECT_EQ(OneLetterMask("x", 'a'), 0);
}

}  // namespace
}  // namespace je
