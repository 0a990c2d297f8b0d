#include "je-engine/patterns/pattern_dic_access.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "je-engine/base/engine_state.h"
#include "je-engine/base/engine_test_support.h"
#include "je-engine/base/xproc_lock.h"
#include "je-engine/patterns/pattern_dic_guard.h"
#include "platform/win32/codepage.h"
#include "platform/win32/file_fault_for_tests.h"
#include "platform/win32/paths.h"

namespace je {
namespace {

namespace fs = std::filesystem;
using testing::EngineHome;
using testing::read_all;
using testing::ScopedEnv;

std::string Euc(std::string_view utf8) {
    return WideToMultiByte(20932, Utf8ToUtf16(utf8, InvalidText::Strict), InvalidText::Strict);
}

PatternEntry Pattern(const std::string& head, std::string tp = "c2:about") {
    PatternEntry entry;
    entry.midashi = head;
    entry.cat = "pp";
    entry.mp = "2\x01" + head;
    entry.tp = std::move(tp);
    return entry;
}

// A user folder of its own and a clean pattern-dictionary state per test.
class PatternDicAccessTest : public ::testing::Test {
  protected:
    PatternDicAccessTest()
        : user_(home_.Dir("user")),
          env_("JEPATH", home_.Dir("data").c_str()),
          userEnv_("JEPATH_USER", user_.c_str()) {
        engine_state().lockWaitMilliseconds = 200;
    }
    ~PatternDicAccessTest() override {
        ptn_dic_close();
        ptn_file_close();
        pattern_dic_state().inUse = false;
        engine_state().customTable.clear();
        engine_state().customTableLoaded = false;
        engine_state().lockWaitMilliseconds = 10000;
    }
    fs::path File(const std::string& name) const { return fs::path(user_) / (name + ".jpd"); }
    void SetDictPtn(const std::string& value) {
        CustomRow row;
        row.name = "DICT_PTN";
        row.value = value;
        engine_state().customTable = {row};
        engine_state().customTableLoaded = true;
    }

