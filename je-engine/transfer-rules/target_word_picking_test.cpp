/*
 * Tests the picking functions on records built in memory: Record wraps each item string in a
 * transfer statement and serializes the program, so the real parser runs in the list tests. The
 * class tests need no record.
 */
#include "je-engine/transfer-rules/target_word_picking.h"

#include <gtest/gtest.h>

#include "je-engine/transfer-rules/rule_program.h"

namespace je {
namespace {

using namespace rule_program;

RuleProgramItem Transfer(std::string action) {
    RuleProgramItem item;
    item.statement.kind = kKindTransfer;
    item.statement.source = std::string("\x1F\xA0\x05\x11", 4);
    item.statement.target = std::string(1, '\0');
    item.statement.condition = "\x4C\x05";
    item.statement.action = std::move(action);
    return item;
}

std::string Record(std::vector<std::string> words, std::vector<std::string> items) {
    RuleProgram program;
    program.words = std::move(words);
    // One statement per item string, in the given order, so the last string is the first group the
    // functions meet.
    for (auto& each : items) program.body.push_back(Transfer(TargetWordsAction(1, each)));
    return WriteRuleProgram(program);
}

TEST(PickTargetWord, WordsOfTheStatementsFromTheLast) {
    // The walk meets items 2, 0 and then 0, 1: "have a meal", "eat", a repeated "eat" that is
    // dropped, and "dine". The lengths are given because the strings hold zero bytes.
    const std::string record = Record({"eat", "dine", "have a meal"},
                                      {std::string("\x00\x01", 2), std::string("\x02\x00", 2)});
    struct Case {
        std::size_t slots;
        std::vector<std::string> words;
    };
    // The last statement first; eat, named twice, comes once.
    const Case cases[] = {{100, {"have a meal", "eat", "dine"}}, {1, {"have a meal"}}, {0, {}}};
    for (const auto& c : cases) EXPECT_EQ(pick_target_word(record, c.slots), c.words) << c.slots;
}

TEST(PickTargetWord, EmptyAndBrokenRecordsGiveNone) {
    const std::string record = Record({"eat"}, {std::string(1, '\0')});
    // In turn: a zero size word, no bytes at all, a record without its last byte, and a size word
    // that does not fit the record's length.
    for (const std::string& bad :
         {std::string("\x00\x00", 2), std::string(), record.substr(0, record.size() - 1),
          std::string("\xFF\xFF", 2) + record.substr(2)})
        EXPECT_TRUE(pick_target_word(bad, 10).empty());
    // A word number beyond the list is no word.
    EXPECT_TRUE(pick_target_word(Record({"eat"}, {std::string("\x05", 1)}), 10).empty());
}

TEST(ListTargetWords, OneTextPerGroupFromTheLast) {
    // Word 0 stands twice in the first statement to show that repeats are dropped inside a group,
    // while the other group still lists it.
    const std::string record = Record({"eat", "dine", "have a meal"},
                                      {std::string("\x00\x01\x00", 3), std::string("\x02\x00", 2)});
    struct Case {
        std::size_t slotLimit;
        std::vector<std::string> groups;
    };
    // Each group lists its own words, eat again in the second; too few
    // slots give nothing.
    const Case cases[] = {{10, {"have a meal\neat\n", "eat\ndine\n"}},
                          {2, {"have a meal\neat\n", "eat\ndine\n"}},
                          {1, {}}};
    for (const auto& c : cases)
        EXPECT_EQ(list_target_words(record, c.slotLimit), c.groups) << c.slotLimit;
    // A group's text stays below 599 bytes.
    const std::string longWord(400, 'a');
    // The first word takes 401 bytes with its line feed. The second would bring the text to 401 +
    // 401 + 1 = 803, so it is left out.
    const auto cut =
        list_target_words(Record({longWord, longWord + "b"}, {std::string("\x00\x01", 2)}), 4);
    EXPECT_EQ(cut, std::vector<std::string>{longWord + "\n"});
    EXPECT_TRUE(list_target_words(std::string("\x00\x00", 2), 4).empty());
}

TEST(TargetPosClass, KeysThatBeginTheText) {
    struct Case {
        const char* pos;
        int code;
        const char* name;
    };
    // The code is the key's place counted from 1, so "adjective" gives 4; a text that no key
    // begins, the empty one included, gives 0.
    const Case cases[] = {{"adjective", 4, "adj"}, {"adverb", 3, "adv"}, {"v", 1, "v"},
                          {"noun", 2, "n"},        {"xyz", 0, "dflt"},   {"", 0, "dflt"}};
    for (const auto& c : cases) {
        EXPECT_EQ(target_pos_class_code(true, c.pos), c.code) << c.pos;
        EXPECT_EQ(target_pos_class_name(target_pos_class_code(true, c.pos), true), c.name);
        EXPECT_EQ(target_pos_class_code(false, c.pos), 0);
    }
    // Code 4 is "adj" with the table; without it the code is not looked at.
    EXPECT_EQ(target_pos_class_name(4, false), "dflt");
}

}  // namespace
}  // namespace je
