#include "platform/win32/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/file_fault_for_tests.h"
#include "platform/win32/system_error.h"
#include "platform/win32/temp_dir_for_tests.h"

using win32::AtomicFileWriter;
using win32::FileOperation;
using win32::FileSystemError;
using win32::testing::ExpectSaved;
using win32::testing::FailEachStepInTurn;
using win32::testing::FolderContents;
using win32::testing::ReadText;
using win32::testing::ScopedFileFault;
using win32::testing::TempDir;
using win32::testing::WriteText;

namespace {

std::size_t EntriesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}

TEST(AtomicFile, CommitReplacesTheFileAndKeepsItsPermissions) {
    TempDir dir;
    WriteText(dir / "style.ini", "old");
    std::filesystem::permissions(dir / "style.ini", std::filesystem::perms(0640));
    {
        AtomicFileWriter writer(dir / "style.ini");
        writer.Write("new ");
        writer.Write(std::as_bytes(std::span("content", 7)));
        EXPECT_EQ(ReadText(dir / "style.ini"), "old");
        writer.Commit();
    }
    EXPECT_EQ(ReadText(dir / "style.ini"), "new content");
    EXPECT_EQ(std::filesystem::status(dir / "style.ini").permissions(),
              std::filesystem::perms(0640));
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(AtomicFile, NewFileIsCreated) {
    TempDir dir;
    AtomicFileWriter writer(dir / "new.dic");
    writer.Write("x");
    writer.Commit();
    EXPECT_EQ(ReadText(dir / "new.dic"), "x");
}

TEST(AtomicFile, AbandonedWriteLeavesTheOldFile) {
    TempDir dir;
    WriteText(dir / "user.dic", "old");
    try {
        AtomicFileWriter writer(dir / "user.dic");
        writer.Write("half of the new");
        throw std::runtime_error("the save fails before it commits");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ReadText(dir / "user.dic"), "old");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(AtomicFile, FailedCommitThrowsAndCleansUp) {
    TempDir dir;
    // A non-empty folder where the file should go: the rename must fail.
    std::filesystem::create_directories(dir / "target/inside");
    AtomicFileWriter writer(dir / "target");
    writer.Write("data");
    EXPECT_THROW(writer.Commit(), FileSystemError);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "target/inside"));
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
    EXPECT_THROW(writer.Commit(), FileSystemError);
}

TEST(AtomicFile, NewNameOnlyTakesOnlyAFreeName) {
    TempDir dir;
    WriteText(dir / "taken", "old");
    AtomicFileWriter refused(dir / "taken");
    refused.Write("new");
    try {
        refused.Commit(AtomicFileWriter::Placement::NewNameOnly);
        ADD_FAILURE() << "an existing file was replaced";
    } catch (const FileSystemError& e) {
        EXPECT_EQ(e.code().value(), EEXIST);
    }
    AtomicFileWriter created(dir / "free");
    created.Write("new");
    created.Commit(AtomicFileWriter::Placement::NewNameOnly);
    EXPECT_EQ(ReadText(dir / "taken"), "old");
    EXPECT_EQ(ReadText(dir / "free"), "new");
    EXPECT_EQ(EntriesIn(dir.Path()), 2u);
}

// Names up to the system's limit (255 bytes) save like short ones, the
// temporary file beside them.
TEST(AtomicFile, NamesAtTheFileNameLimitSave) {
    std::string japanese(129, 'd');
    for (int i = 0; i < 21; ++i) japanese += "\xE8\xBE\x9E\xE6\x9B\xB8";  // 6 bytes each
    for (const std::string& name :
         {std::string(225, 'a'), std::string(255, 'b'), std::string(252, 'c') + ".ud", japanese}) {
        SCOPED_TRACE(name.size());
        ASSERT_LE(name.size(), 255u);
        TempDir dir;
        WriteText(dir / name, "old");
        AtomicFileWriter writer(dir / name);
        EXPECT_EQ(writer.TemporaryPath().parent_path(), dir.Path());
        writer.Write("new");
        writer.Commit();
        EXPECT_EQ(ReadText(dir / name), "new");
        EXPECT_EQ(EntriesIn(dir.Path()), 1u);
    }
}

