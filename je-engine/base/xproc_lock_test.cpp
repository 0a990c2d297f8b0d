/*
 * Checks the cross-process locks with real second processes and then the user dictionary set that
 * is built on them. LockHolder starts this same test binary again with a job in the environment,
 * LockChild.Run takes the locks asked for and reports over a pipe, and the parent then tries the
 * same locks itself. The child keeps its locks until its input pipe closes or it is killed, so a
 * test must read Answer() before it relies on them. The fixtures share the global engine state
 * (lock mode and wait), which their TearDown puts back.
 */
#include "je-engine/base/xproc_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "je-engine/base/custom_settings.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/engine_test_support.h"
#include "je-engine/base/jecustom_format.h"
#include "je-engine/base/user_dic_set.h"

extern char** environ;

namespace je {
namespace {

using testing::EngineHome;
using testing::ScopedEnv;

constexpr int kShortWait = 20;
constexpr const char* kAnswer =
    "answer: ";  // milliseconds; only a waiter that must fail waits this long

// Another process holding locks: LockChild.Run, told by ZT_LOCK_CHILD what to
// take ("mode wait path kind:write ..."). It answers one line with the results
// and the change numbers it saw, and holds the locks until its input closes.
class LockHolder {
  public:
    LockHolder(int mode, int waitMs, const std::string& path, const std::string& locks) {
        int toChild[2], fromChild[2];
        // Close-on-exec matters when two holders live at once: a second child that inherited the
        // write end of the first one's input would keep that pipe open, and closing input_ would
        // no longer end the first child. The dup2 copies on 0 and 1 do survive the exec.
        EXPECT_EQ(pipe2(toChild, O_CLOEXEC), 0);
        EXPECT_EQ(pipe2(fromChild, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        std::string job = "ZT_LOCK_CHILD=" + std::to_string(mode) + " " + std::to_string(waitMs) +
                          " " + path + " " + locks;
        std::vector<std::string> env = {job};
        // An inherited job is left out, so a child sees just the one placed first in the list.
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("ZT_LOCK_CHILD=", 0) != 0) env.push_back(*e);
        // The pointers are collected once env is complete, because a push_back can move the
        // strings and leave earlier pointers dangling.
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string exe = "/proc/self/exe", filter = "--gtest_filter=LockChild.Run";
        char* argv[] = {exe.data(), filter.data(), nullptr};
        EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The parent drops the child's ends. With fromChild[1] still open here, reading from a
        // child that died would wait forever instead of reaching end of file.
        close(toChild[0]);
        close(fromChild[1]);
        input_ = toChild[1];
        output_ = fdopen(fromChild[0], "r");
    }
    ~LockHolder() { release(); }

    // The child's answer: one result (and change number) per lock asked.
    std::string Answer() {
        // Blocks until the child prints its answer line. End of file before that gives "(no
        // answer)", so a child that dies early fails the comparison instead of hanging the test.
        char line[256];
        while (output_ && std::fgets(line, sizeof line, output_)) {
            std::string text = line;
            if (text.rfind(kAnswer, 0) != 0) continue;  // the test runner's own lines
            text = text.substr(std::string_view(kAnswer).size());
            while (!text.empty() && text.back() == '\n') text.pop_back();
            return text;
        }
        return "(no answer)";
    }
    // Closing the pipe ends the child's read loop, upon which it unlocks and exits. Waiting for
    // the exit means the locks are gone when this returns. A second call, as from the destructor,
    // finds the members reset and does nothing.
    void release() {
        if (input_ >= 0) close(input_);
        input_ = -1;
        wait();
    }
    void Kill() {
        // SIGKILL leaves the child no chance to unlock, so a lock that succeeds afterwards was
        // freed by the system.
        if (pid_ > 0) ::kill(pid_, SIGKILL);
        release();
    }

  private:
    void wait() {
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
        pid_ = -1;
        // Closed after the child has ended, since the test runner in it still prints its closing
        // lines to this pipe.
        if (output_) std::fclose(output_);
        output_ = nullptr;
    }
    pid_t pid_ = -1;
    int input_ = -1;
    std::FILE* output_ = nullptr;
};

class XprocLocks : public ::testing::Test {
  protected:
    void SetUp() override { engine_state().lockWaitMilliseconds = kShortWait; }
    void TearDown() override {
        engine_state().lockWaitMilliseconds = 10000;
        engine_state().lockMode = 2;
        xproc_lock_table_free();
    }
    // Parent side: 0 when the lock was taken (and released again).
    int try_lock(int kind, const std::string& path, int write) {
        // Returns 0 or the engine error, 104 for a refused lock. The reset keeps an error of an
        // earlier attempt out of the result.
        std::unique_ptr<XprocLockRecord> record;
        engine_error_reset();
        if (file_lock_by_mode(kind, path, write, record) != 0) return engine_error_get();
        EXPECT_EQ(file_unlock_by_mode(kind, path, write, record), 0);
        return 0;
    }
    // The order of these members counts: runtime_ and file_ are initialized through home_.
    // LockHolder copies the environment when it starts a child, so the child works with the same
    // runtime folder.
    EngineHome home_;
    ScopedEnv runtime_{"XDG_RUNTIME_DIR", home_.Dir("run").c_str()};
    std::string file_ = home_.Dir("user") + "/user.jud";
};

TEST_F(XprocLocks, WritersExcludeEachOtherAndReadersOnEveryKind) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        engine_state().lockMode = mode;
        // Template and priority dictionaries of one name share their tag file,
        // so kind 3 is held here through kind 2.
        LockHolder writer(mode, kShortWait, file_, "0:1 1:1 2:1 4:1 5:1 6:1 7:1");
        ASSERT_EQ(writer.Answer(), "0 0 0 0 0 0 0");
        for (int kind = 0; kind < 8; ++kind) {
            // In mode 2 kind 3 has a lock of its own, which the child does not hold, so there is
            // nothing to be refused.
            if (kind == kLockPriorityDic && mode == 2) continue;
            SCOPED_TRACE(kind);
            EXPECT_EQ(try_lock(kind, file_, 1), 104);
            EXPECT_EQ(try_lock(kind, file_, 0), 104);
        }
        writer.release();
        for (int kind = 0; kind < 8; ++kind) EXPECT_EQ(try_lock(kind, file_, 1), 0);
    }
    engine_state().lockMode = 0;
    EXPECT_EQ(try_lock(kLockUserDic, file_, 1), 0);  // no locking at all
}

TEST_F(XprocLocks, ReadersShareAndAKilledHolderReleases) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        engine_state().lockMode = mode;
        LockHolder reader(mode, kShortWait, file_, "1:0");
        // Only the first character is compared, because in mode 2 a reader of kind 1 also reports
        // its change number, as in "0 v3".
        ASSERT_EQ(reader.Answer().substr(0, 1), "0");
        EXPECT_EQ(try_lock(kLockUserDic, file_, 0), 0);
        EXPECT_EQ(try_lock(kLockUserDic, file_, 1), 104);
        reader.Kill();
        EXPECT_EQ(try_lock(kLockUserDic, file_, 1), 0);
    }
}

