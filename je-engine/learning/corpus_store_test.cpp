/*
 * Exercises CorpusStore against real files in a temporary folder: what Open returns, what lookups
 * read, and when the rollback copy sample.sav is made, used and deleted. The fixture's Learn
 * leaves a closed database behind; tests then open further stores on it, in this process or a
 * forked child, and compare the file bytes afterwards. The rule behind the file checks is that a
 * learning open first saves the database as sample.sav, and the last store to close cuts
 * sample.cdb to its used size and deletes the copy. A valid copy found by a store that opens alone
 * marks an unfinished session and is put back.
 */
#include "je-engine/learning/corpus_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "platform/win32/file_fault_for_tests.h"
#include "platform/win32/temp_dir_for_tests.h"

namespace je {
namespace {

namespace fs = std::filesystem;
using win32::testing::ReadText;
using win32::testing::WriteText;

// Byte escapes keep the key independent of the encoding this source is saved in.
const std::string kKatakana = "\xA5\xC6\xA5\xB9\xA5\xC8";  // テスト

// gtest builds a new fixture object for each test, so each starts with its own empty folder and no
// counts carry over.
class CorpusStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The lock wait is part of the engine state shared by the whole process. Without the
        // restore in TearDown, the shortened value would leak into later tests of the same binary.
        saved_ = engine_state().lockWaitMilliseconds;
        engine_state().lockWaitMilliseconds = 500;
    }
    void TearDown() override { engine_state().lockWaitMilliseconds = saved_; }

    std::string Folder() const { return dir_.Path().string() + "/"; }
    fs::path Cdb() const { return dir_ / "sample.cdb"; }
    fs::path Sav() const { return dir_ / "sample.sav"; }

    // A closed database holding the keys, counted once each (direction 0
    // learning writes what direction 1 lookups read).
    void Learn(const std::vector<std::string>& keys, double weight = 0) {
        // A second call adds to the database the first one left. The learning total grows by the
        // number of keys, so Total() reads 2 after one call with two keys. A failed ASSERT in here
        // ends only this helper; the calling test runs on.
        CorpusStore learner;
        ASSERT_EQ(learner.Open(0, "sample", Folder(), true), 0);
        for (const std::string& key : keys) {
            ASSERT_TRUE(learner.RecordInsert(key, 1, 0));
            if (weight != 0) {
                ASSERT_TRUE(learner.RecordAddWeight(key, weight));
            }
        }
        ASSERT_TRUE(learner.AddLearningTotal(static_cast<std::int32_t>(keys.size())));
        ASSERT_EQ(learner.Close(1), 0);
    }

    win32::testing::TempDir dir_;
    int saved_ = 0;
};

// Open's result and Usable() are separate answers: a lookup on a database that does not exist
// returns 0 yet leaves the store unusable. An unusable store still answers, with weight 0, and
// closes with 0. Names such as "../up" and "a.b" are refused with 1 whether learning or not.
TEST_F(CorpusStoreTest, OpenResults) {
    struct Case {
        const char* name;
        bool learning;
        int result;
    };
    for (const Case& c :
         {Case{"_Null_", false, 0}, Case{"_Null_", true, -1}, Case{"sample", false, 0},
          Case{"../up", true, 1}, Case{"a.b", false, 1}}) {
        CorpusStore store;
        EXPECT_EQ(store.Open(1, c.name, Folder(), c.learning), c.result) << c.name;
        EXPECT_FALSE(store.Usable()) << c.name;
        EXPECT_EQ(store.Weight("word"), 0.0);
        EXPECT_EQ(store.Close(0), 0);
    }
    // Lookup makes no file.
    EXPECT_TRUE(fs::is_empty(dir_.Path()));
}

