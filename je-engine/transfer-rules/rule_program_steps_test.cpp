/*
 * Steps through a small program made by WriteRuleProgram and checks the texts, the return codes
 * and the read position after them. The fixture opens the program before each test, so a test
 * starts on the first statement, which is followed by a block. Separate cases reject statements
 * through the word and arc tests, and the last test sets positions where reading must fail.
 */
#include "je-engine/transfer-rules/rule_program_steps.h"

#include <gtest/gtest.h>

namespace je {
namespace {

using namespace rule_program;

// Node 1 opening a group, element "+" arc 5, node 1 closing it.
const std::string kChildPattern("\x1F\xA0\x05\x11", 4);
// Node 2 opening a group, arc 1 leading to node 1, closing it.
const std::string kParentPattern("\x2F\x00\x01\x11", 4);
// The leading 04 makes the condition one on "$"; 01 is the operator "?" with no connector, and 03
// is the property number. Together they decode to "$voi?:".
const std::string kHasThree("\x04\x01\x03", 3);

// Transfer kinds get a one-byte target without marks, which decodes to "#", and count as having an
// action even when its text is empty.
RuleProgramItem Statement(std::uint8_t kind, std::string source, std::string action = {}) {
    RuleProgramItem item;
    item.statement.kind = kind;
    item.statement.source = std::move(source);
    const bool skip = kind == kKindSkip || kind == kKindSkipDouble;
    if (!skip) item.statement.target = std::string(1, '\0');
    item.statement.condition = kHasThree;
    item.statement.hasAction = !skip;
    item.statement.action = std::move(action);
    return item;
}

RuleProgramItem Mark(RuleProgramItem::Kind kind) {
    RuleProgramItem item;
    item.kind = kind;
    return item;
}

// A statement with a block of one statement, then a skip statement.
std::string Program() {
    RuleProgram program;
    program.words = {"eat", "dine (out)"};
    // Word numbers count from 0, so number 1 is "dine (out)", chosen for the parentheses that must
    // come out escaped.
    program.body = {Statement(kKindTransfer, kChildPattern, TargetWordsAction(1, "\x01")),
                    Mark(RuleProgramItem::Kind::BlockOpen),
                    Statement(kKindTransferHash, kParentPattern, "\xF8\x02go"),
                    Mark(RuleProgramItem::Kind::BlockClose),
                    Statement(kKindSkip, std::string(1, '\0'))};
    return WriteRuleProgram(program);
}

// The reader views the bytes of program_, so both live in the fixture for the whole test.
class RuleProgramSteps : public ::testing::Test {
  protected:
    void SetUp() override {
        std::size_t total = 0;
        ASSERT_EQ(rule_program_open(reader_, program_, total), 0);
        EXPECT_EQ(total, program_.size());
        // A number without a name gives a null pointer, which the decoder writes as "#" and the
        // number.
        reader_.names.arc = [](std::size_t n) {
            return n == 1 ? "subj" : n == 5 ? "obj" : nullptr;
        };
        reader_.names.property = [](std::size_t n) { return n == 3 ? "voi" : nullptr; };
    }
    int Next(const RulePatternTests& tests = {}) {
        return rule_statement_next(reader_, 0, "taberu", tests, texts_);
    }
    std::string program_ = Program();
    RuleProgramReader reader_;
    RuleStatementTexts texts_;
};

TEST_F(RuleProgramSteps, StatementsBlocksAndTheEnd) {
    EXPECT_EQ(reader_.words, (std::vector<std::string>{"eat", "dine (out)"}));
    ASSERT_EQ(Next(), 0);
    // 1F gives "1(", A0 05 gives "+obj_" and 11 gives "1)".
    EXPECT_EQ(texts_.source, "1(+obj_1)");
    EXPECT_EQ(texts_.target, "#");
    EXPECT_EQ(texts_.kind, kKindTransfer);
    EXPECT_EQ(texts_.condition, "$voi?:");
    ASSERT_GE(texts_.blockPosition, 0);
    EXPECT_EQ(program_[texts_.blockPosition], '{');
    // Kept to show that decoding the action leaves the read position alone.
    const std::size_t after = reader_.readPosition;
    // The action text: the "TW" words with their parentheses escaped.
    EXPECT_EQ(rule_actions_text(reader_, texts_.actionPosition, texts_.actionLength),
              "setf(1;(TW;\"dine \\(out\\)\n\"));");
    EXPECT_EQ(reader_.readPosition, after);
    EXPECT_EQ(rule_actions_text(reader_, 0, 0), "");
    // Inside the block.
    ASSERT_EQ(Next(), 0);
    EXPECT_EQ(texts_.kind, kKindTransferHash);
    EXPECT_EQ(texts_.blockPosition, -1);
    EXPECT_EQ(rule_actions_text(reader_, texts_.actionPosition, texts_.actionLength), "call(go);");
    EXPECT_EQ(Next(), -1);  // on the "}"
    // The "}" stays unread, so another step here would return -1 again; the caller moves over it
    // by hand.
    rule_position_set(reader_, reader_.readPosition + 1);
    ASSERT_EQ(Next(), 0);
    EXPECT_EQ(texts_.kind, kKindSkip);
    EXPECT_EQ(texts_.source, "#");
    EXPECT_EQ(texts_.actionLength, 0u);
    EXPECT_EQ(Next(), -1);
}

TEST_F(RuleProgramSteps, RejectedStatementSkipsItsBlock) {
    std::vector<int> arcs;
    RulePatternTests tests;
    tests.arc = [&](std::uint32_t, int arc, bool) {
        arcs.push_back(arc);
        return false;
    };
    ASSERT_EQ(Next(tests), 1);
    // The first arc refused ends the test, so only arc 5 is seen.
    EXPECT_EQ(arcs, std::vector<int>{5});
    EXPECT_TRUE(texts_.source.empty());
    ASSERT_GE(texts_.blockPosition, 0);
    // The "{" was already read with the rejected statement, so the skip starts inside the block
    // and ends behind its "}".
    rule_block_skip(reader_);
    ASSERT_EQ(Next(tests), 0);  // node 1 has no arcs of its own to test
    EXPECT_EQ(texts_.kind, kKindSkip);
}

TEST_F(RuleProgramSteps, TheElementAboveNodeOneIsTestedAgainstTheWord) {
    // Passes the first statement with empty tests, which moves the position to the one inside the
    // block.
    rule_statement_next(reader_, 0, "taberu", {}, texts_);
    std::vector<std::string> seen;
    RulePatternTests tests;
    tests.word = [&](std::string_view element, std::string_view word) {
        seen.push_back(std::string(element) + "/" + std::string(word));
        return false;
    };
    EXPECT_EQ(Next(tests), 1);
    EXPECT_EQ(seen, std::vector<std::string>{"subj/taberu"});
}

TEST(RuleProgramStepsFaults, BrokenProgramsAreRefused) {
    const std::string good = Program();
    RuleProgramReader reader;
    std::size_t total = 0;
    // One byte short, the program no longer reaches the total length stored in its first two
    // bytes.
    EXPECT_THROW(rule_program_open(reader, good.substr(0, good.size() - 1), total),
                 RuleProgramFormatError);
    // A block that is never closed stops the skip at the program's end.
    ASSERT_EQ(rule_program_open(reader, good, total), 0);
    // The last byte is the 03 that ends the final condition. Read as a head byte it needs three
    // more, so the bounds check throws.
    rule_position_set(reader, good.size() - 1);
    EXPECT_THROW(rule_block_skip(reader), RuleProgramFormatError);
    // A position set into a statement's middle cannot read past the program.
    rule_position_set(reader, good.size() - 2);
    RuleStatementTexts texts;
    EXPECT_THROW(rule_statement_next(reader, 0, "", {}, texts), RuleProgramFormatError);
    // Four of the five bytes asked for lie behind the end.
    EXPECT_THROW(rule_actions_text(reader, good.size() - 1, 5), RuleProgramFormatError);
}

}  // namespace
}  // namespace je