TEST_F(XprocLocks, AWaitingWriterClosesTheGateToNewReaders) {
    LockHolder reader(2, kShortWait, file_, "4:0");
    ASSERT_EQ(reader.Answer(), "0");
    // The loop below lasts about 2 s at most (100 tries of 20 ms), well within this writer's 5 s,
    // so the writer is still queued when the refusal is checked. Its answer is read only after the
    // reader has gone, as it prints nothing before it has the lock.
    LockHolder writer(2, 5000, file_, "4:1");  // waits behind the reader
    // Give the writer time to queue; a new reader then waits behind it.
    for (int tries = 0; tries < 100 && try_lock(kLockTranslationMemory, file_, 0) == 0; ++tries)
        usleep(20000);
    EXPECT_EQ(try_lock(kLockTranslationMemory, file_, 0), 104);
    reader.release();
    EXPECT_EQ(writer.Answer(), "0");
}

TEST_F(XprocLocks, AWriterReleaseRaisesTheChangeNumber) {
    long before = 0, after = 0;
    ASSERT_EQ(xproc_lock_versioned(kLockUserDic, file_, 1, &before), 0);
    ASSERT_EQ(xproc_unlock_versioned(kLockUserDic, file_, 1, &after), 0);
    EXPECT_EQ(after, before + 1);
    EXPECT_EQ(xproc_lock_version(kLockUserDic, file_), after);
    // The child opens the lock file for itself, so the number it reports came from the shared file
    // and not from this process's memory. With before at 0 it answers "0 v1".
    LockHolder reader(2, kShortWait, file_, "1:0");
    EXPECT_EQ(reader.Answer(), "0 v" + std::to_string(after));
    // Readers within the process nest; only held locks are released.
    EXPECT_EQ(xproc_lock(kLockUserDic, file_, 0), 0);
    EXPECT_EQ(xproc_lock(kLockUserDic, file_, 0), 0);
    EXPECT_EQ(xproc_unlock(kLockUserDic, file_, 0), 0);
    EXPECT_EQ(xproc_unlock(kLockUserDic, file_, 0), 0);
    // Two reader locks were taken and two released, so the third release finds none and returns 1,
    // as does a writer's release without a writer.
    EXPECT_EQ(xproc_unlock(kLockUserDic, file_, 0), 1);
    EXPECT_EQ(xproc_unlock(kLockUserDic, file_, 1), 1);
    EXPECT_EQ(xproc_lock_record_remove(kLockUserDic, file_), 0);
    EXPECT_EQ(xproc_lock_version(kLockUserDic, file_), -1);
}