TEST_F(CorpusStoreTest, LearningOpenMakesTheDatabaseAndItsRollbackCopy) {
    CorpusStore learner;
    ASSERT_EQ(learner.Open(0, "sample", Folder(), true), 0);
    EXPECT_EQ(fs::file_size(Cdb()), 0x4000000u);  // mapped at its full size
    const std::string sav = ReadText(Sav());
    // A new database holds nothing but its initial header, so that is what the copy must contain.
    // Comparing inside EXPECT_TRUE keeps the binary bytes out of a failure message.
    EXPECT_TRUE(sav == corpus_header_init("sample"));
    ASSERT_EQ(learner.Close(1), 0);
    EXPECT_TRUE(ReadText(Cdb()) == sav);  // cut back to its used size
    EXPECT_FALSE(fs::exists(Sav()));
}

TEST_F(CorpusStoreTest, AFileWithoutTheSignatureIsRefusedAndKept) {
    std::string bytes = corpus_header_init("sample");
    // One changed byte is enough for result 2, and the refusal must come before anything is
    // written, since the file is compared whole below.
    bytes[10] = 'X';
    WriteText(Cdb(), bytes);
    for (bool learning : {false, true}) {
        CorpusStore store;
        EXPECT_EQ(store.Open(1, "sample", Folder(), learning), 2);
        EXPECT_FALSE(store.Usable());
    }
    EXPECT_TRUE(ReadText(Cdb()) == bytes);
    EXPECT_FALSE(fs::exists(Sav()));
}

TEST_F(CorpusStoreTest, LookupsSeeCountsAndWeights) {
    Learn({"printer", "disk"}, 2.5);
    CorpusStore store;
    ASSERT_EQ(store.Open(1, "sample", Folder(), false), 0);
    EXPECT_TRUE(store.Usable());
    // Exact comparison of doubles works here because 2.5 and 5.0 have exact binary forms.
    EXPECT_EQ(store.Weight("printer"), 2.5);
    EXPECT_EQ(store.Count("disk"), 1);
    EXPECT_EQ(store.Weight("absent"), 0.0);
    EXPECT_EQ(store.Total(), 2u);
    std::int32_t count = 0;
    double weight = 0;
    // AddStats adds to its arguments instead of setting them, so the caller zeroes them first: 1 +
    // 1 gives count 2, and 2.5 + 2.5 gives weight 5.0.
    store.AddStats("printer", count, weight);
    store.AddStats("disk", count, weight);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(weight, 5.0);
    EXPECT_TRUE(fs::exists(dir_ / "nolearn.nld"));
    ASSERT_EQ(store.Close(0), 0);
}

TEST_F(CorpusStoreTest, ChangeTestFollowsNameAndKatakanaStamp) {
    Learn({"printer"});
    CorpusStore lookup;
    ASSERT_EQ(lookup.Open(1, "sample", Folder(), false), 0);
    std::string name;
    std::uint32_t stamp = 0;
    // The empty name differs from "sample", so the first call reports a change and stores the
    // current name and stamp. The second call compares against those and reports none.
    EXPECT_EQ(lookup.ChangeTest(name, stamp), 1);
    EXPECT_EQ(name, "sample");
    EXPECT_EQ(lookup.ChangeTest(name, stamp), 0);
    CorpusStore learner;  // direction 1 learning: the split layout
    ASSERT_EQ(learner.Open(1, "sample", Folder(), true), 0);
    ASSERT_TRUE(learner.RecordInsert("disk", 1, 0));
    // An ASCII key leaves the stamp alone; the katakana insert and the later count increase each
    // move it. The lookup store notices without being reopened.
    EXPECT_EQ(lookup.ChangeTest(name, stamp), 0);
    ASSERT_TRUE(learner.RecordInsert(kKatakana, 1, 0));
    EXPECT_EQ(lookup.ChangeTest(name, stamp), 1);
    ASSERT_TRUE(learner.RecordAddCount(kKatakana, 1));
    EXPECT_EQ(lookup.ChangeTest(name, stamp), 1);
    std::vector<std::string> listed;
    learner.ListEntries([&](std::int32_t count, std::string_view key) {
        listed.push_back(std::string(key) + "=" + std::to_string(count));
    });
    // Inserted with 1 and raised by 1, the key is listed with 2.
    EXPECT_NE(std::find(listed.begin(), listed.end(), kKatakana + "=2"), listed.end());
    ASSERT_EQ(learner.Close(1), 0);
    ASSERT_EQ(lookup.Close(0), 0);
}

