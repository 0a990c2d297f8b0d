/*
 * Checks the guard's sharing rules with several guards in one process, and the release of a hold
 * with a child process that is killed. Most refusals are tested with a wait of 0, which answers at
 * once.
 */
#include "je-engine/learning/swmr_guard.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "je-engine/base/engine_state.h"
#include "platform/win32/temp_dir_for_tests.h"

namespace je {
namespace {

// Gives each test two content guards on the same path. The file itself is not created; the guards
// need just its name.
class SwmrGuardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = engine_state().lockWaitMilliseconds;
        // A short engine wait keeps a default wait that cannot succeed from holding up the tests.
        // The old value is put back in TearDown because the engine state outlives the test.
        engine_state().lockWaitMilliseconds = 300;
        file_ = (dir_ / "sample.cdb").string();
        ASSERT_EQ(swmrg_lock(first_, GuardRole::content, file_), 0);
        ASSERT_EQ(swmrg_lock(second_, GuardRole::content, file_), 0);
    }
    void TearDown() override { engine_state().lockWaitMilliseconds = saved_; }

    win32::testing::TempDir dir_;
    std::string file_;
    swmrg_guard first_, second_;
    int saved_ = 0;
};

TEST_F(SwmrGuardTest, ReadersShareAndKeepWritersOut) {
    ASSERT_EQ(swmrg_wait_to_read(first_), kWaitAcquired);
    ASSERT_EQ(swmrg_wait_to_read(second_), kWaitAcquired);
    // A third guard is needed because first_ and second_ both have read holds, and holds do not
    // nest.
    swmrg_guard writer;
    ASSERT_EQ(swmrg_lock(writer, GuardRole::content, file_), 0);
    EXPECT_EQ(swmrg_wait_to_write(writer, 0), kWaitTimeout);
    swmrg_done_reading(first_);
    EXPECT_EQ(swmrg_wait_to_write(writer, 0), kWaitTimeout);  // one reader still inside
    swmrg_done_reading(second_);
    ASSERT_EQ(swmrg_wait_to_write(writer, 0), kWaitAcquired);
    // With the writer inside, both a new reader and a second writer are turned away.
    EXPECT_EQ(swmrg_wait_to_read(first_, 0), kWaitTimeout);
    EXPECT_EQ(swmrg_wait_to_write(second_, 0), kWaitTimeout);
    swmrg_done_writing(writer);
    EXPECT_EQ(swmrg_wait_to_read(first_, 0), kWaitAcquired);
    swmrg_done_reading(first_);
}

TEST_F(SwmrGuardTest, RolesAndFilesHaveGuardsOfTheirOwn) {
    swmrg_guard count, other;
    ASSERT_EQ(swmrg_lock(count, GuardRole::openCount, file_), 0);
    ASSERT_EQ(swmrg_lock(other, GuardRole::content, (dir_ / "other.cdb").string()), 0);
    ASSERT_EQ(swmrg_wait_to_read(first_), kWaitAcquired);
    // The read hold on first_ would refuse a writer of the same role and file; another role, or
    // another file, is not touched by it.
    EXPECT_EQ(swmrg_wait_to_write(count, 0), kWaitAcquired);
    EXPECT_EQ(swmrg_wait_to_write(other, 0), kWaitAcquired);
    swmrg_done_writing(count);
    swmrg_done_writing(other);
    swmrg_done_reading(first_);
}

// A default-made guard has no record, so the waits fail at once with kWaitFailed instead of timing
// out.
TEST_F(SwmrGuardTest, AGuardThatDidNotOpenFailsEveryWait) {
    swmrg_guard none;
    EXPECT_EQ(swmrg_wait_to_read(none), kWaitFailed);
    EXPECT_EQ(swmrg_wait_to_write(none, 0), kWaitFailed);
    EXPECT_FALSE(swmrg_pass_reader(none));
}

TEST_F(SwmrGuardTest, AReaderThatDiesReleasesItsHold) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child locks a guard of its own instead of using the inherited ones, and leaves
        // through _exit so that the parent's test objects are not destroyed in it.
        swmrg_guard reader;
        if (swmrg_lock(reader, GuardRole::content, file_) != 0 ||
            swmrg_wait_to_read(reader) != kWaitAcquired)
            _exit(1);
        char byte = 1;
        // The byte tells the parent that the read hold is in place; without it the check for a
        // refused writer could run too early.
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_EQ(swmrg_wait_to_write(first_, 0), kWaitTimeout);
    // SIGKILL cannot be caught, so no code of the child gets to release the hold; the system does
    // it.
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone before the write hold is asked for.
    waitpid(child, &status, 0);
    EXPECT_EQ(swmrg_wait_to_write(first_), kWaitAcquired);
    swmrg_done_writing(first_);
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
}  // namespace je
