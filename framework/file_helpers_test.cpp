#include "framework/file_helpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

class FileHelpers : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("zt_file_helpers_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
    void WriteText(const std::string& path, const std::string& text) const {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string ReadText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
};

TEST(FileException, LongNamesAreCut) {
    EXPECT_EQ(FileException(std::string(300, 'a').c_str(), 0).FileName(),
              std::string(257, 'a') + "...");
    EXPECT_EQ(FileException(std::string(260, 'b').c_str(), 0).FileName(), std::string(260, 'b'));
    EXPECT_EQ(FileException(nullptr, 5).FileName(), "");
}

// The class is caught by itself, so a handler for the derived class sees it;
// the base handler sees the same error number.
template <typename Expected>
void ExpectErrnoThrows(int error) {
    errno = error;
    EXPECT_THROW(ThrowFileErrorFromErrno("x.txt"), Expected) << error;
    errno = error;
    try {
        ThrowFileErrorFromErrno("x.txt");
    } catch (const FileException& e) {
        EXPECT_EQ(e.ErrorNumber(), error);
        EXPECT_EQ(e.FileName(), "x.txt");
        // A handler that knows only std::exception still learns the file and the cause.
        const std::string what = e.what();
        EXPECT_NE(what.find("'x.txt'"), std::string::npos) << what;
        EXPECT_NE(what.find(std::generic_category().message(error)), std::string::npos) << what;
    }
}

TEST(FileException, ErrnoChoosesTheClass) {
    ExpectErrnoThrows<FileAccessDenied>(13);
    ExpectErrnoThrows<TooManyFilesOpened>(24);
    ExpectErrnoThrows<FileNoSpaceError>(28);
    ExpectErrnoThrows<FileException>(2);
    errno = 2;
    try {
        ThrowFileErrorFromErrno(nullptr);
    } catch (const FileAccessDenied&) {
        ADD_FAILURE() << "ENOENT is not access denied";
    } catch (const FileException&) {
    }
}

TEST_F(FileHelpers, OpenOrThrowCreatesMissingFile) {
    const std::string path = PathOf("new.bin");
    UniqueFile file = OpenFileOrThrow(path.c_str(), "r+b", 0);
    ASSERT_TRUE(file);
    ASSERT_EQ(std::fputs("abc", file.get()), 1);
    std::rewind(file.get());
    char buffer[4] = {};
    EXPECT_EQ(std::fread(buffer, 1, 3, file.get()), 3u);
    EXPECT_STREQ(buffer, "abc");
}

TEST_F(FileHelpers, OpenOrThrowNeverEmptiesAnExistingFile) {
    // The exclusive mode fails on an existing file; the retry must not truncate it.
    const std::string path = PathOf("kept.txt");
    WriteText(path, "precious");
    try {
        OpenFileOrThrow(path.c_str(), "wx", 0);
        FAIL() << "opened an existing file exclusively";
    } catch (const FileException& e) {
        EXPECT_EQ(e.ErrorNumber(), EEXIST);
        EXPECT_EQ(e.FileName(), path);
    }
    EXPECT_EQ(ReadText(path), "precious");
}

TEST_F(FileHelpers, OpenOrThrowReportsMissingFolder) {
    const std::string path = PathOf("no/such/file");
    try {
        OpenFileOrThrow(path.c_str(), "rb", 0);
        FAIL();
    } catch (const FileException& e) {
        EXPECT_EQ(e.ErrorNumber(), ENOENT);
    }
}

TEST_F(FileHelpers, ShortcutResolution) {
    const std::string target = PathOf("target.txt");
    WriteText(target, "target");
    fs::create_symlink("target.txt", PathOf("alias.lnk"));

    const std::string quoted = "\"" + target + "\"";
    EXPECT_EQ(std::fgetc(OpenFileResolvingShortcut(quoted.c_str(), "rb").get()), 't');
    EXPECT_EQ(std::fgetc(OpenFileResolvingShortcut(PathOf("alias").c_str(), "rb").get()), 't');

    // Shortcuts that lead back to a name already tried end the search.
    fs::create_symlink(PathOf("b"), PathOf("a.lnk"));
    fs::create_symlink(PathOf("a"), PathOf("b.lnk"));
    const std::string missing = PathOf("a");
    try {
        OpenFileResolvingShortcut(missing.c_str(), "rb");
        FAIL();
    } catch (const FileException& e) {
        EXPECT_EQ(e.ErrorNumber(), ENOENT);
        EXPECT_EQ(e.FileName(), missing);
    }
}

TEST_F(FileHelpers, CreateNewFileExclusive) {
    const std::string path = PathOf("fresh.dat");
    UniqueFile created = CreateNewFileExclusive(path.c_str(), "w+b");
    ASSERT_TRUE(created);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    WriteText(path, "old");
    EXPECT_FALSE(CreateNewFileExclusive(path.c_str(), "w+b"));
    EXPECT_EQ(ReadText(path), "old");

    EXPECT_THROW(CreateNewFileExclusive(PathOf("no/dir").c_str(), "w+b"), FileException);
}

TEST_F(FileHelpers, FlushAndRemove) {
    UniqueFile full(std::fopen("/dev/full", "w"));
    ASSERT_TRUE(full);
    std::fputs("data", full.get());
    EXPECT_NE(FlushAndCommitFile(full.get()), 0);

    const std::string path = PathOf("gone.txt");
    UniqueFile file(std::fopen(path.c_str(), "w"));
    std::fputs("data", file.get());
    EXPECT_EQ(FlushAndCommitFile(file.get()), 0);
    EXPECT_EQ(ReadText(path), "data");
    EXPECT_EQ(RemoveFile(path.c_str()), 0);
    EXPECT_EQ(RemoveFile(path.c_str()), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST(FilePathBuffer, CutsLongNames) {
    FilePathBuffer buffer;
    EXPECT_EQ(buffer.Path(), "");
    buffer.SetPath(std::string(600, 'p').c_str());
    EXPECT_EQ(buffer.Path(), std::string(512, 'p'));
}

}  // namespace
