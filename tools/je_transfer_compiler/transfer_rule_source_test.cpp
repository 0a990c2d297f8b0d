/*
 * Takes rule sources on a round trip: text is parsed, compiled into one rule file and read back
 * with the engine's own reader, so that the checks compare decoded records and not bytes. Short
 * helpers carry this path and turn patterns and arc labels into values that are easy to compare.
 * Broken sources go through the same two compiler steps and are judged by the text of the error
 * they raise. The default rules are parsed by themselves, and the last test loads rule files from
 * the build tree through the engine's loader.
 */
#include "tools/je_transfer_compiler/transfer_rule_source.h"

#include <gtest/gtest.h>

#include "je-engine/base/engine_test_support.h"
#include "je-engine/transfer/arc_label_bits.h"
#include "je-engine/transfer/condition_compiler.h"

namespace je_transfer_compiler {
namespace {

// Conditions are compiled by condition_compile, handed in as the ConditionCompiler. A
// RuleSourceError is not caught here: it ends the calling test as a failure.
je::TransferDic Compile(std::string_view text) {
    return je::ReadTransferDic(
        CompileRuleFile(ParseRuleSource(text, "test.rules"), je::condition_compile));
}

// Parentheses are rows of their own, so they count in an index into a pattern: in "1(subj_2
// obj_3)" the subject is row 2, after " 1" and "(".
std::vector<std::string> Labels(const std::vector<je::PatternElement>& rows) {
    std::vector<std::string> labels;
    for (const auto& row : rows) labels.push_back(row.label + row.name);
    return labels;
}

// Starts from 0, so that nothing but what label_bit writes gets into the expected mask.
std::uint32_t Bit(const char* label) {
    std::uint32_t bit = 0;
    je::label_bit(label, bit);
    return bit;
}

TEST(TransferRuleSource, RulesCompileIntoTheFileLayout) {
    const je::TransferDic d = Compile(
        "# a comment\n"
        "\n"
        "1(subj_2 !obj_3) = # / [] [setf(1;(voi;\"pass\"));]\n"
        "#2(topic_1) %%\n"
        "1(npp_2(n_3)) = 1(n_3) /& \\\n"
        "   [] [setf(3;(prep;\"of\"));]\n");
    // Six source lines give three rules: the comment and the blank line make none, and the line
    // ending in "\" joins the one after it.
    ASSERT_EQ(d.rules.size(), 3u);
    const je::TransferRuleRecord& first = d.rules[0];
    EXPECT_EQ(first.kindCode, 16);
    EXPECT_EQ(Labels(je::transfer_dic_pattern(d, first.source)),
              (std::vector<std::string>{" 1", "(", "subj2", "obj3", ")"}));
    // The "#" target: the source without its deleted element.
    EXPECT_EQ(Labels(je::transfer_dic_pattern(d, first.target)),
              (std::vector<std::string>{" 1", "(", "subj2", ")"}));
    EXPECT_EQ(je::transfer_dic_action(d, first), "setf(1;(voi;\"pass\"));");
    // obj_3 is deleted as well, but it has no child to take its place, so the rule needs no short
    // record; compare the third rule.
    EXPECT_EQ(first.shortRecord, -1);
    // The mask names the arc of "subj" and leaves out that of the deleted "obj".
    EXPECT_EQ(first.arcMask, je::kMaskHasChildren | Bit("subj"));
    EXPECT_EQ(first.next, 1);
    // "#" source mark, no target, no action; the anchor below its parent.
    const je::TransferRuleRecord& second = d.rules[1];
    EXPECT_TRUE(second.hashSource);
    EXPECT_EQ(second.kindCode, 68);
    // In these records -1 says that a part is absent, since 0 is a valid index or offset.
    EXPECT_EQ(second.target, -1);
    EXPECT_EQ(second.actionOffset, -1);
    EXPECT_EQ(second.arcMask, je::kMaskHasParent | Bit("topic"));
    // The deleted npp node hands over to its child.
    const je::TransferRuleRecord& third = d.rules[2];
    EXPECT_EQ(third.kindCode, 18);
    const auto deleted = je::transfer_dic_short_records(d, third.shortRecord);
    ASSERT_EQ(deleted.size(), 1u);
    // The three fields joined tell the whole step: element 2 goes and element 3 moves into its
    // place.
    EXPECT_EQ(deleted[0].deleted + deleted[0].takePlace + deleted[0].replacement, "2>3");
    EXPECT_EQ(third.next, -1);
}

// The "$" item becomes the condition of the rule itself, while an item such as "2:...:" is hung on
// the pattern row of that element. Both are indexes into the same condition table.
TEST(TransferRuleSource, ConditionsGoToTheRuleAndItsElements) {
    const je::TransferDic d = Compile(
        "1(subj_2 obj_3) = # / [$1.voi=\"pass\":2:2.pos=\"n\":] []\n"
        "1(obj_2) = # / [2:2.pos=\"n\"|2.pos=\"pn\":] []\n");
    ASSERT_EQ(d.rules.size(), 2u);
    const auto& records = d.conditions.cndtbl2;
    ASSERT_GE(d.rules[0].condition, 0);
    const auto source = je::transfer_dic_pattern(d, d.rules[0].source);
    // " 1", "(", subj 2, obj 3, ")": only the subject has a condition.
    EXPECT_GE(source[2].condition, 0);
    EXPECT_NE(source[2].condition, d.rules[0].condition);
    EXPECT_EQ(source[3].condition, -1);
    // This rule has no "$" item, so only its element carries a condition.
    EXPECT_EQ(d.rules[1].condition, -1);
    const auto second = je::transfer_dic_pattern(d, d.rules[1].source);
    ASSERT_GE(second[2].condition, 0);
    // The "or" group of two terms ends at its second record.
    EXPECT_EQ(records[second[2].condition].connector, 2);
    EXPECT_EQ(records[second[2].condition + 1].connector, 0);
}

// Rules are stored depth first: a, b, c, d, e become 0 to 4. A rule's "next" therefore jumps over
// its sub-rules, as from a (0) to e (4), and firstSubRule points to the record right behind the
// rule.
TEST(TransferRuleSource, SubRuleGroupsLieAfterTheirRule) {
    const je::TransferDic d = Compile(
        "1(a_2) = # / [] []\n"
        "{\n"
        "1(b_2) = # / [] []\n"
        "{\n"
        "1(c_2) = # / [] []\n"
        "}\n"
        "1(d_2) = # / [] []\n"
        "}\n"
        "1(e_2) = # / [] []\n");
    ASSERT_EQ(d.rules.size(), 5u);
    EXPECT_EQ(d.rules[0].firstSubRule, 1);
    EXPECT_EQ(d.rules[0].next, 4);
    EXPECT_EQ(d.rules[1].firstSubRule, 2);
    EXPECT_EQ(d.rules[1].next, 3);
    // c lies between b and d in the file but one level deeper, so b still has d as its successor.
    EXPECT_FALSE(d.rules[1].lastOfGroup);
    EXPECT_TRUE(d.rules[2].lastOfGroup);
    EXPECT_EQ(d.rules[2].next, -1);
    EXPECT_TRUE(d.rules[3].lastOfGroup);
    EXPECT_EQ(d.rules[3].next, -1);
}

TEST(TransferRuleSource, FaultsNameTheirLine) {
    // Each row pairs a source with a piece of the expected message. Where the position is given it
    // matters: a leading blank line still counts, and an unclosed "{" is reported at the line of
    // the brace, not at the end of the text.
    const std::vector<std::pair<const char*, const char*>> faults = {
        {"1(subj_2) = 1", "test.rules:1: a rule needs its kind"},
        {"\n1(subj_2) ?? []", "test.rules:2: a rule needs its kind"},
        {"1 = 1 %", "a rule of kind \"%\" has no target"},
        {"1 /x", "unknown rule kind \"/x\""},
        {"= 1 /", "needs its source pattern"},
        {"1 / [abc", "\"[\" without its \"]\""},
        {"1 / [] [] x", "text after the action part"},
        {"{\n1 / [] []", "test.rules:1: \"{\" without a rule"},
        {"1 / [] []\n{\n1 / [] []", "test.rules:2: \"{\" without its \"}\""},
        {"}", "\"}\" without its \"{\""},
        {"1(subj_123) / [] []", "variable 2 characters"},
        {"1(abcdefghijklmnopqrst_2) / [] []", "element name passes 19 bytes"},
        {"1 / [1::] []", "condition text is malformed"},
        {"1 / [WK:x:] []", "no \"WK\" condition items"},
        {"1(a_2) / [2:q.pos=\"n\":] []", "condition \"q.pos=\"n\"\""},
        {"1 / [] []\\", "ends inside a rule"},
    };
    for (const auto& [text, message] : faults) {
        SCOPED_TRACE(text);
        try {
            CompileRuleFile(ParseRuleSource(text, "test.rules"), je::condition_compile);
            // Reached only when nothing was thrown. An exception of another type passes the
            // handler below and fails the test too.
            ADD_FAILURE() << "compiled";
        } catch (const RuleSourceError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
    // A pattern with sixty elements under one node has to be refused. The condition compiler is
    // left empty on purpose: calling it would throw std::bad_function_call, which is not the type
    // expected here.
    std::string wide = "1(";
    for (int i = 0; i < 60; ++i) wide += "n_2 ";
    EXPECT_THROW(CompileRuleFile(ParseRuleSource(wide + ") / [] []", "t"), {}), RuleSourceError);
}

TEST(TransferRuleSource, DefaultRules) {
    const auto entries = ParseDefaultRules("# c\n名*\t1=#/[][]\n*\t1=#/[][]\n", "d");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].posPattern, "\xcc\xbe*");  // EUC-JP
    // A blank in place of the tab does not separate the pattern from its rule.
    EXPECT_THROW(ParseDefaultRules("名* 1=#/[][]\n", "d"), RuleSourceError);
}

// The files the build made from data/je/transfer open as the engine opens them.
TEST(TransferRuleSource, BuiltRuleFilesLoad) {
    // JEPATH has to point to the build tree before load_rule_files runs.
    const std::string built = std::string(ZT_BINARY_DIR) + "/share/ztpro/je";
    je::testing::ScopedEnv path("JEPATH", built.c_str());
    je::TransferRuleSet rules;
    EXPECT_EQ(je::load_rule_files(rules, nullptr, {}), 0);
    for (const je::TransferDic* d :
         {&rules.local, &rules.pretransfer, &rules.transfer, &rules.pregeneration}) {
        EXPECT_TRUE(d->loaded);
        EXPECT_FALSE(d->rules.empty());
    }
    EXPECT_FALSE(rules.defaults.entries.empty());
}

}  // namespace
}  // namespace je_transfer_compiler