TEST_F(CorpusStoreTest, OnlyTheLastUserTruncatesAndDeletesTheCopy) {
    Learn({"printer"});
    const std::uintmax_t closedSize = fs::file_size(Cdb());
    CorpusStore lookup, learner;
    ASSERT_EQ(lookup.Open(1, "sample", Folder(), false), 0);
    ASSERT_EQ(learner.Open(0, "sample", Folder(), true), 0);
    ASSERT_TRUE(learner.RecordInsert("disk", 1, 0));
    ASSERT_EQ(learner.Close(1), 0);
    // The lookup is still open, so the learner's Close must leave the file at its mapped size and
    // keep the copy. The record it added is already visible to the lookup.
    EXPECT_EQ(fs::file_size(Cdb()), 0x4000000u);
    EXPECT_TRUE(fs::exists(Sav()));
    EXPECT_EQ(lookup.Count("disk"), 1);
    ASSERT_EQ(lookup.Close(0), 0);
    EXPECT_EQ(fs::file_size(Cdb()), closedSize + 24);  // "disk": 16 + 8
    EXPECT_FALSE(fs::exists(Sav()));
}

TEST_F(CorpusStoreTest, ASoleUserRollsBackToTheCopyAndOthersLeaveIt) {
    Learn({"printer"});
    // These bytes hold "printer" but not "disk", so a later count of "disk" tells whether a
    // rollback took place: 1 means no, 0 means yes.
    const std::string before = ReadText(Cdb());
    Learn({"disk"});
    {
        // Another process has it open: no rollback.
        CorpusStore holder, opener;
        ASSERT_EQ(holder.Open(1, "sample", Folder(), false), 0);
        // The copy has to appear after holder is open. Written earlier, it would be rolled back by
        // holder itself, which would then be the sole user.
        WriteText(Sav(), before);
        ASSERT_EQ(opener.Open(1, "sample", Folder(), false), 0);
        EXPECT_EQ(opener.Count("disk"), 1);
        ASSERT_EQ(opener.Close(0), 0);
        EXPECT_TRUE(fs::exists(Sav()));
        ASSERT_EQ(holder.Close(0), 0);  // the last user: copy deleted, no rollback
    }
    // The same copy is now met by a store that opens alone, so the database returns to the state
    // before "disk" was learned.
    WriteText(Sav(), before);
    CorpusStore store;
    ASSERT_EQ(store.Open(1, "sample", Folder(), false), 0);
    EXPECT_EQ(store.Count("disk"), 0);
    EXPECT_EQ(store.Count("printer"), 1);
    ASSERT_EQ(store.Close(0), 0);
    EXPECT_TRUE(ReadText(Cdb()) == before);
    EXPECT_FALSE(fs::exists(Sav()));
}

TEST_F(CorpusStoreTest, AnUnusableCopyIsLeftOut) {
    Learn({"printer"});
    const std::string closed = ReadText(Cdb());
    // Three forms of damage: an empty file, 40200 zero bytes and a header cut off after 100 bytes.
    // None may replace the good database, whose "printer" count must survive.
    for (const std::string& damaged :
         {std::string(), std::string(40200, '\0'), corpus_header_init("sample").substr(0, 100)}) {
        WriteText(Sav(), damaged);
        CorpusStore lookup;
        ASSERT_EQ(lookup.Open(1, "sample", Folder(), false), 0);
        EXPECT_EQ(lookup.Count("printer"), 1);
        ASSERT_EQ(lookup.Close(0), 0);
        // A learner writes a good copy in its place.
        WriteText(Sav(), damaged);
        CorpusStore learner;
        ASSERT_EQ(learner.Open(0, "sample", Folder(), true), 0);
        EXPECT_TRUE(ReadText(Sav()) == closed);
        ASSERT_EQ(learner.Close(1), 0);
    }
}

