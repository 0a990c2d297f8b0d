#include "platform/win32/paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "platform/win32/errors.h"
#include "platform/win32/last_error.h"
#include "platform/win32/system_error.h"

using win32::PathParts;

namespace {

struct SplitCase {
    std::string path;
    PathParts<char> parts;
};

class SplitAnsiPath : public testing::TestWithParam<SplitCase> {
  protected:
    void SetUp() override { setenv("ZTPRO_ANSI_CODEPAGE", "932", 1); }
};

TEST_P(SplitAnsiPath, SplitsAtEitherSeparatorAndRebuilds) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(win32::SplitPath(c.path), c.parts);
    EXPECT_EQ(win32::MakePath(c.parts), c.path);
    // The same path in UTF-16 splits the same way.
    auto wide = win32::SplitPath(AnsiToWide(c.path));
    EXPECT_EQ(WideToAnsi(wide.dir), c.parts.dir);
    EXPECT_EQ(WideToAnsi(wide.fname), c.parts.fname);
    EXPECT_EQ(WideToAnsi(wide.ext), c.parts.ext);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SplitAnsiPath,
    testing::Values(SplitCase{"C:\\dic\\user.dic", {"C:", "\\dic\\", "user", ".dic"}},
                    SplitCase{"/home/u/Documents/a.b.txt",
                              {"", "/home/u/Documents/", "a.b", ".txt"}},
                    SplitCase{"dir\\sub/name", {"", "dir\\sub/", "name", ""}},
                    SplitCase{"folder.d/", {"", "folder.d/", "", ""}},
                    SplitCase{".profile", {"", "", "", ".profile"}},
                    // 0x95 0x5C and 0x83 0x5C are single characters whose second byte is '\'.
                    SplitCase{"\x95\x5C\\\x83\x5C.txt", {"", "\x95\x5C\\", "\x83\x5C", ".txt"}},
                    SplitCase{"a\\\x95\x5C", {"", "a\\", "\x95\x5C", ""}}));

TEST(Paths, MakePathAddsMissingPunctuation) {
    EXPECT_EQ(win32::MakePath(PathParts<char>{"c", "dir", "name", "txt"}), "c:dir/name.txt");
    EXPECT_EQ(win32::MakePath(PathParts<char16_t>{u"", u"/a/b", u"x", u""}), u"/a/b/x");
    EXPECT_EQ(win32::MakePath(PathParts<char16_t>{u"", u"", u"x", u".y"}), u"x.y");
}

TEST(Paths, SystemPathConvertsAnsiAndSeparators) {
    setenv("ZTPRO_ANSI_CODEPAGE", "932", 1);
    EXPECT_EQ(win32::SystemPath(std::string_view("dir\\\x95\x5C.txt")), "dir/\xE8\xA1\xA8.txt");
    EXPECT_EQ(win32::SystemPath(std::u16string_view(u"a\\b\u8868")), "a/b\xE8\xA1\xA8");
    // A byte that is no character must not name some other file.
    EXPECT_THROW(win32::SystemPath(std::string_view("bad\x81")), TextConversionError);
}

TEST(Paths, FullPathNameResolvesStepsAndReportsSizes) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    std::string expected = std::string(cwd) + "/a/c.txt";
    char buffer[4096];
    LPSTR filePart = nullptr;
    DWORD length = GetFullPathNameA("a\\b\\..\\.\\c.txt", sizeof buffer, buffer, &filePart);
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_EQ(length, expected.size());
    EXPECT_STREQ(filePart, "c.txt");

    char small[4];
    EXPECT_EQ(GetFullPathNameA("x", sizeof small, small, nullptr), std::string(cwd).size() + 3);
    EXPECT_EQ(GetFullPathNameA("/x/", sizeof buffer, buffer, &filePart), 3u);
    EXPECT_EQ(filePart, nullptr);
    EXPECT_EQ(GetFullPathNameA("", sizeof buffer, buffer, nullptr), 0u);
}

TEST(Paths, ModuleFileNameIsTheProgramAndIsCutToTheBuffer) {
    char buffer[4096];
    DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(std::string(buffer, length), win32::ProgramFile().string());
    EXPECT_EQ(win32::ProgramFile().filename(), "zt_win32_tests");
    EXPECT_EQ(win32::ProgramFolder(), win32::ProgramFile().parent_path());

    char16_t cut[5];
    EXPECT_EQ(GetModuleFileNameW(nullptr, cut, 5), 5u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::u16string(cut), Utf8ToUtf16(std::string(buffer, 4)));
}

struct ErrnoCase {
    int error;
    LONG expected;
};

TEST(Paths, ErrnoMapsToWin32Errors) {
    for (auto [error, expected] :
         {ErrnoCase{0, ERROR_SUCCESS}, ErrnoCase{ENOENT, ERROR_FILE_NOT_FOUND},
          ErrnoCase{ENOTDIR, ERROR_PATH_NOT_FOUND}, ErrnoCase{EACCES, ERROR_ACCESS_DENIED},
          ErrnoCase{EEXIST, ERROR_FILE_EXISTS}, ErrnoCase{ENOSPC, ERROR_DISK_FULL},
          ErrnoCase{EMFILE, ERROR_TOO_MANY_OPEN_FILES}, ErrnoCase{ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
          ErrnoCase{EXDEV, ERROR_NOT_SAME_DEVICE}, ErrnoCase{EBADF, ERROR_INVALID_HANDLE},
          ErrnoCase{EIO, ERROR_GEN_FAILURE}}) {
        EXPECT_EQ(Win32ErrorFromErrno(error), static_cast<DWORD>(expected)) << "errno " << error;
    }
}

}  // namespace
