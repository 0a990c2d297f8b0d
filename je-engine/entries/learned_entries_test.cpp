/*
 * Checks the registration texts, the classification of a chosen word and the search for learned
 * templates. The first two tests work on values built in memory. The last one needs a temporary
 * engine home with a settings file and an open template dictionary, set up in that order and
 * released at the end.
 */
#include "je-engine/entries/learned_entries.h"

#include <gtest/gtest.h>

#include <fstream>

#include "je-engine/auxdic/template_dic.h"
#include "je-engine/base/custom_settings.h"
#include "je-engine/base/engine_test_support.h"
#include "je-engine/base/jecustom_format.h"
#include "je-engine/base/xproc_lock.h"
#include "je-engine/transfer-rules/rule_program.h"

namespace je {
namespace {

TEST(LearnRegistrationText, ModesAndRefusals) {
    // "studying" stands first so that a match on the bare word, without the TAB, would pick the
    // wrong text. The last literal is split because "c" would otherwise be read as part of the hex
    // escape.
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
    // The successful mode 0 cases give long names and expect the short ones back. The last case is
    // refused for its bytes above 0x7F, and both refusals must leave the text empty.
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
    // The explicit length takes exactly the four bytes written.
    item.statement.source = std::string("\x1F\xA0\x05\x11", 4);
    item.statement.target = std::string(1, '\0');
    item.statement.condition = "\x4C\x05";
    // Without the length the string would end at its leading zero byte and be empty.
    item.statement.action = TargetWordsAction(1, std::string("\x00\x01", 2));
    program.body.push_back(item);
    const std::string record = WriteRuleProgram(program);
    // The shift binds tighter than the "or", so this sets bits 22 and 23 and adds 7 below them.
    // The second record's number 9 has neither bit and must give 0.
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
    // "eat" occurs both in the first record's text and in its target-word record, and the two
    // count as one candidate because they share an entry code. "consume" occurs only in the
    // target-word record. "meal" as a verb fails on the class alone.
    const Case cases[] = {
        {"eat", "v", 1},   {"consume", "verb", 1}, {"meal", "noun", 0},
        {"meal", "v", -1}, {"dine", "v", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(learn_entry_kind(records, c.word, c.pos), c.kind) << c.word;
    // The same word under two codes cannot be told apart.
    std::vector<LearnRecord> two = records;
    // Word, class and entry number equal those of the first record, so only the differing code can
    // cause the refusal.
    two.push_back({learned, "\xB8\xDE\xA4\xAB", "eat\tv\n", {}});
    EXPECT_EQ(learn_entry_kind(two, "eat", "v"), -1);
}

// The learned text of the chosen word and part of speech, visible texts
// before registered ones; nothing for another word or part of speech.
TEST(LearnTemTextFind, ChosenWordAndPartOfSpeech) {
    testing::EngineHome home;
    const testing::ScopedEnv jepath{"JEPATH", home.Dir("data").c_str()};
    const testing::ScopedEnv runtime{"XDG_RUNTIME_DIR", home.Dir("run").c_str()};
    JecustomContent content;
    content.settings = {{"DICT_USER_OPTIONAL", "_Null_", 2, 0, false, {}}};
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(home.Dir("data") + "/jecustom.dic", std::ios::binary) << write_jecustom(content);
    ASSERT_EQ(load_jecustom_dic(), 0);
    ASSERT_EQ(tem_open_all(home.Dir("user") + "/user.tem"), 0);
    const std::string school = "\xB3\xD8\xB9\xBB";  // 学校
    auto add = [&](const char* text, std::int16_t kind) {
        // dictem_apply takes a pointer to a modifiable string, so the literal is copied first.
        std::string x = text;
        return dictem_apply(1, school.c_str(), "n", "school", "n", &x, &kind);
    };
    ASSERT_EQ(add("academy\tn", 2), 0);
    ASSERT_EQ(add("college\tn", 0), 0);
    struct Case {
        const char* english;
        const char* pos;
        int found;
        const char* text;
    };
    // Both kinds of text must be found. "school" was passed when adding, but it is not the target
    // word of either text, so it must not be found.
    const Case cases[] = {{"academy", "n", 1, "academy\tn"},
                          {"college", "n", 1, "college\tn"},
                          {"college", "v", 0, ""},
                          {"school", "n", 0, ""}};
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(learn_tem_text_find(school, "n", c.english, c.pos, out), c.found) << c.english;
        EXPECT_EQ(out, c.text) << c.english;
    }
    // The template dictionary, the settings table and the lock table are reached without a handle,
    // so they outlive the test's local objects unless released here.
    tem_close_all();
    custom_table_unload();
    xproc_lock_table_free();
}

}  // namespace
}  // namespace je
