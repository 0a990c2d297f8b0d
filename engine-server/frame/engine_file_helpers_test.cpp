/*
 * Runs the link helpers on real symbolic links in a temporary folder, covering chains, plain files
 * and loops, and compares GetModuleDirectory with the platform's program folder.
 */
#include "engine-server/frame/engine_file_helpers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/win32/paths.h"

namespace {

namespace fs = std::filesystem;

// The process id and test name in the folder's name keep parallel runs apart; remove_all clears
// what an earlier run with the same id may have left.
class LinkFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("links_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
        std::ofstream(dir / "sub" / "file.txt") << "x";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(LinkFolder, LinksAreFollowedToTheFinalTarget) {
    fs::create_symlink("sub/file.txt", dir / "first");
    fs::create_symlink(dir / "first", dir / "second");
    std::string target;
    // The chain is second, first, sub/file.txt, with one absolute and one relative target.
    // ResolveShortcuts goes to its end, while ResolveShortcut below stops at first.
    ResolveShortcuts((dir / "second").string(), &target);
    EXPECT_EQ(target, (dir / "sub" / "file.txt").string());
    ResolveShortcut((dir / "second").string(), &target);
    EXPECT_EQ(target, (dir / "first").string());
}

TEST_F(LinkFolder, APathThatIsNoLinkComesBackAsItsFullPath) {
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    std::string target;
    ResolveShortcuts("sub/../sub/file.txt", &target);
    // The current directory belongs to the whole process, so it is put back before any check.
    fs::current_path(old);
    EXPECT_EQ(target, (dir / "sub" / "file.txt").string());
    // The single step demands a link, so the plain file accepted above is an error here.
    EXPECT_THROW(ResolveShortcut((dir / "sub" / "file.txt").string(), &target), SymlinkException);
}

// The links a and b point at each other, so only the limit on links followed ends the walk.
TEST_F(LinkFolder, ALoopOfLinksIsRefused) {
    fs::create_symlink(dir / "b", dir / "a");
    fs::create_symlink(dir / "a", dir / "b");
    std::string target;
    EXPECT_THROW(ResolveShortcuts((dir / "a").string(), &target), SymlinkException);
}

TEST(GetModuleDirectory, IsTheProgramsFolderWithASeparator) {
    EXPECT_EQ(GetModuleDirectory(), win32::ProgramFolder().string() + "/");
}

}  // namespace
