#include "platform/win32/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/win32/system_error.h"
#include "platform/win32/temp_dir_for_tests.h"

using win32::AtomicFileWriter;
using win32::FileSystemError;
using win32::testing::readText;
using win32::testing::TempDir;
using win32::testing::writeText;

namespace {

std::size_t entriesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}

TEST(AtomicFile, CommitReplacesTheFileAndKeepsItsPermissions) {
    TempDir dir;
    writeText(dir / "style.ini", "old");
    std::filesystem::permissions(dir / "style.ini", std::filesystem::perms(0640));
    {
        AtomicFileWriter writer(dir / "style.ini");
        writer.write("new ");
        writer.write(std::as_bytes(std::span("content", 7)));
        EXPECT_EQ(readText(dir / "style.ini"), "old");
        writer.commit();
    }
    EXPECT_EQ(readText(dir / "style.ini"), "new content");
    EXPECT_EQ(std::filesystem::status(dir / "style.ini").permissions(),
              std::filesystem::perms(0640));
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(AtomicFile, NewFileIsCreated) {
    TempDir dir;
    AtomicFileWriter writer(dir / "new.dic");
    writer.write("x");
    writer.commit();
    EXPECT_EQ(readText(dir / "new.dic"), "x");
}

TEST(AtomicFile, AbandonedWriteLeavesTheOldFile) {
    TempDir dir;
    writeText(dir / "user.dic", "old");
    try {
        AtomicFileWriter writer(dir / "user.dic");
        writer.write("half of the new");
        throw std::runtime_error("the save fails before it commits");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(readText(dir / "user.dic"), "old");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(AtomicFile, FailedCommitThrowsAndCleansUp) {
    TempDir dir;
    // A non-empty folder where the file should go: the rename must fail.
    std::filesystem::create_directories(dir / "target/inside");
    AtomicFileWriter writer(dir / "target");
    writer.write("data");
    EXPECT_THROW(writer.commit(), FileSystemError);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "target/inside"));
    EXPECT_EQ(entriesIn(dir.path()), 1u);
    EXPECT_THROW(writer.commit(), FileSystemError);
}

TEST(AtomicFile, UnwritableFolderFailsAtOnce) {
    TempDir dir;
    EXPECT_THROW(AtomicFileWriter(dir / "missing/file"), FileSystemError);
    if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    writeText(dir / "kept", "old");
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0500));
    try {
        AtomicFileWriter writer(dir / "kept");
        ADD_FAILURE() << "a temporary file was made in a read-only folder";
    } catch (const FileSystemError& e) {
        EXPECT_EQ(e.code().value(), EACCES);
        EXPECT_EQ(e.path(), dir / "kept");
    }
    EXPECT_EQ(readText(dir / "kept"), "old");
}

}  // namespace