TEST_F(CorpusStoreTest, TwoFoldersWithOneNameKeepTheirOwnCounts) {
    win32::testing::TempDir other;
    const std::string otherFolder = other.Path().string() + "/";
    // Both stores are open at once under one name. If shared state were found by name alone, the
    // counts 3 and 5 would end up in the same database.
    CorpusStore a, b;
    ASSERT_EQ(a.Open(0, "sample", Folder(), true), 0);
    ASSERT_EQ(b.Open(0, "sample", otherFolder, true), 0);
    ASSERT_TRUE(a.RecordInsert("printer", 3, 0));
    ASSERT_TRUE(b.RecordInsert("printer", 5, 0));
    ASSERT_EQ(a.Close(1), 0);
    ASSERT_EQ(b.Close(1), 0);
    for (const auto& [folder, count] : {std::pair{Folder(), 3}, std::pair{otherFolder, 5}}) {
        CorpusStore lookup;
        ASSERT_EQ(lookup.Open(1, "sample", folder, false), 0);
        EXPECT_EQ(lookup.Count("printer"), count);
        ASSERT_EQ(lookup.Close(0), 0);
    }
}

TEST_F(CorpusStoreTest, ALookupProcessSeesAdditionsAsTheyAreMade) {
    Learn({"printer"});
    // The pipes fix the order: the child opens its lookup and signals on opened, the parent
    // inserts and signals on added, and the child sends the count it reads back on seen. The
    // lookup is therefore older than the record it must find.
    int opened[2], added[2], seen[2];
    ASSERT_EQ(pipe(opened), 0);
    ASSERT_EQ(pipe(added), 0);
    ASSERT_EQ(pipe(seen), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CorpusStore lookup;
        char byte = 0;
        // The child leaves through _exit, which skips destructors and gtest's own shutdown. A
        // normal return would carry on running the tests in a second process and destroy its copy
        // of the temporary folder object.
        if (lookup.Open(1, "sample", Folder(), false) != 0) _exit(1);
        if (write(opened[1], &byte, 1) != 1 || read(added[0], &byte, 1) != 1) _exit(1);
        const std::int32_t count = lookup.Count("disk");
        if (write(seen[1], &count, sizeof count) != sizeof count) _exit(1);
        _exit(lookup.Close(0));
    }
    char byte = 0;
    ASSERT_EQ(read(opened[0], &byte, 1), 1);
    CorpusStore learner;
    ASSERT_EQ(learner.Open(0, "sample", Folder(), true), 0);
    ASSERT_TRUE(learner.RecordInsert("disk", 4, 0));
    ASSERT_EQ(write(added[1], &byte, 1), 1);
    std::int32_t count = 0;
    ASSERT_EQ(read(seen[0], &count, sizeof count), static_cast<ssize_t>(sizeof count));
    EXPECT_EQ(count, 4);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(learner.Close(1), 0);
    for (int fd : {opened[0], opened[1], added[0], added[1], seen[0], seen[1]}) close(fd);
}