    EngineHome home_;
    std::string user_;
    ScopedEnv env_;
    ScopedEnv userEnv_;
};

TEST_F(PatternDicAccessTest, UpdateRoundTripCreatesTheFileAndReadsItBack) {
    const std::string head = Euc("について");
    ASSERT_EQ(ptn_dic_path("mine"), 0);
    EXPECT_TRUE(fs::exists(File("mine")));
    std::int32_t id = 0;
    EXPECT_EQ(ptn_add(Pattern(head), &id), 0);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(ptn_add(Pattern(head, "second"), &id), 0);
    EXPECT_EQ(id, 2);
    PatternEntry bad = Pattern(head);
    bad.mp = "1\x01" + head;
    const std::string before = read_all(File("mine"));
    EXPECT_EQ(ptn_add(bad, &id), 5);
    EXPECT_EQ(read_all(File("mine")), before);
    EXPECT_EQ(ptn_delete(head, 7), 4);

    ptn_file_close();
    EXPECT_EQ(ptn_add(Pattern(head), &id), 3);
    EXPECT_EQ(ptn_delete(head, 1), 3);
    ASSERT_EQ(ptn_dic_path("mine"), 0);
    const std::vector<PatternEntry>* records = nullptr;
    int count = -1;
    ASSERT_EQ(ptn_search(head, &records, &count), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ((*records)[1].tp, "second");
    EXPECT_EQ(ptn_delete(head, 1), 0);
    ASSERT_EQ(ptn_search(head, &records, &count), 0);
    EXPECT_EQ(count, 1);
}

TEST_F(PatternDicAccessTest, OnlyAMissingFileIsCreated) {
    // A dictionary that cannot be read, a damaged one and a system one stay
    // as they are.
    fs::create_directory(File("folder"));
    EXPECT_EQ(ptn_dic_path("folder"), 1);
    EXPECT_TRUE(fs::is_directory(File("folder")));
    win32::testing::WriteText(File("damaged"), "not a dictionary");
    EXPECT_EQ(ptn_dic_path("damaged"), 1);
    EXPECT_EQ(read_all(File("damaged")), "not a dictionary");
    std::array<std::uint8_t, pattern_format::kScrambleKeySize> key{};
    win32::testing::WriteText(File("system"), PatternDicImage::SystemDictionary(key).Bytes());
    EXPECT_EQ(ptn_dic_path("system"), 1);
    EXPECT_EQ(pattern_dic_state().mode, PatternDicState::kClosed);
    for (const char* name : {"../escape", "", "/tmp/abs"}) EXPECT_EQ(ptn_dic_path(name), 1) << name;
    EXPECT_FALSE(fs::exists(fs::path(user_).parent_path() / "escape.jpd"));
}

// A writer that fails at any step of an addition leaves a dictionary that
// opens with the old content or the new one, and says which.
TEST_F(PatternDicAccessTest, FailedWritesLeaveTheOldOrTheNewDictionary) {
    const std::string head = Euc("について");
    ASSERT_EQ(ptn_dic_path("safe"), 0);
    int expected = 0;
    win32::testing::FailEachStepInTurn(ENOSPC, [&](win32::testing::ScopedFileFault& fault) {
        std::int32_t id = 0;
        // Long texts make the additions split pages now and then.
        const int result = ptn_add(Pattern(head, std::string(300, 't')), &id);
        fault.Disarm();
        if (result == 0) ++expected;
        PatternDicImage reread(read_all(File("safe")));
        EXPECT_EQ(static_cast<int>(ptn_search_full(reread.Directory(), reread, head, 1000).size()),
                  std::min(expected, 100));
        const std::vector<PatternEntry>* records = nullptr;
        int count = 0;
        ptn_search(head, &records, &count);
        EXPECT_EQ(count, std::min(expected, 100));
    });
    EXPECT_GT(expected, 2);
}

// A writer killed at any moment of its additions (and with it its lock)
// leaves a dictionary that opens with the content of one of them, never less
// than it had, and that the next writer can lock.
TEST_F(PatternDicAccessTest, AWriterKilledMidAdditionLeavesADictionaryThatOpens) {
    const std::string head = Euc("について");
    ASSERT_EQ(ptn_dic_path("killed"), 0);
    ptn_file_close();
    std::size_t had = 0;
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool ok = ptn_dic_access_begin("killed", 1, 0) == 0 && ptn_dic_path("killed") == 0;
            // Long texts make the additions split pages now and then.
            for (int i = 0; ok && i < 40; ++i)
                ok = ptn_add(Pattern(head, std::string(300 + i, 't')), nullptr) == 0;
            _exit(ok ? 0 : 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(1500 * round));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        PatternDicImage reread(read_all(File("killed")));
        const std::size_t now = ptn_search_full(reread.Directory(), reread, head, 1000).size();
        EXPECT_GE(now, had) << round;
        EXPECT_LE(now, had + 40) << round;
        had = now;
        ASSERT_EQ(ptn_dic_access_begin("killed", 1, 0), 0) << round;
        EXPECT_EQ(ptn_dic_access_end(1, 0), 0);
    }
}

TEST_F(PatternDicAccessTest, EngineOpensTheDictionaryOfItsSetting) {
    EXPECT_EQ(ptn_dic_open(), 0);  // no such setting
    SetDictPtn("_Null_");
    EXPECT_EQ(ptn_dic_open(), 0);
    EXPECT_FALSE(pattern_dic_state().inUse);
    SetDictPtn("absent");
    EXPECT_EQ(ptn_dic_open(), 1);
    // The failure is reported; the user's setting stays.
    EXPECT_EQ(engine_state().customTable[0].value, "absent");

    const std::string head = Euc("について");
    PatternDicImage image;
    image.Add(Pattern(head));
    image.Add(Pattern(head, "second"));
    win32::testing::WriteText(File("engine"), image.Bytes());
    SetDictPtn("engine");
    ASSERT_EQ(ptn_dic_open(), 0);
    EXPECT_TRUE(pattern_dic_state().inUse);
    const auto brief = ptn_search_brief(head);
    ASSERT_EQ(brief.size(), 2u);
    EXPECT_EQ(brief[1].tp, "second");
    const auto words = ptn_word_lookup(head + Euc("話す"));
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].flag, 1);
    ptn_dic_close();
    EXPECT_TRUE(ptn_search_brief(head).empty());
}

