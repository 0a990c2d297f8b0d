/*
 * Checks the gate with real threads and the file holds with real temporary files. The gate tests
 * change a flag or counter just before leaving, so a thread let in too early reads the old value.
 * The file tests use a lock that counts how often its slot is locked and unlocked, which shows
 * whether a hold was taken, shared or given back.
 */
#include "engine-server/frame/dictionary_gate.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "platform/win32/simple_file_lock.h"
#include "platform/win32/temp_dir_for_tests.h"
#include "platform/win32/unique_fd.h"

namespace {

// The counter drops before each LeaveShared, so an exclusive holder let in after only one
// departure would read 1 instead of 0. The rounds give different thread timings a chance.
TEST(DictionaryGate, ExclusiveHolderWaitsForEverySharedHolder) {
    for (int round = 0; round < 50; ++round) {
        DictionaryGate gate;
        std::atomic<int> sharedInside{0};
        gate.EnterShared();
        gate.EnterShared();
        sharedInside = 2;
        std::promise<void> started;
        auto exclusive = std::async(std::launch::async, [&] {
            started.set_value();
            gate.EnterExclusive();
            const int seen = sharedInside.load();
            gate.LeaveExclusive();
            return seen;
        });
        // Waits until the other thread is running, so its request is likely to meet the shared
        // holders; the yield makes that likelier but does not guarantee it.
        started.get_future().wait();
        std::this_thread::yield();
        --sharedInside;
        gate.LeaveShared();
        --sharedInside;
        gate.LeaveShared();
        EXPECT_EQ(exclusive.get(), 0);
    }
}

TEST(DictionaryGate, SharedRequestWaitsForTheExclusiveHolder) {
    for (int round = 0; round < 50; ++round) {
        DictionaryGate gate;
        std::atomic<bool> exclusiveInside{true};
        gate.EnterExclusive();
        auto shared = std::async(std::launch::async, [&] {
            gate.EnterShared();
            const bool seen = exclusiveInside.load();
            gate.LeaveShared();
            return seen;
        });
        std::this_thread::yield();
        // Cleared before the gate is left: a shared holder that got in during the exclusive stay
        // could still read true.
        exclusiveInside = false;
        gate.LeaveExclusive();
        EXPECT_FALSE(shared.get());
    }
}

// The depth goes to 2 and back to 0, with a shared entry nested inside that must not wait for its
// own thread. If either leave failed to count, the last step would hang rather than report a
// failure.
TEST(DictionaryGate, ExclusiveHolderMayEnterAgainOnItsThread) {
    DictionaryGate gate;
    gate.EnterExclusive();
    gate.EnterExclusive();
    gate.EnterShared();
    gate.LeaveShared();
    gate.LeaveExclusive();
    gate.LeaveExclusive();
    // Free again: another thread gets in at once.
    std::async(std::launch::async, [&] {
        DictionaryGateHolder holder(gate, DictionaryGateHolder::Mode::Exclusive);
    }).get();
}

// A file hold that counts its slot's locking and can be made to fail.
class CountingLock : public SimpleFileLock_ {
  public:
    int locked = 0;
    int unlocked = 0;
    bool fail = false;

  protected:
    void OnSharedLocked() override {
        // Thrown before counting, so a failed hold leaves locked at 0.
        if (fail) throw LockAttemptFailed(this);
        ++locked;
    }
    void OnSharedUnlocking() override { ++unlocked; }
};

class FileLockListTest : public ::testing::Test {
  protected:
    FileLockListTest() {
        for (int i = 0; i < 3; ++i) {
            const auto path = dir_ / ("file" + std::to_string(i));
            win32::testing::WriteText(path, "data");
            fds_.emplace_back(::open(path.c_str(), O_RDWR | O_CLOEXEC));
            locks_[i].SetHandle(fds_.back().get());
        }
    }
    // Members are destroyed in reverse order: the locks go before the descriptors they were given,
    // and the descriptors before the directory.
    win32::testing::TempDir dir_;
    std::vector<win32::UniqueFd> fds_;
    CountingLock locks_[3];
};

// The failure sits in the middle, so one run covers a hold to undo, the failing file and a file
// not yet reached.
TEST_F(FileLockListTest, AFailedHoldGivesBackTheEarlierOnesAndLeavesTheRestUntouched) {
    locks_[1].fail = true;
    SimpleFileLock_* files[] = {&locks_[0], &locks_[1], &locks_[2]};
    FileLockList list(files);
    EXPECT_THROW(list.AcquireAll(), LockAttemptFailed);
    EXPECT_EQ(locks_[0].locked, 1);
    EXPECT_EQ(locks_[0].unlocked, 1);
    EXPECT_EQ(locks_[2].locked, 0);
}

// The second hold raises the count without locking the slot again, and only the last release
// unlocks it. The nulls stand at different positions to show that both loops skip them.
TEST_F(FileLockListTest, TwoListsHoldingOneFileShareItsSlot) {
    SimpleFileLock_* first[] = {&locks_[0], nullptr};
    SimpleFileLock_* second[] = {nullptr, &locks_[0]};
    FileLockList a(first), b(second);
    a.AcquireAll();
    b.AcquireAll();
    EXPECT_EQ(locks_[0].locked, 1);
    a.ReleaseAll();
    EXPECT_EQ(locks_[0].unlocked, 0);
    b.ReleaseAll();
    EXPECT_EQ(locks_[0].unlocked, 1);
}

TEST_F(FileLockListTest, OnlyNullEntriesHoldNothingAndAHeldListIsGivenBackAtItsEnd) {
    SimpleFileLock_* none[] = {nullptr, nullptr};
    FileLockList empty(none);
    empty.AcquireAll();
    empty.ReleaseAll();
    {
        // The list keeps a span, not a copy, so the array is declared first and outlives it.
        SimpleFileLock_* files[] = {&locks_[2]};
        FileLockList list(files);
        list.AcquireAll();
    }
    EXPECT_EQ(locks_[2].locked, 1);
    EXPECT_EQ(locks_[2].unlocked, 1);
}

}  // namespace
