// jemt_michigo over the built dictionaries, in this process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "je-engine/api/jemt.h"
#include "je-engine/api/unknown_words.h"
#include "je-engine/base/char_codes.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/engine_test_support.h"
#include "je-engine/base/jecustom_format.h"
#include "je-engine/base/user_dic_set.h"
#include "je-engine/rules/euc_text.h"

namespace {

using je::testing::EngineHome;
using je::testing::ScopedEnv;
using je::testing::set_registry_text;

const std::string kBuiltData = std::string(ZT_BINARY_DIR) + "/share/ztpro/je";

// Gives each test its own engine home, registry settings and user dictionary. Start-up is left to
// the tests, because they need different code modes and one of them needs an engine that has not
// been started.
class UnknownWords : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_registry_text(HKEY_CURRENT_USER, "Software\\Michigo\\JE", "JEPATH",
                                      home_.Dir("data")));
        ASSERT_TRUE(set_registry_text(HKEY_CURRENT_USER, "Software\\Michigo\\JE", "JETMPDIR",
                                      home_.Dir("tmp")));
        je::JecustomContent settings;
        settings.settings = {{"DICT_USER", "user", 2, 0, false, {}},
                             {"DICT_TECH", "mirodel", 2, 0, false, {}}};
        home_.Dir("data/tm2_usr");
        je::testing::InstallBuiltEngineData(home_.Dir("data"));
        std::ofstream(home_.Dir("data") + "/jecustom.dic", std::ios::binary)
            << je::write_jecustom(settings);
        // Overwriting keeps the copy from failing if the installed data already holds a user.jud.
        std::filesystem::copy_file(std::filesystem::path(kBuiltData) / "jeuser.master",
                                   std::filesystem::path(home_.Dir("data")) / "user.jud",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override {
        jemt_terminate();
        // The engine state belongs to the process, so the short wait set by the lock test would
        // otherwise carry over into later tests.
        je::engine_state().lockWaitMilliseconds = 10000;
    }
    // The tests pass 0 with EUC texts and 1 with the Shift-JIS text.
    int Initialize(std::int16_t codeMode) {
        const jemt_param_block block{0, "Software\\Michigo", nullptr, codeMode, 0, 0};
        return jemt_initialize(&block);
    }
    // The spans as the caller's texts they cover.
    static std::vector<std::string> Words(const std::string& text, const jemt_unknown_words& r) {
        std::vector<std::string> words;
        for (int k = 0; k < r.count; ++k)
            words.push_back(text.substr(r.words[k].start, r.words[k].length));
        return words;
    }

    // Declared before runtime_, whose initialiser already asks home_ for a directory.
    EngineHome home_;
    ScopedEnv language_{"MESSAGE_PRINT_LANG", nullptr};
    ScopedEnv runtime_{"XDG_RUNTIME_DIR", home_.Dir("run").c_str()};
};

TEST_F(UnknownWords, SpansOfTheFirstSentenceWithUnknownWords) {
    ASSERT_EQ(Initialize(0), 0);
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> words;
        std::size_t next;
    };
    const std::string known = EucText("学校へ行く。");
    const std::string unknown = EucText("ズビドゥバの学校。");
    // The first case is 5 bytes long: two spaces, a newline and a two-byte full-width space. In
    // the third, the known sentence yields nothing, so the same call goes on to the second one. In
    // the last, the call stops after one sentence although the next has the same unknown word.
    std::vector<Case> cases = {
        {"spaces only", "  \n" + EucText("　"), {}, 5},
        {"an empty text", "", {}, 0},
        {"the second sentence",
         known + unknown,
         {EucText("ズビドゥバ")},
         known.size() + unknown.size()},
        {"one sentence a call", unknown + unknown, {EucText("ズビドゥバ")}, unknown.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from -1 so that a field the call fails to set shows up as a mismatch.
        jemt_unknown_words result{-1, -1, nullptr};
        ASSERT_EQ(jemt_michigo(c.text.c_str(), &result), 0);
        EXPECT_EQ(Words(c.text, result), c.words);
        EXPECT_EQ(result.nextOffset, static_cast<std::int32_t>(c.next));
    }
}