// The system dictionary is installed in the data folder, beside the user's
// folder: a user's own dictionary of that name comes first, and only the
// user's folder is ever written.
TEST_F(PatternDicAccessTest, TheSystemDictionaryIsReadFromTheDataFolder) {
    const std::string head = Euc("について");
    const fs::path data = fs::path(home_.Dir("data")) / "jepattern.jpd";
    PatternDicImage system;
    system.Add(Pattern(head, "system"));
    win32::testing::WriteText(data, system.Bytes());
    SetDictPtn("jepattern");
    ASSERT_EQ(ptn_dic_open(), 0);
    ASSERT_EQ(ptn_search_brief(head).size(), 1u);
    EXPECT_EQ(ptn_search_brief(head)[0].tp, "system");
    EXPECT_EQ(win32::SystemPath(pattern_dic_state().path), data.string());
    ASSERT_EQ(ptn_read_begin(), 0);  // the guard keys the same file
    EXPECT_EQ(ptn_search_brief(head).size(), 1u);
    EXPECT_EQ(ptn_read_end(), 0);
    ptn_dic_close();

    PatternDicImage own;
    own.Add(Pattern(head, "own"));
    win32::testing::WriteText(File("jepattern"), own.Bytes());
    ASSERT_EQ(ptn_dic_open(), 0);
    ASSERT_EQ(ptn_search_brief(head).size(), 1u);
    EXPECT_EQ(ptn_search_brief(head)[0].tp, "own");
    ptn_dic_close();

    std::string path;
    ptn_lock_names("other", path, false);
    EXPECT_EQ(win32::SystemPath(path), File("other").string());
    ASSERT_EQ(ptn_dic_path("other"), 0);  // made in the user's folder
    EXPECT_TRUE(fs::exists(File("other")));
    fs::remove(File("jepattern"));
    ptn_lock_names("jepattern", path, true);
    EXPECT_EQ(win32::SystemPath(path), File("jepattern").string());
}

TEST_F(PatternDicAccessTest, ReaderReloadsADictionaryAnotherWriterReplaced) {
    const std::string head = Euc("について"), other = Euc("により");
    PatternDicImage image;
    image.Add(Pattern(head));
    win32::testing::WriteText(File("shared"), image.Bytes());
    SetDictPtn("shared");
    ASSERT_EQ(ptn_dic_open(), 0);
    ASSERT_EQ(ptn_read_begin(), 0);
    EXPECT_TRUE(ptn_search_brief(other).empty());
    EXPECT_EQ(ptn_read_end(), 0);

    image.Add(Pattern(other));
    ASSERT_TRUE(replace_engine_file(File("shared").string(), image.Bytes()));
    ASSERT_EQ(ptn_read_begin(), 0);
    EXPECT_EQ(ptn_search_brief(other).size(), 1u);
    EXPECT_EQ(ptn_read_end(), 0);
}