TEST_F(CorpusStoreTest, ALearnerKilledAtAnyWriteIsRolledBack) {
    Learn({"printer", "disk"});
    const std::string before = ReadText(Cdb());
    // Each step is one change of the mapped database.
    const std::vector<std::function<bool(CorpusStore&)>> steps = {
        [](CorpusStore& s) { return s.RecordInsert("screen", 1, 0); },
        [](CorpusStore& s) { return s.RecordAddCount("printer", 2); },
        [](CorpusStore& s) { return s.RecordAddWeight("disk", 1.5); },
        [](CorpusStore& s) { return s.AddLearningTotal(3); },
        [](CorpusStore& s) { return s.RecordInsert("keyboard", 1, 0); },
        [](CorpusStore& s) { return s.FlushUsed(); },
    };
    // killAt is the number of steps completed before the kill: 0 dies right after Open, 6 after
    // FlushUsed. With 3, "screen" exists, "printer" stands at 3 and "disk" weighs 1.5, and the
    // next open must undo the lot.
    for (std::size_t killAt = 0; killAt <= steps.size(); ++killAt) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CorpusStore learner;
            if (learner.Open(0, "sample", Folder(), true) != 0) _exit(1);
            for (std::size_t i = 0; i < killAt; ++i)
                if (!steps[i](learner)) _exit(1);
            // SIGKILL cannot be caught, so neither Close nor a destructor runs and the rollback
            // copy stays on disk.
            raise(SIGKILL);
        }
        int status = 0;
        // The child must be gone before the lookup opens, since a rollback needs a sole user. The
        // signal check also tells a killed child from one that left early with _exit(1).
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << killAt;
        CorpusStore lookup;
        ASSERT_EQ(lookup.Open(1, "sample", Folder(), false), 0) << killAt;
        EXPECT_EQ(lookup.Count("printer"), 1) << killAt;
        EXPECT_EQ(lookup.Count("screen"), 0) << killAt;
        EXPECT_EQ(lookup.Weight("disk"), 0.0) << killAt;
        EXPECT_EQ(lookup.Total(), 2u) << killAt;
        ASSERT_EQ(lookup.Close(0), 0);
        // Equal bytes prove the rollback complete and give the next round the same starting
        // database.
        EXPECT_TRUE(ReadText(Cdb()) == before) << killAt;
        EXPECT_FALSE(fs::exists(Sav())) << killAt;
    }
}

}  // namespace
}  // namespace je

namespace je {
namespace {

TEST_F(CorpusStoreTest, ALearningOpenWithoutItsRollbackCopyFails) {
    Learn({"printer"});
    const std::string before = ReadText(Cdb());
    for (const auto operation :
         {win32::FileOperation::write, win32::FileOperation::fsync, win32::FileOperation::rename}) {
        CorpusStore learner;
        {
            // The inner scope ends the fault before the checks, so their own file access runs
            // normally. Whether writing, syncing or renaming fails, Open must return 1 and leave
            // neither a copy nor a changed database.
            win32::testing::ScopedFileFault fault(operation, 1, ENOSPC);
            EXPECT_EQ(learner.Open(0, "sample", Folder(), true), 1);
        }
        EXPECT_FALSE(learner.Present());
        EXPECT_FALSE(fs::exists(Sav()));
        EXPECT_TRUE(ReadText(Cdb()) == before);
    }
}

}  // namespace
}  // namespace je

namespace je {
namespace {

TEST_F(CorpusStoreTest, AWriterGivesUpAfterTheLockWait) {
    CorpusStore learner;
    ASSERT_EQ(learner.Open(0, "sample", Folder(), true), 0);
    swmrg_guard reader;
    // The guard is taken for the content role on the learner's own database path, so this reader
    // stands in the way of its writes.
    ASSERT_EQ(swmrg_lock(reader, GuardRole::content, Cdb().string()), 0);
    ASSERT_EQ(swmrg_wait_to_read(reader), kWaitAcquired);
    // Cleared first, so that the code read below can only come from the insert that timed out
    // after the 500 set in SetUp.
    engine_error_reset();
    EXPECT_FALSE(learner.RecordInsert("printer", 1, 0));
    EXPECT_EQ(engine_error_get(), kErrorLocked);
    swmrg_done_reading(reader);
    // The same insert succeeds once the reader is done, so giving up leaves the learner usable.
    EXPECT_TRUE(learner.RecordInsert("printer", 1, 0));
    ASSERT_EQ(learner.Close(1), 0);
}

}  // namespace
}  // namespace je