TEST_F(UnknownWords, AShiftJisTextWithMoreUnknownWordsThanTheTableHolds) {
    ASSERT_EQ(Initialize(1), 0);
    // Half-width katakana first: the offsets are the caller's bytes.
    std::string text = "\xB8\xDE\xB1\x81\x41";  // ｸﾞｱ、
    const std::string word = je::euc_text_to_sjis(EucText("ヅ、"));
    // Adds 119 words of four bytes each. With the katakana word in front that makes 120, more than
    // the 100 that fit, while the text stays at 481 bytes, below the length limit.
    for (int k = 1; k < 120; ++k) text += word;
    jemt_unknown_words result{};
    ASSERT_EQ(jemt_michigo(text.c_str(), &result), 0);
    ASSERT_EQ(result.count, 100);
    EXPECT_EQ(result.words[0].start, 0);
    EXPECT_EQ(result.words[0].length, 3);
    EXPECT_EQ(result.words[1].start, 5);
    EXPECT_EQ(result.words[1].length, 2);
    // Entry 0 is the katakana word, so entry 99 is the 99th repeated word: 98 words of 4 bytes
    // after the 5-byte beginning, offset 397.
    EXPECT_EQ(result.words[99].start, 5 + 98 * 4);
    EXPECT_EQ(result.nextOffset, 5 + 99 * 4);  // the first word left out
}

TEST_F(UnknownWords, TextLimits) {
    ASSERT_EQ(Initialize(0), 0);
    jemt_unknown_words result{};
    // Here the return value is the error code itself; before start-up the call returns 1 and the
    // code is found only through jemt_get_last_error.
    EXPECT_EQ(jemt_michigo(std::string(2048, 'a').c_str(), &result), 1000);
    EXPECT_EQ(jemt_get_last_error(), 1000);
    EXPECT_EQ(jemt_michigo(std::string(2047, 'a').c_str(), &result), 0);
}

TEST_F(UnknownWords, BeforeStartUp) {
    jemt_unknown_words result{};
    EXPECT_NE(jemt_michigo("a", &result), 0);
    EXPECT_EQ(jemt_get_last_error(), 103);
}

TEST_F(UnknownWords, TheUserDictionaryLockHeldByAnotherProcess) {
    ASSERT_EQ(Initialize(0), 0);
    // The child reports on ready that it holds the lock; the parent closes done to let the child
    // go.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        // The child has to drop its copy of this write end, or its read below would never see the
        // end of the pipe.
        close(done[1]);
        // A process of its own: its own handles on the lock.
        jemt_terminate();
        // '2' means that start-up failed, '1' that the write lock is held and '0' that it was
        // refused, so a failing assertion in the parent shows which step went wrong.
        const char answer = Initialize(0) != 0                    ? '2'
                            : je::user_dic_access_begin('W') == 0 ? '1'
                                                                  : '0';
        (void)!write(ready[1], &answer, 1);
        char byte;
        (void)!read(done[0], &byte, 1);  // until the parent is finished
        // Leaves without running the exit handlers and test teardown inherited from the parent.
        _exit(0);
    }
    // With its own copy closed, the parent's read returns 0 instead of blocking if the child dies
    // before answering.
    close(ready[1]);
    close(done[0]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, '1');
    // Keeps the expected failure quick; the usual wait is 10000 milliseconds.
    je::engine_state().lockWaitMilliseconds = 20;
    jemt_unknown_words result{5, 5, nullptr};
    const std::string text = EucText("ズビドゥバ。");
    EXPECT_EQ(jemt_michigo(text.c_str(), &result), -1);
    EXPECT_EQ(jemt_get_last_error(), 104);
    EXPECT_EQ(result.count, 0);
    // A null pointer marks the failure, whereas a successful call without words still points at
    // the table.
    EXPECT_EQ(result.words, nullptr);
    // Must come before waitpid: the child waits for this pipe to close, and the parent would
    // otherwise wait for the child forever.
    close(done[1]);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    // Free again: the call goes through.
    EXPECT_EQ(jemt_michigo(text.c_str(), &result), 0);
    EXPECT_EQ(result.count, 1);
}

}  // namespace
