#include "je-engine/entries/learned_entries.h"

#include <gtest/gtest.h>

#include "je-engine/transfer-rules/rule_program.h"

namespace je {
namespace {

TEST(LearnRegistrationText, ModesAndRefusals) {
    const std::vector<std::string> texts = {"studying\tv,XX\n",
                                            "study\tv,CGIQ\x01\x01\x01\x01\x02"
                                            "c"};
    struct Case {
        int mode;
        const char* word;
        const char* pos;
        int result;
        std::string text;
    };
    const Case cases[] = {
        {2, "study", "v", 0, "study\tv,CGIQ"},
        // Not among the texts: the codes are built, behind the comma.
        {2, "stop", "v", 0, "stop\tv,CSPO\x01\x01\x01\x01"},
        {0, "book", "noun", 0, "book\tnCQS"},
        {0, "fast", "adverb", 0, "fast\tadvCE"},
        {0, "book", "pre", -1, ""},
        {0, "b\xA4\xA2", "n", -1, ""},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(learn_registration_text(false, {}, "", "", c.word, c.pos, "", c.mode, texts, out),
                  c.result)
            << c.word;
        EXPECT_EQ(out, c.text) << c.word;
    }
}

TEST(LearnEntryKind, FindsTheChosenWordOnceAmongItsClass) {
    RuleProgram program;
    program.words = {"consume\tv", "eat\tv"};
    RuleProgramItem item;
    item.statement.source = std::string("\x1F\xA0\x05\x11", 4);
    item.statement.target = std::string(1, '\0');
    item.statement.condition = "\x4C\x05";
    item.statement.action = TargetWordsAction(1, std::string("\x00\x01", 2));
    program.body.push_back(item);
    const std::string record = WriteRuleProgram(program);
    const std::uint32_t learned = 3u << 22 | 7;
    const std::vector<LearnRecord> records = {
        {learned, "\xB2\xBC\xA4\xD0", "eat\tvVSIE\n", {record, "", ""}},  // eat twice, one class
        {9, "\xCC\xBE", "meal\tn\n", {}},
    };
    struct Case {
        const char* word;
        const char* pos;
        int kind;
    };
    const Case cases[] = {
        {"eat", "v", 1},   {"consume", "verb", 1}, {"meal", "noun", 0},
        {"meal", "v", -1}, {"dine", "v", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(learn_entry_kind(records, c.word, c.pos), c.kind) << c.word;
    // The same word under two codes cannot be told apart.
    std::vector<LearnRecord> two = records;
    two.push_back({learned, "\xB8\xDE\xA4\xAB", "eat\tv\n", {}});
    EXPECT_EQ(learn_entry_kind(two, "eat", "v"), -1);
}

}  // namespace
}  // namespace je
