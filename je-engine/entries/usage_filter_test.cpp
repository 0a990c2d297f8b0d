/*
 * Runs usage_filter_collect over one small set of records with different choices, flags,
 * categories and limits, and compares the complete ordered result. The target-word records are
 * real serialized rule programs, built by a helper, so picking the translations is exercised
 * together with the filter.
 */
#include "je-engine/entries/usage_filter.h"

#include <gtest/gtest.h>

#include "je-engine/transfer-rules/rule_program.h"

namespace je {
namespace {

std::string Record(std::vector<std::string> words, std::string items) {
    RuleProgram program;
    program.words = std::move(words);
    RuleProgramItem item;
    item.statement.source = std::string("\x1F\xA0\x05\x11", 4);
    // The length is given explicitly because a literal holding just a zero byte would become an
    // empty string.
    item.statement.target = std::string(1, '\0');
    item.statement.condition = "\x4C\x05";
    item.statement.action = TargetWordsAction(1, items);
    program.body.push_back(item);
    return WriteRuleProgram(program);
}

TEST(UsageFilter, LinesOfTheChosenRecordsByMark) {
    // The text after \x02 is split into a second literal where it starts with "c", since c is a
    // hex digit and would be read as part of the escape. The last record differs only in its word
    // and must not appear.
    const std::vector<UsageRecord> records = {
        {"w", "r", "older\tn\n", {}},
        {"w", "r", "plain\tn\nused\tn\x02u\n", {}},  // the later unmarked record wins
        {"w",
         "r",
         "common\tn\x02"
         "c\ntech\tn\x02t\n",
         {Record({"first"}, std::string(1, '\0')), "",
          Record({"third\tv\x02u"}, std::string(1, '\0'))}},
        {"x", "r", "other\tn\n", {}},
    };
    struct Case {
        int choice;
        int flags;
        std::optional<std::string> category;
        std::size_t buffer;
        std::size_t limit;
        std::vector<std::string> lines;
    };
    // With a limit of 2 the two unmarked lines fill the list before the marked record is reached.
    // With a buffer of 17 "plain" takes 8 bytes, and the 8-byte "used" line would bring the count
    // to 17.
    const Case cases[] = {
        {1, 7, std::nullopt, 2000, 100, {"used\tn\x02u", "plain\tn"}},
        {1, 1 | 2, std::nullopt, 2000, 100, {"used\tn\x02u"}},
        // Words of the target-word records in the order third, second, first.
        {2,
         7,
         std::nullopt,
         2000,
         100,
         {"third\tv\x02u", "tech\tn\x02t",
          "common\tn\x02"
          "c",
          "first"}},
        {3,
         4,
         std::nullopt,
         2000,
         100,
         {"plain\tn",
          "common\tn\x02"
          "c",
          "first"}},
        {3,
         7,
         std::string("v"),
         2000,
         100,
         {"third\tv\x02u", "used\tn\x02u", "tech\tn\x02t", "plain\tn",
          "common\tn\x02"
          "c",
          "first"}},
        // A full index list or buffer stops the collection silently.
        {3, 7, std::nullopt, 2000, 2, {"used\tn\x02u", "plain\tn"}},
        {3, 7, std::nullopt, 17, 100, {"plain\tn"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(usage_filter_collect(c.choice, c.flags, "w", "r", c.category, records, c.buffer,
                                       c.limit),
                  c.lines)
            << c.choice << " " << c.flags << " " << c.limit << " " << c.buffer;
    }
}

}  // namespace
}  // namespace je
