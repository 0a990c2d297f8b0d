#include "platform/win32/file_calls.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

#include "platform/win32/file_fault_for_tests.h"
#include "platform/win32/temp_dir_for_tests.h"
#include "platform/win32/unique_fd.h"

using win32::FileOperation;
using win32::UniqueFd;
using win32::testing::ReadText;
using win32::testing::ScopedFileFault;
using win32::testing::TempDir;
namespace file_calls = win32::file_calls;

namespace {

// Only the armed call fails, with the errno asked for; the others, before
// and after it, and every call once the scope is left, reach the file.
TEST(FileFault, FailsOnlyTheArmedCall) {
    TempDir dir;
    UniqueFd file(file_calls::CreateNew((dir / "f").c_str(), O_WRONLY | O_CLOEXEC, 0600));
    ASSERT_TRUE(file);
    {
        ScopedFileFault fault(FileOperation::write, 2, ENOSPC);
        EXPECT_EQ(file_calls::Write(file.get(), "a", 1), 1);
        EXPECT_EQ(file_calls::Sync(file.get()), 0);
        EXPECT_FALSE(fault.Fired());
        errno = 0;
        EXPECT_EQ(file_calls::WriteAt(file.get(), "b", 1, 1), -1);
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_TRUE(fault.Fired());
        EXPECT_EQ(file_calls::Write(file.get(), "c", 1), 1);
        EXPECT_EQ(fault.Calls(FileOperation::write), 3);
        EXPECT_EQ(fault.Calls(FileOperation::fsync), 1);
        EXPECT_FALSE(fault.FailedAfterRename());
    }
    EXPECT_EQ(file_calls::WriteAt(file.get(), "d", 1, 2), 1);
    EXPECT_EQ(ReadText(dir / "f"), "acd");
    // One fault at a time: a second is a mistake of the test.
    EXPECT_THROW(
        {
            ScopedFileFault first(FileOperation::write, 1, EIO);
            ScopedFileFault second(FileOperation::write, 1, EIO);
        },
        std::logic_error);
}

// Each kind of call answers to its own operation, from any thread, and a
// failure after a rename says so.
TEST(FileFault, EachCallCountsAsItsOperation) {
    TempDir dir;
    const std::string from = (dir / "from").string(), to = (dir / "to").string();
    {
        ScopedFileFault fault(FileOperation::create, 1, EACCES);
        std::thread([&] {
            EXPECT_EQ(file_calls::CreateNew(from.c_str(), O_WRONLY | O_CLOEXEC, 0600), -1);
            EXPECT_EQ(errno, EACCES);
        }).join();
        EXPECT_TRUE(fault.Fired());
    }
    UniqueFd file(file_calls::CreateNew(from.c_str(), O_WRONLY | O_CLOEXEC, 0600));
    ASSERT_TRUE(file);
    EXPECT_EQ(file_calls::CreateNew(from.c_str(), O_WRONLY | O_CLOEXEC, 0600), -1);
    EXPECT_EQ(errno, EEXIST);
    {
        ScopedFileFault fault(FileOperation::fsync, 2, EIO);
        EXPECT_EQ(file_calls::SyncData(file.get()), 0);
        EXPECT_EQ(file_calls::Sync(file.get()), -1);
        EXPECT_EQ(errno, EIO);
    }
    {
        ScopedFileFault fault(FileOperation::rename, 2, EXDEV);
        EXPECT_EQ(file_calls::Link(from.c_str(), to.c_str()), 0);
        EXPECT_EQ(file_calls::RenameNoReplace(from.c_str(), to.c_str()), -1);
        EXPECT_EQ(errno, EXDEV);
        EXPECT_TRUE(fault.FailedAfterRename());
        EXPECT_EQ(file_calls::RenameNoReplace(from.c_str(), to.c_str()), -1);
        EXPECT_EQ(errno, EEXIST);
        EXPECT_EQ(file_calls::Rename(from.c_str(), to.c_str()), 0);
    }
}

}  // namespace
