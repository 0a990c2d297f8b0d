/*
 * Checks the lock's slot rules through several opens of one temporary file, each with its own
 * descriptor and lock object. The tests depend on separate opens conflicting even within one
 * process. Slots are tried from 0 upwards, so the order of the Acquire calls decides which open
 * sits in which slot.
 */
#include "platform/win32/simple_file_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "platform/win32/temp_dir_for_tests.h"
#include "platform/win32/unique_fd.h"

namespace {

// One open of the file with its own lock, as each process (or each open in
// one process) has.
struct Open {
    explicit Open(const std::string& path, int mode = O_RDWR)
        : fd(::open(path.c_str(), mode | O_CLOEXEC)) {
        lock.SetHandle(fd.get());
    }
    win32::UniqueFd fd;
    SimpleFileLock_ lock;
};

class SimpleFileLockTest : public ::testing::Test {
  protected:
    SimpleFileLockTest() { win32::testing::WriteText(path_, "data"); }
    std::unique_ptr<Open> NewOpen(int mode = O_RDWR) {
        return std::make_unique<Open>(path_.string(), mode);
    }
    win32::testing::TempDir dir_;
    std::filesystem::path path_ = dir_ / "archive.tma";
};

TEST_F(SimpleFileLockTest, ReadersTakeSeparateSlotsUpToTen) {
    std::vector<std::unique_ptr<Open>> readers;
    for (int i = 0; i < SimpleFileLock_::kSlotCount; ++i) {
        readers.push_back(NewOpen());
        readers.back()->lock.Acquire();
    }
    auto eleventh = NewOpen();
    EXPECT_THROW(eleventh->lock.Acquire(), LockAttemptFailed);
    // This frees slot 0, the only one the eleventh reader can then take.
    readers.front()->lock.Release();
    EXPECT_NO_THROW(eleventh->lock.Acquire());
}

TEST_F(SimpleFileLockTest, WriterNeedsEveryOtherSlot) {
    auto writer = NewOpen();
    auto reader = NewOpen();
    writer->lock.Acquire();
    reader->lock.Acquire();
    // The writer holds slot 0 and the reader slot 1, so the attempt skips 0 and is refused at 1.
    EXPECT_THROW(writer->lock.AcquireExclusive(), LockAttemptFailed);
    // The failed attempt keeps the writer's own slot: another reader still fits
    // beside it, and nothing else was left locked.
    reader->lock.Release();
    writer->lock.AcquireExclusive();
    writer->lock.AcquireExclusive();  // nested
    EXPECT_THROW(reader->lock.Acquire(), LockAttemptFailed);
    writer->lock.ReleaseExclusive();
    // Two exclusive holds were taken and one released, so the count is 1 and the slots stay
    // locked.
    EXPECT_THROW(reader->lock.Acquire(), LockAttemptFailed);
    writer->lock.ReleaseExclusive();
    EXPECT_NO_THROW(reader->lock.Acquire());
}

TEST_F(SimpleFileLockTest, NestedSharedHoldsTakeOneSlot) {
    auto first = NewOpen();
    first->lock.Acquire();
    first->lock.Acquire();
    first->lock.Release();
    auto writer = NewOpen();
    writer->lock.Acquire();
    // One of the two shared holds remains, so slot 0 is still taken; the writer sits in slot 1 and
    // fails on slot 0.
    EXPECT_THROW(writer->lock.AcquireExclusive(), LockAttemptFailed);
    first->lock.Release();
    EXPECT_NO_THROW(writer->lock.AcquireExclusive());
    writer->lock.ReleaseExclusive();
    writer->lock.Release();
}

TEST_F(SimpleFileLockTest, ReadOnlyOpensReadButNeverWrite) {
    auto first = NewOpen(O_RDONLY);
    auto second = NewOpen(O_RDONLY);
    first->lock.Acquire();
    second->lock.Acquire();
    // Shared locks on one byte can coexist, so both readers fit in slot 0. What stops this attempt
    // is slot 1, which needs a write lock that a read-only descriptor cannot hold.
    EXPECT_THROW(first->lock.AcquireExclusive(), LockAttemptFailed);
    auto writer = NewOpen();
    writer->lock.Acquire();
    EXPECT_THROW(writer->lock.AcquireExclusive(), LockAttemptFailed);
    first->lock.Release();
    second->lock.Release();
    EXPECT_NO_THROW(writer->lock.AcquireExclusive());
    // The writer has the whole range exclusively, which keeps out shared attempts too.
    EXPECT_THROW(first->lock.Acquire(), LockAttemptFailed);
}

}  // namespace
