/*
 * Drives both dictionaries through their public functions against real files in a test home
 * directory, comparing the bytes written and feeding in files made by hand. Other processes are
 * imitated by taking the lock directly, and in one test by a real child: this same program started
 * again to run only SaveChild.Run, then killed while it saves. The fixture closes both sets after
 * each test, since they are static and would carry entries over.
 */
#include "je-engine/auxdic/keyed_set.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/engine_test_support.h"
#include "je-engine/base/xproc_lock.h"

// POSIX leaves this declaration to the program.
extern char** environ;

namespace je {
namespace {

using testing::EngineHome;
using testing::read_all;
using testing::ScopedEnv;

class PriorityAndMask : public ::testing::Test {
  protected:
    void TearDown() override {
        pri_dic_close();
        mask_dic_close();
        // Comes after the closes, which still remove their records from the lock table.
        xproc_lock_table_free();
    }
    // Declared first because the members below take their paths from it; it is also destroyed
    // last, after the variables are restored.
    EngineHome home_;
    ScopedEnv runtime_{"XDG_RUNTIME_DIR", home_.Dir("run").c_str()};
    ScopedEnv user_{"JEPATH_USER", home_.Dir("user").c_str()};
    std::string pri_ = home_.Dir("user") + "/user.pri";
};

TEST_F(PriorityAndMask, PriorityPairsAndTheirFile) {
    ASSERT_EQ(pri_dic_open(pri_), 0);  // a missing file is an empty dictionary
    EXPECT_EQ(pri_dic_op(3, "word", "noun"), 0);
    EXPECT_EQ(pri_dic_op(1, "word", "noun"), 0);
    EXPECT_EQ(pri_dic_op(1, "ab", "v"), 0);
    // The newest pair comes first: length 3, word end 2, "abv"; then length 8, word end 4,
    // "wordnoun"; then the count 2. The explicit lengths are needed because the literals contain
    // NULs.
    EXPECT_EQ(read_all(pri_), std::string("\0\0\0\x03\x02\0\0\0abv", 11) +
                                  std::string("\0\0\0\x08\x04\0\0\0wordnoun", 16) +
                                  std::string("\x02\0\0\0", 4));
    EXPECT_EQ(pri_dic_op(3, "word", "noun"), 1);
    EXPECT_EQ(pri_dic_op(3, "wor", "dnoun"), 0);  // keys match part by part
    // Adding a pair that is there rewrites nothing.
    const auto written = std::filesystem::last_write_time(pri_);
    // Set back an hour so that a rewrite would show even on a file system with coarse time stamps.
    std::filesystem::last_write_time(pri_, written - std::chrono::hours(1));
    EXPECT_EQ(pri_dic_op(1, "ab", "v"), 0);
    EXPECT_EQ(std::filesystem::last_write_time(pri_), written - std::chrono::hours(1));
    EXPECT_EQ(pri_dic_op(2, "word", "noun"), 0);
    EXPECT_EQ(pri_dic_op(3, "word", "noun"), 0);
    EXPECT_EQ(pri_dic_op(9, "x", "y"), -1);

    // Opened again, the file gives the same pairs.
    pri_dic_close();
    ASSERT_EQ(pri_dic_open(pri_), 0);
    EXPECT_EQ(pri_dic_op(3, "ab", "v"), 1);
}

TEST_F(PriorityAndMask, TheLeastRecentlyUsedPairMakesRoom) {
    // A full dictionary of the pairs 999 (most recent) down to 0 (oldest).
    std::string file;
    for (int i = 999; i >= 0; --i) {
        const std::string word = std::to_string(i);
        // For 999 the record has length 4, word end 3 and text "999n".
        file += std::string("\0\0\0", 3) + char(word.size() + 1) + char(word.size()) +
                std::string(3, '\0') + word + "n";
    }
    // E8 03 is 1000 in little-endian, the full capacity.
    std::ofstream(pri_, std::ios::binary) << file + std::string("\xE8\x03\0\0", 4);
    ASSERT_EQ(pri_dic_open(pri_), 0);
    EXPECT_EQ(pri_dic_op(3, "0", "n"), 1);  // now the most recent; "1" is the oldest
    // The set is full, so this add pushes out the last entry, "1".
    EXPECT_EQ(pri_dic_op(1, "new", "n"), 0);
    EXPECT_EQ(pri_dic_op(3, "1", "n"), 0);
    EXPECT_EQ(pri_dic_op(3, "0", "n"), 1);
    const std::string bytes = read_all(pri_);
    // One out and one in: the count is still 1000.
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\xE8\x03\0\0", 4));
}

TEST_F(PriorityAndMask, TrailerInEitherByteOrder) {
    for (const std::string& trailer :
         {std::string("\0\0\x03\xE8", 4), std::string("\xE8\x03\0\0", 4)}) {
        // Both trailers say 1000 while the file has one record, so this also shows that a wrong
        // count does not stop the reading.
        std::ofstream(pri_, std::ios::binary)
            << std::string("\0\0\0\x02\x01\0\0\0ab", 10) + trailer;
        // Opening closes the set first, so no entry of the previous round can satisfy the look-up.
        ASSERT_EQ(pri_dic_open(pri_), 0);
        EXPECT_EQ(pri_dic_op(3, "a", "b"), 1);
    }
    // A damaged record ends the reading; what came before stays.
    std::ofstream(pri_, std::ios::binary) << std::string("\0\0\0\x02\x01\0\0\0ab", 10) +
                                                 std::string("\0\0\0\x02\x05\0\0\0cd", 10) +
                                                 std::string("\x02\0\0\0", 4);
    // The second record has a text of 2 bytes but a word end of 5, so only the first is taken.
    ASSERT_EQ(pri_dic_open(pri_), 0);
    EXPECT_EQ(pri_dic_op(3, "a", "b"), 1);
    EXPECT_EQ(pri_dic_op(3, "cd", ""), 0);
}

TEST_F(PriorityAndMask, MaskTriples) {
    ASSERT_EQ(mask_dic_open(), 0);
    EXPECT_EQ(mask_dic_op("word", "noun", "c1", 2), 0);
    // Length 10, word end 4, key 2 end 8, the joined text, and the count 1.
    EXPECT_EQ(read_all(home_.Dir("user") + "/jemask.dic"),
              std::string("\0\x0A\x04\x08wordnounc1\x01\0\0\0", 18));
    // Op 4 needs only the first two keys, so key 3 can be null.
    EXPECT_EQ(mask_dic_op("word", "noun", nullptr, 4), 1);
    EXPECT_EQ(mask_dic_op("word", "noun", "c2", 5), 0);
    EXPECT_EQ(mask_dic_op("word", "noun", "c1", 5), 1);
    EXPECT_EQ(mask_dic_op("word", "noun", "c1", 3), 0);
    EXPECT_EQ(mask_dic_op("word", "noun", nullptr, 4), 0);
    EXPECT_EQ(mask_dic_op("word", "noun", "c1", 7), -1);
}

TEST_F(PriorityAndMask, AnotherProcessesChangeIsSeenAfterARefresh) {
    ASSERT_EQ(pri_dic_open(pri_), 0);
    ASSERT_EQ(pri_dic_op(1, "mine", "n"), 0);
    // Another writer: the file rewritten under the lock, its change number raised.
    ASSERT_EQ(xproc_lock(kLockPriorityDic, pri_, 1), 0);
    std::ofstream(pri_, std::ios::binary)
        << std::string("\0\0\0\x07\x06\0\0\0theirsn", 15) + std::string("\x01\0\0\0", 4);
    ASSERT_EQ(xproc_unlock(kLockPriorityDic, pri_, 1), 0);
    // Look-ups do not read the file, so the new pair is still unknown.
    EXPECT_EQ(pri_dic_op(3, "theirs", "n"), 0);
    EXPECT_EQ(pri_dic_op(4, nullptr, nullptr), 0);
    EXPECT_EQ(pri_dic_op(3, "theirs", "n"), 1);
    // The refresh replaces the entries and does not merge them: "mine" is not in the new file.
    EXPECT_EQ(pri_dic_op(3, "mine", "n"), 0);

    // The lock held elsewhere: a change waits and fails with 104.
    std::unique_ptr<XprocLockRecord> other;
    // Shortens the wait so that the refused lock fails quickly; the value is put back below
    // because the engine state is shared with later tests.
    engine_state().lockWaitMilliseconds = 20;
    // A lock record of its own, separate from the one the dictionary uses, so the two compete as
    // two processes would.
    ASSERT_EQ(xproc_temp_lock(kLockPriorityDic, pri_, 1, other), 0);
    // Cleared so that the 104 below must come from this change.
    engine_error_reset();
    EXPECT_EQ(pri_dic_op(1, "late", "n"), -1);
    EXPECT_EQ(engine_error_get(), 104);
    xproc_temp_unlock(other, 1);
    engine_state().lockWaitMilliseconds = 10000;
}

// Each record's length, and the count of records against the trailer: a
// file written whole.
bool whole_priority_file(const std::string& bytes, std::size_t& records) {
    records = 0;
    if (bytes.size() < 4) return false;
    std::size_t at = 0;
    const std::size_t end = bytes.size() - 4;
    while (at + 8 <= end) {
        const std::size_t length = static_cast<unsigned char>(bytes[at + 2]) << 8 |
                                   static_cast<unsigned char>(bytes[at + 3]);
        // A cut record carries this past end, and the comparison with end then fails.
        at += 8 + length;
        ++records;
    }
    const auto* trailer = reinterpret_cast<const unsigned char*>(bytes.data() + end);
    return at == end && static_cast<std::size_t>(trailer[0] + (trailer[1] << 8)) == records;
}

TEST_F(PriorityAndMask, AWriterKilledWhileSavingLeavesAWholeFile) {
    ASSERT_EQ(pri_dic_open(pri_), 0);
    ASSERT_EQ(pri_dic_op(1, "first", "n"), 0);
    int fromChild[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy made on descriptor 1 does not
    // inherit the flag and stays open as its standard output.
    ASSERT_EQ(pipe2(fromChild, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    std::vector<std::string> env = {"ZT_SAVE_CHILD=" + pri_};
    for (char** e = environ; *e; ++e) env.push_back(*e);
    std::vector<char*> envp;
    // Pointers are taken only once env is complete, as growing the vector could move the strings.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // The link names the running program, so the child is this same test binary.
    std::string exe = "/proc/self/exe", filter = "--gtest_filter=SaveChild.Run";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end open, fgets would never see the end of the pipe if the child
    // died early.
    close(fromChild[1]);
    // Let it save a number of times, then kill it in the middle of its work.
    std::FILE* progress = fdopen(fromChild[0], "r");
    char line[64];
    // Lines from the test framework are skipped; only the child's own reports count.
    for (int saves = 0; saves < 30 && std::fgets(line, sizeof line, progress);)
        if (std::string_view(line).starts_with("saved")) ++saves;
    kill(pid, SIGKILL);
    // Waits until the child is really gone, so that nothing writes while the file is checked.
    waitpid(pid, nullptr, 0);
    std::fclose(progress);

    std::size_t records = 0;
    EXPECT_TRUE(whole_priority_file(read_all(pri_), records));
    // "first" and at least one of the child's words.
    EXPECT_GE(records, 2u);
    // Also shows that the killed child's lock does not block this process.
    EXPECT_EQ(pri_dic_op(4, nullptr, nullptr), 0);
    EXPECT_EQ(pri_dic_op(3, "first", "n"), 1);
}

TEST(SaveChild, Run) {
    const char* path = std::getenv("ZT_SAVE_CHILD");
    if (path == nullptr) GTEST_SKIP() << "runs only as a child of the dictionary tests";
    ASSERT_EQ(pri_dic_open(path), 0);
    // Never ends by itself; the parent kills it. A new word each time makes every round write the
    // file.
    for (long i = 0;; ++i) {
        pri_dic_op(1, ("word" + std::to_string(i)).c_str(), "n");
        std::printf("saved %ld\n", i);
        // Output to a pipe is buffered in blocks, so without this the parent would get the reports
        // late and in bulk.
        std::fflush(stdout);
    }
}

}  // namespace
}  // namespace je