// A writer that keeps the file's inode, size and times (a rewrite in place
// within one clock tick) is seen by the change number its release raises.
TEST_F(PatternDicAccessTest, ReaderReloadsAfterAWriteThatKeepsTheFilesStamp) {
    const std::string head = Euc("について"), other = Euc("により");
    PatternDicImage before, after;
    before.Add(Pattern(head));
    after.Add(Pattern(other));
    ASSERT_EQ(before.Bytes().size(), after.Bytes().size());
    win32::testing::WriteText(File("shared"), before.Bytes());
    SetDictPtn("shared");
    ASSERT_EQ(ptn_dic_open(), 0);
    ASSERT_EQ(ptn_read_begin(), 0);
    EXPECT_TRUE(ptn_search_brief(other).empty());
    EXPECT_EQ(ptn_read_end(), 0);

    const std::string file = File("shared").string();
    struct stat old;
    ASSERT_EQ(::stat(file.c_str(), &old), 0);
    // Another process's writer: a lock record of its own, as in its process.
    std::unique_ptr<XprocLockRecord> writer;
    ASSERT_EQ(xproc_temp_lock(kLockPatternDic, file, 1, writer), 0);
    {
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        out.write(after.Bytes().data(), std::streamsize(after.Bytes().size()));
    }
    const struct timespec times[2] = {old.st_atim, old.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    ASSERT_EQ(xproc_temp_unlock(writer, 1), 0);
    struct stat now;
    ASSERT_EQ(::stat(file.c_str(), &now), 0);
    ASSERT_EQ(now.st_ino, old.st_ino);
    ASSERT_EQ(now.st_mtim.tv_nsec, old.st_mtim.tv_nsec);

    ASSERT_EQ(ptn_read_begin(), 0);
    EXPECT_EQ(ptn_search_brief(other).size(), 1u);
    EXPECT_TRUE(ptn_search_brief(head).empty());
    EXPECT_EQ(ptn_read_end(), 0);
    // Nothing changed since: the dictionary read stays.
    ASSERT_EQ(ptn_read_begin(), 0);
    EXPECT_EQ(ptn_search_brief(other).size(), 1u);
    EXPECT_EQ(ptn_read_end(), 0);
}

// A user's own dictionary of the name the engine reads from the data folder,
// made by another process, is read from the next sentence on.
TEST_F(PatternDicAccessTest, ReaderTakesAUsersOwnDictionaryMadeSince) {
    const std::string head = Euc("について");
    PatternDicImage system, own;
    system.Add(Pattern(head, "system"));
    own.Add(Pattern(head, "own"));
    win32::testing::WriteText(fs::path(home_.Dir("data")) / "jepattern.jpd", system.Bytes());
    SetDictPtn("jepattern");
    ASSERT_EQ(ptn_dic_open(), 0);
    for (const char* expected : {"system", "system"}) {
        ASSERT_EQ(ptn_read_begin(), 0);
        ASSERT_EQ(ptn_search_brief(head).size(), 1u);
        EXPECT_EQ(ptn_search_brief(head)[0].tp, expected);
        EXPECT_EQ(ptn_read_end(), 0);
    }
    ASSERT_TRUE(replace_engine_file(File("jepattern").string(), own.Bytes()));
    for (const char* expected : {"own", "own"}) {
        ASSERT_EQ(ptn_read_begin(), 0);
        ASSERT_EQ(ptn_search_brief(head).size(), 1u);
        EXPECT_EQ(ptn_search_brief(head)[0].tp, expected);
        EXPECT_EQ(ptn_read_end(), 0);
    }
    // Gone again: the system one is read once more.
    fs::remove(File("jepattern"));
    ASSERT_EQ(ptn_read_begin(), 0);
    ASSERT_EQ(ptn_search_brief(head).size(), 1u);
    EXPECT_EQ(ptn_search_brief(head)[0].tp, "system");
    EXPECT_EQ(ptn_read_end(), 0);
}

TEST_F(PatternDicAccessTest, GuardIsNeverNestedAndWaitsForAnotherWriter) {
    ASSERT_EQ(ptn_dic_path("locked"), 0);
    ASSERT_EQ(ptn_dic_access_begin("locked", 1, 0), 0);
    EXPECT_EQ(ptn_guard_holding(), -1);
    EXPECT_EQ(ptn_dic_access_begin("locked", 0, 0), -1);
    EXPECT_EQ(ptn_dic_access_end(1, 0), 0);
    EXPECT_EQ(ptn_guard_holding(), 0);
    EXPECT_EQ(ptn_dic_access_end(0, 0), -1);

    // Another holder of the write lock (a record of its own conflicts as
    // another process's would): readers and writers time out, holding nothing.
    std::unique_ptr<XprocLockRecord> other;
    ASSERT_EQ(xproc_temp_lock(kLockPatternDic, File("locked").string(), 1, other), 0);
    EXPECT_EQ(ptn_dic_access_begin("locked", 0, 0), -1);
    EXPECT_EQ(ptn_dic_access_begin("locked", 1, 0), -1);
    EXPECT_EQ(ptn_guard_holding(), 0);
    xproc_temp_unlock(other, 1);
    // Two readers share.
    ASSERT_EQ(xproc_temp_lock(kLockPatternDic, File("locked").string(), 0, other), 0);
    EXPECT_EQ(ptn_dic_access_begin("locked", 0, 0), 0);
    EXPECT_EQ(ptn_guard_holding(), 1);
    EXPECT_EQ(ptn_dic_access_end(0, 0), 0);
    xproc_temp_unlock(other, 0);
}

}  // namespace
}  // namespace je

namespace je {
namespace {

// The system dictionary the build makes from the pattern sources.
TEST(BuiltPatternDictionary, OpensWithItsHeaderAndHoldsThePatterns) {
    const std::string bytes =
        testing::read_all(std::filesystem::path(ZT_BINARY_DIR) / "share/ztpro/je/jepattern.jpd");
    PatternDicImage image(bytes);
    EXPECT_TRUE(image.Directory().hasHeader);
    const auto about = ptn_search_full(image.Directory(), image, Euc("について"), 100);
    ASSERT_EQ(about.size(), 1u);
    EXPECT_EQ(about[0].tp,
              "c3:about\x01"
              "2");
    EXPECT_EQ(about[0].src, Euc("会議について"));
    EXPECT_EQ(bytes.find(Euc("会議について")), std::string::npos);  // scrambled
    // できません with が and with は.
    for (const auto& [head, count] :
         {std::pair{"により", 1u}, std::pair{"してください", 1u}, std::pair{"できません", 2u}})
        EXPECT_EQ(ptn_search_full(image.Directory(), image, Euc(head), 100).size(), count) << head;
}

}  // namespace
}  // namespace je