// Content may come through another open of the temporary file; the writer's
// descriptor then stays with the caller as the saved file's.
TEST(AtomicFile, FilledByPathAndKeptOpen) {
    TempDir dir;
    WriteText(dir / "archive", "old");
    AtomicFileWriter writer(dir / "archive");
    std::ofstream(writer.TemporaryPath()) << "written elsewhere";
    EXPECT_THROW(writer.TakeDescriptor(), FileSystemError);
    writer.Commit();
    win32::UniqueFd kept = writer.TakeDescriptor();
    struct stat opened {};
    struct stat named {};
    ASSERT_EQ(::fstat(kept.get(), &opened), 0);
    ASSERT_EQ(::stat((dir / "archive").c_str(), &named), 0);
    EXPECT_EQ(opened.st_ino, named.st_ino);
    EXPECT_EQ(ReadText(dir / "archive"), "written elsewhere");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

// A folder that takes no new file fails the writer at once: nothing is
// written to be lost at the commit.
TEST(AtomicFile, UnwritableFolderFailsAtOnce) {
    TempDir dir;
    EXPECT_THROW(AtomicFileWriter(dir / "missing/file"), FileSystemError);
    WriteText(dir / "kept", "old");
    ScopedFileFault fault(FileOperation::create, 1, EACCES);
    try {
        AtomicFileWriter writer(dir / "kept");
        ADD_FAILURE() << "a temporary file was made in a read-only folder";
    } catch (const FileSystemError& e) {
        EXPECT_EQ(e.code().value(), EACCES);
        EXPECT_EQ(e.Path(), dir / "kept");
    }
    EXPECT_TRUE(fault.Fired());
    EXPECT_EQ(ReadText(dir / "kept"), "old");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

// Whichever call fails, the save throws with its errno and leaves the folder
// as it was (the old file, or none, and no temporary file); only a failure to
// flush the folder after the rename leaves the new file in place.
TEST(AtomicFile, EachFailedStepLeavesTheFolderAsItWas) {
    for (const auto placement :
         {AtomicFileWriter::Placement::Replace, AtomicFileWriter::Placement::NewNameOnly}) {
        SCOPED_TRACE(placement == AtomicFileWriter::Placement::Replace ? "replace" : "new name");
        TempDir dir;
        int saves = 0;
        FailEachStepInTurn(ENOSPC, [&](const ScopedFileFault& fault) {
            const auto before = FolderContents(dir.Path());
            const std::string name = placement == AtomicFileWriter::Placement::Replace
                                         ? "kept"
                                         : "new-" + std::to_string(saves);
            const std::string content = "content " + std::to_string(saves++);
            try {
                AtomicFileWriter writer(dir / name);
                writer.Write(content.substr(0, 4));
                writer.Write(content.substr(4));
                writer.Commit(placement);
                EXPECT_FALSE(fault.Fired());
            } catch (const FileSystemError& e) {
                EXPECT_TRUE(fault.Fired()) << e.what();
                EXPECT_EQ(e.code().value(), ENOSPC);
                EXPECT_EQ(e.Path(), dir / name);
            }
            ExpectSaved(dir.Path(), before, fault, name, content);
        });
    }
}

// A writer killed before its commit leaves its temporary file; the next save
// into that folder removes it (so they never pile up), and leaves the
// temporary files of live writers and files that only look alike.
TEST(AtomicFile, TemporaryFilesOfKilledWritersGoAtTheNextSave) {
    TempDir dir;
    for (int round = 0; round < 3; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            AtomicFileWriter writer(dir / "user.dic");
            writer.Write("half");
            ::raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);  // the last one's
    WriteText(dir / ".zt-notes.txt", "mine");
    AtomicFileWriter live(dir / "other.dic");
    live.Write("in progress");
    {
        AtomicFileWriter writer(dir / "user.dic");
        writer.Write("whole");
        writer.Commit();
    }
    EXPECT_EQ(FolderContents(dir.Path()),
              (std::map<std::string, std::string>{
                  {".zt-notes.txt", "mine"},
                  {live.TemporaryPath().filename().string(), "in progress"},
                  {"user.dic", "whole"}}));
    live.Commit();
    EXPECT_EQ(ReadText(dir / "other.dic"), "in progress");
}

// Writers saving into one folder at once: each one's clean-up of stale temporary files must
// never take another's file that is just being made.
TEST(AtomicFile, WritersSavingIntoOneFolderAtOnceAllSave) {
    TempDir dir;
    constexpr int kWriters = 8, kSaves = 200;
    std::vector<std::string> failures(kWriters);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; i < kSaves && failures[w].empty(); ++i) {
                try {
                    AtomicFileWriter writer(dir / ("file" + std::to_string(w)));
                    writer.Write(std::to_string(i));
                    writer.Commit();
                } catch (const std::exception& error) {
                    failures[w] = error.what();
                }
            }
        });
    }
    for (std::thread& writer : writers) writer.join();
    for (int w = 0; w < kWriters; ++w) {
        EXPECT_EQ(failures[w], "") << w;
        EXPECT_EQ(ReadText(dir / ("file" + std::to_string(w))), std::to_string(kSaves - 1));
    }
    EXPECT_EQ(EntriesIn(dir.Path()), static_cast<std::size_t>(kWriters));
}

}  // namespace