TEST_F(XprocLocks, TagFilesBesideTheFileAndTheirClearing) {
    const std::string dir = home_.Dir("user");
    // A tag name is a letter for the kind, ".tag-" and the file name without its extension. In
    // mode 2 the path's backslashes and slashes count as equal.
    EXPECT_EQ(lock_file_path(kLockUserDic, dir + "/user.jud", 1), dir + "/W.tag-user");
    EXPECT_EQ(lock_file_path(kLockCustom, dir + "/custom.ctl", 1), dir + "/C.tag-custom");
    EXPECT_EQ(lock_file_path(kLockPriorityDic, dir + "/user.pri", 1), dir + "/T.tag-user");
    EXPECT_EQ(lock_file_path(kLockTranslationMemory, "a\\b.tmd", 2),
              lock_file_path(kLockTranslationMemory, "a/b.tmd", 2));

    std::ofstream(dir + "/R.tag-stale") << "\x01";
    LockHolder holder(1, kShortWait, file_, "1:1");
    ASSERT_EQ(holder.Answer(), "0");
    for (const char* pattern : {"W.tag-*", "R.tag-*"}) clear_lock_tag_files(dir, pattern);
    EXPECT_FALSE(std::filesystem::exists(dir + "/R.tag-stale"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/W.tag-user"));  // held: it stays
    // The tag file that survived the clearing still guards the dictionary. Had it been deleted
    // while held, this process could have locked a fresh file of the same name beside the
    // holder's.
    engine_state().lockMode = 1;
    EXPECT_EQ(try_lock(kLockUserDic, file_, 0), 104);
    holder.Kill();
    clear_lock_tag_files(dir, "W.tag-*");
    EXPECT_FALSE(std::filesystem::exists(dir + "/W.tag-user"));
    // Locking works again with no tag file left from before.
    EXPECT_EQ(try_lock(kLockUserDic, file_, 1), 0);
}

class UserDicSet : public XprocLocks {
  protected:
    void SetUp() override {
        XprocLocks::SetUp();
        JecustomContent content;
        content.settings = {{"DICT_USER_OPTIONAL", "_Null_", 2, 0, false, {}}};
        // The settings file has to be written before load_jecustom_dic reads it; jepath_ already
        // points to its folder, as members are initialized before SetUp runs.
        std::ofstream(home_.Dir("data") + "/jecustom.dic", std::ios::binary)
            << write_jecustom(content);
        ASSERT_EQ(load_jecustom_dic(), 0);
        reloads_ = 0;
        // The comma expression counts the call and returns 0. reloads_ is static so that the
        // lambda can use it without a capture.
        user_dic_set_reload([] { return ++reloads_, 0; });
    }
    void TearDown() override {
        user_dic_set_free();
        user_dic_set_reload(nullptr);
        custom_table_unload();
        XprocLocks::TearDown();
    }
    static inline int reloads_ = 0;
    ScopedEnv jepath_{"JEPATH", home_.Dir("data").c_str()};
    std::string dir_ = home_.Dir("user");
};

TEST_F(UserDicSet, OptionalDictionariesJoinTheSet) {
    // The slash separates two names and the parenthesis belongs to the second, so with user.jud
    // the set has 3 dictionaries.
    cset_env("DICT_USER_OPTIONAL", "b/a(open=rw)");
    EXPECT_EQ(user_dic_set_open(dir_ + "/user.jud"), 0);
    EXPECT_EQ(user_dic_count(), 3u);
    cset_env("DICT_USER_OPTIONAL", "1/2/3/4/5/6/7/8");
    EXPECT_EQ(user_dic_set_open(dir_ + "/user.jud"), 1);
    EXPECT_EQ(user_dic_access_begin('X'), 0);
}

TEST_F(UserDicSet, AnyLockedDictionaryStopsReadersAndTheRestIsReleased) {
    cset_env("DICT_USER_OPTIONAL", "a/z");
    ASSERT_EQ(user_dic_set_open(dir_ + "/user.jud"), 0);
    // The optional name "z" stands for z.jud beside the main dictionary, which is the file the
    // child locks here.
    LockHolder writer(2, kShortWait, dir_ + "/z.jud", "1:1");
    ASSERT_EQ(writer.Answer(), "0");
    engine_error_reset();
    EXPECT_EQ(user_dic_access_begin('R'), -2);
    EXPECT_EQ(engine_error_get(), 104);
    EXPECT_EQ(user_dic_access_end('R'), 0);  // releases the readers it took
    // The child still holds z.jud at this point, so write access does not depend on the optional
    // dictionary being free.
    EXPECT_EQ(user_dic_access_begin('W'), 0);
    EXPECT_EQ(user_dic_access_end('W'), 0);
    EXPECT_EQ(user_dic_access_end('W'), -2);  // no writer held any more
    writer.release();
    EXPECT_EQ(user_dic_access_begin('R'), 0);
    EXPECT_EQ(user_dic_access_end('R'), 0);
}

TEST_F(UserDicSet, AChangeByAnotherProcessReloads) {
    const std::string dic = dir_ + "/user.jud";
    std::ofstream(dic) << "v1";
    for (int mode : {2, 1}) {
        SCOPED_TRACE(mode);
        engine_state().lockMode = mode;
        reloads_ = 0;
        ASSERT_EQ(user_dic_set_open(dic), 0);
        ASSERT_EQ(user_dic_access_begin('R'), 0);
        ASSERT_EQ(user_dic_access_end('R'), 0);
        EXPECT_EQ(reloads_, 0);
        {
            // The release raises the lock's change number and the step below moves the file time
            // by 5 s, enough to show even with coarse time stamps, so both signs of a change are
            // present. The block ends the writer before the next read access, which would
            // otherwise be refused.
            LockHolder writer(mode, kShortWait, dic, "1:1");
            ASSERT_EQ(writer.Answer(), "0");
            std::filesystem::last_write_time(
                dic, std::filesystem::last_write_time(dic) + std::chrono::seconds(5));
        }
        ASSERT_EQ(user_dic_access_begin('R'), 0);
        ASSERT_EQ(user_dic_access_end('R'), 0);
        EXPECT_EQ(reloads_, 1);
        // Our own write is no news to us.
        ASSERT_EQ(user_dic_access_begin('W'), 0);
        ASSERT_EQ(user_dic_access_end('W'), 0);
        // This read follows a write by this same process, and the count must stay at 1.
        ASSERT_EQ(user_dic_access_begin('R'), 0);
        ASSERT_EQ(user_dic_access_end('R'), 0);
        EXPECT_EQ(reloads_, 1);
    }
}

TEST(LockChild, Run) {
    const char* job = std::getenv("ZT_LOCK_CHILD");
    // In a normal run the variable is missing and the test skips itself.
    if (job == nullptr) GTEST_SKIP() << "runs only as a child of the lock tests";
    std::istringstream words(job);
    std::string path;
    // The job is split at white space, so the path must not contain any.
    words >> engine_state().lockMode >> engine_state().lockWaitMilliseconds >> path;
    std::vector<std::pair<int, int>> asked;
    std::vector<std::unique_ptr<XprocLockRecord>> records;
    std::string answer;
    for (std::string item; words >> item;) {
        // Kind and access are single digits around a colon: "4:1" is kind 4, writer.
        const int kind = item[0] - '0';
        const int write = item[2] - '0';
        // The slot is added even if the lock then fails, which keeps records and asked in step; a
        // failed slot stays null and is passed over at the end.
        records.emplace_back();
        const int result = file_lock_by_mode(kind, path, write, records.back());
        answer += (answer.empty() ? "" : " ") + std::to_string(result);
        if (result == 0 && !write && kind == kLockUserDic && engine_state().lockMode == 2)
            answer += " v" + std::to_string(records.back()->change_number());
        asked.emplace_back(kind, write);
    }
    std::printf("%s%s\n", kAnswer, answer.c_str());
    // Output to a pipe is buffered, and the child blocks in read next. Without the flush the
    // parent would wait for the answer while the child waits for the parent.
    std::fflush(stdout);
    char ignored[16];
    while (read(0, ignored, sizeof ignored) > 0) {
    }
    for (std::size_t i = 0; i < asked.size(); ++i)
        if (records[i]) file_unlock_by_mode(asked[i].first, path, asked[i].second, records[i]);
}

}  // namespace
}  // namespace je
