#include "je-engine/transfer-rules/rule_program_text.h"

#include <gtest/gtest.h>

#include "je-engine/transfer-rules/target_word_items.h"

namespace je {
namespace {

using namespace rule_program;

// Node 1 opening a group, element "+" arc 5, node 1 closing it.
const std::string kPattern("\x1F\xA0\x05\x11", 4);

RuleProgramItem Statement(std::uint8_t kind, std::string source, std::string condition,
                          bool hasAction, std::string action = {}) {
    RuleProgramItem item;
    item.statement.kind = kind;
    item.statement.source = std::move(source);
    if (kind != kKindSkip && kind != kKindSkipDouble) item.statement.target = std::string(1, '\0');
    item.statement.condition = std::move(condition);
    item.statement.hasAction = hasAction;
    item.statement.action = std::move(action);
    return item;
}

std::string Text(const std::vector<RuleProgramItem>& body, const RuleNameTables& names = {}) {
    RuleProgram program;
    program.words = {"eat", "have a meal", "dine"};
    program.body = body;
    return rule_program_to_text(WriteRuleProgram(program), names);
}

// "$" the current word, "?" the test that a feature is there, ":" its end.
const std::string kHasThree("\x04\x01\x03", 3);

TEST(RuleProgramText, StatementsOfEachKind) {
    struct Case {
        RuleProgramItem statement;
        const char* text;
    };
    const Case cases[] = {
        {Statement(kKindSkip, kPattern, kHasThree, false), "1(+#5_1)%\x81$#3?:\x82"},
        {Statement(kKindSkipDouble, std::string(1, '\0'), kHasThree, false), "#%%\x81$#3?:\x82"},
        {Statement(kKindTransfer, kPattern, kHasThree, true,
                   "\xF8\x03"
                   "abc"),
         "1(+#5_1)=#/\x81$#3?:\x82\x81"
         "call(abc);\x82"},
        // "apn" of a feature (bit 6 clear) on node 5, one item with a quoted value.
        {Statement(kKindTransferAnd, kPattern, kHasThree, true,
                   std::string("\x25\x82\x03"
                               "abc",
                               6)),
         "1(+#5_1)=#/&\x81$#3?:\x82\x81"
         "apnf(5;(#2;\"abc\"));\x82"},
        // Node 2's feature 7 equal to a text, or node 2's feature 8 greater.
        {Statement(kKindTransferHash, kPattern, std::string("\x2C\x07\x01x\x22\x08\x01y", 8), true,
                   std::string("\xF1\x12\xFC\x3F\x02vp", 7)),
         "1(+#5_1)=#/#\x81"
         "2:2.#7=\"x\"|2.#8>\"y\":\x82\x81"
         "scpp(1;2);modvpat(3;\"vp\");\x82"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text({c.statement}), c.text) << c.text;
}

TEST(RuleProgramText, TargetWordsBlocksAndNames) {
    RuleProgramItem open;
    open.kind = RuleProgramItem::Kind::BlockOpen;
    RuleProgramItem close;
    close.kind = RuleProgramItem::Kind::BlockClose;
    const auto words = Statement(kKindTransfer, kPattern, kHasThree, true,
                                 TargetWordsAction(1, std::string("\x02\x00", 2)));
    const std::string text =
        Text({words, open, Statement(kKindSkip, kPattern, kHasThree, false), close});
    // The "TW" value's bytes are words of the list, each ended by LF.
    EXPECT_NE(text.find("dine\neat\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\x82{1(+"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '}');

    RuleNameTables names;
    names.arc = [](std::size_t n) { return n == 5 ? "noun" : nullptr; };
    names.property = [](std::size_t n) { return n == 3 ? "subcats" : nullptr; };
    EXPECT_EQ(Text({Statement(kKindSkip, kPattern, kHasThree, false)}, names),
              "1(+noun_1)%\x81$subcats?:\x82");
}

TEST(RuleProgramText, BrokenPartsAreRefused) {
    for (const std::string& action :
         {std::string("\x25\x82\x09"
                      "abc",
                      6),                      // text past the part
          std::string("\xF6", 1),              // no such command
          std::string("\x25\x02\x01x", 4)}) {  // list without its last item
        EXPECT_THROW(Text({Statement(kKindTransfer, kPattern, kHasThree, true, action)}),
                     RuleProgramFormatError);
    }
}

}  // namespace
}  // namespace je
