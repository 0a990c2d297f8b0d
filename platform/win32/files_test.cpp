/*
 * Runs the Win32 file calls on real files in a temporary folder and checks their results, the last
 * error and what is left on disk. The disk is mostly inspected through std::filesystem and the
 * text helpers, so a fault in one call is not hidden by another. Tables drive the creation
 * dispositions and the wildcard patterns; the other tests are sequences in which later steps rely
 * on files made by earlier ones. The last error is shared state that a later call may overwrite,
 * so it is read straight after the call it belongs to.
 */
#include "platform/win32/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <set>
#include <string>
#include <vector>

#include "platform/win32/codepage.h"
#include "platform/win32/errors.h"
#include "platform/win32/last_error.h"
#include "platform/win32/paths.h"
#include "platform/win32/temp_dir_for_tests.h"
#include "platform/win32/unique_handle.h"

using win32::UniqueHandle;
using win32::testing::ReadText;
using win32::testing::TempDir;
using win32::testing::WriteText;

namespace {

// The test framework builds a new fixture for each test, so no test sees files left by another.
class Files : public testing::Test {
  protected:
    // ANSI names in these tests are bytes of code page 932, whatever the machine's own setting;
    // the final 1 overwrites a value already in the environment.
    void SetUp() override { setenv("ZTPRO_ANSI_CODEPAGE", "932", 1); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    TempDir dir;
};

// One starting state and disposition, with the outcome expected of CreateFileA.
struct DispositionCase {
    const char* name;
    bool exists;
    DWORD disposition;
    bool succeeds;
    // Checked on success as well, since two dispositions succeed and still report
    // ERROR_ALREADY_EXISTS.
    LONG lastError;
    const char* contentAfter;  // null: no file
};

class Disposition : public Files, public testing::WithParamInterface<DispositionCase> {};

TEST_P(Disposition, CreatesOpensOrTruncatesAsAsked) {
    const DispositionCase& c = GetParam();
    // The old text tells opening from truncating: it survives the first and is gone after the
    // second.
    if (c.exists) WriteText(dir / "f", "old");
    // Write access is asked for in every case because TRUNCATE_EXISTING needs it.
    UniqueHandle file(CreateFileA(Path("f").c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                  nullptr, c.disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_EQ(file.get() != INVALID_HANDLE_VALUE, c.succeeds);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.lastError));
    if (c.contentAfter) {
        EXPECT_EQ(ReadText(dir / "f"), c.contentAfter);
    } else {
        EXPECT_FALSE(std::filesystem::exists(dir / "f"));
    }
}

// Five dispositions, each with and without the file. The lambda turns the first field into the
// test's name, so these must be unique.
INSTANTIATE_TEST_SUITE_P(
    Files, Disposition,
    testing::Values(
        DispositionCase{"NewOnNothing", false, CREATE_NEW, true, ERROR_SUCCESS, ""},
        DispositionCase{"NewOnFile", true, CREATE_NEW, false, ERROR_FILE_EXISTS, "old"},
        DispositionCase{"AlwaysOnNothing", false, CREATE_ALWAYS, true, ERROR_SUCCESS, ""},
        DispositionCase{"AlwaysOnFile", true, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
        DispositionCase{"ExistingOnNothing", false, OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND,
                        nullptr},
        DispositionCase{"ExistingOnFile", true, OPEN_EXISTING, true, ERROR_SUCCESS, "old"},
        DispositionCase{"OpenAlwaysOnNothing", false, OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
        DispositionCase{"OpenAlwaysOnFile", true, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old"},
        DispositionCase{"TruncateOnNothing", false, TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND,
                        nullptr},
        DispositionCase{"TruncateOnFile", true, TRUNCATE_EXISTING, true, ERROR_SUCCESS, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Files, ReadWriteSeekAndSize) {
    UniqueHandle file(CreateFileW(Utf8ToUtf16(Path("data")).c_str(), GENERIC_READ | GENERIC_WRITE,
                                  0, nullptr, CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(file);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(file.get(), "0123456789", 10, &done, nullptr));
    EXPECT_EQ(done, 10u);
    // Ten bytes were written, so four back from the end is position 6.
    EXPECT_EQ(SetFilePointer(file.get(), -4, nullptr, FILE_END), 6u);
    char buffer[16] = {};
    // Asks for 16 bytes where 4 are left: a short read is a success, and only the count tells how
    // much of the buffer is filled.
    ASSERT_TRUE(ReadFile(file.get(), buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "6789");
    // At the end a read succeeds with nothing.
    ASSERT_TRUE(ReadFile(file.get(), buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(done, 0u);

    LARGE_INTEGER to{}, now{};
    to.QuadPart = 3;
    ASSERT_TRUE(SetFilePointerEx(file.get(), to, &now, FILE_BEGIN));
    EXPECT_EQ(now.QuadPart, 3);
    // The position is 3 after the seek, so this cuts the ten bytes to three.
    ASSERT_TRUE(SetEndOfFile(file.get()));
    // Starts at a value the call would not give, so the 0 below proves that the high half was
    // written.
    DWORD high = 99;
    EXPECT_EQ(GetFileSize(file.get(), &high), 3u);
    EXPECT_EQ(high, 0u);
    LONG far = 1;  // 4 GiB + 2: a sparse file
    // The high half goes in through far and the new one comes back there; the return value is only
    // the low half, 2.
    EXPECT_EQ(SetFilePointer(file.get(), 2, &far, FILE_BEGIN), 2u);
    EXPECT_EQ(far, 1);
    ASSERT_TRUE(WriteFile(file.get(), "x", 1, &done, nullptr));
    LARGE_INTEGER size{};
    ASSERT_TRUE(GetFileSizeEx(file.get(), &size));
    // One byte written at 0x100000002 makes the size one more than that position.
    EXPECT_EQ(size.QuadPart, 0x100000003LL);
    EXPECT_TRUE(FlushFileBuffers(file.get()));

    // Without a high half, -1 is a negative offset and not the low half of a large one, so the
    // seek would land before the start of the file.
    EXPECT_EQ(SetFilePointer(file.get(), -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
}

TEST_F(Files, AccessIsCheckedAndClosedHandlesRefused) {
    WriteText(dir / "r", "abc");
    // A raw handle, since the test closes it by hand and then uses the stale value; a UniqueHandle
    // would close it a second time.
    HANDLE file = CreateFileA(Path("r").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    EXPECT_FALSE(WriteFile(file, "x", 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(CloseHandle(file));
    char buffer[4];
    EXPECT_FALSE(ReadFile(file, buffer, 4, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    // A folder opened without FILE_FLAG_BACKUP_SEMANTICS is refused, even for reading.
    EXPECT_EQ(CreateFileA(dir.Path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Here the parent folder is missing, which gives ERROR_PATH_NOT_FOUND; if only the last part
    // is missing, the error is ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(
        CreateFileA(Path("no/such").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
        INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(Files, AnsiNamesAndBackslashesReachUtf8Files) {
    // "表\ソ.txt" in code page 932: both characters end in the byte 0x5C.
    std::string ansiFolder = Path("\x95\x5C");
    ASSERT_TRUE(CreateDirectoryA(ansiFolder.c_str(), nullptr));
    // Of the two 0x5C bytes, the first is a separator and the second is the tail of the character
    // 83 5C. Splitting the path byte by byte, before decoding it, would break the name in two.
    std::string ansiFile = ansiFolder + "\\\x83\x5C.txt";
    UniqueHandle file(
        CreateFileA(ansiFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(file);
    file.reset();
    // On disk the names are UTF-8 and the separator is a slash, which shows that decoding came
    // before the backslashes were replaced.
    EXPECT_TRUE(std::filesystem::exists(dir / "\u8868/\u30BD.txt"));
    EXPECT_EQ(GetFileAttributesA(ansiFile.c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesA(ansiFolder.c_str()), FILE_ATTRIBUTE_DIRECTORY);

    WIN32_FIND_DATAA found;
    // The upper-case pattern has to find the lower-case name.
    HANDLE find = FindFirstFileA((ansiFolder + "\\*.TXT").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(found.cFileName, "\x83\x5C.txt");
    EXPECT_TRUE(FindClose(find));
    // 0x81 is the first byte of a two-byte character with nothing after it, so the name cannot be
    // decoded and the call fails before any lookup.
    EXPECT_EQ(GetFileAttributesA("bad\x81"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
}

TEST_F(Files, DeleteMoveCopyAndFolders) {
    WriteText(dir / "a", "A");
    WriteText(dir / "b", "B");
    // Without MOVEFILE_REPLACE_EXISTING an existing target stops the move, and both files stay for
    // the next step.
    EXPECT_FALSE(MoveFileExA(Path("a").c_str(), Path("b").c_str(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(MoveFileExA(Path("a").c_str(), Path("b").c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(ReadText(dir / "b"), "A");
    EXPECT_FALSE(std::filesystem::exists(dir / "a"));

    // TRUE is failIfExists: the first copy creates the target, and the same call then fails
    // because of it.
    EXPECT_TRUE(CopyFileA(Path("b").c_str(), Path("c").c_str(), TRUE));
    EXPECT_FALSE(CopyFileA(Path("b").c_str(), Path("c").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    // The source changes so that the overwrite shows: the target held "A" and must now hold "B2".
    WriteText(dir / "b", "B2");
    EXPECT_TRUE(CopyFileW(Utf8ToUtf16(Path("b")).c_str(), Utf8ToUtf16(Path("c")).c_str(), FALSE));
    EXPECT_EQ(ReadText(dir / "c"), "B2");

    EXPECT_TRUE(CreateDirectoryA(Path("d").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA(Path("d").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Only the last level is created; the missing parent "x" is an error.
    EXPECT_FALSE(CreateDirectoryA(Path("x/y").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // Puts a file in the folder so that the removal below has to fail, and tries a backslash as
    // separator on the way.
    EXPECT_TRUE(MoveFileExA(Path("c").c_str(), Path("d\\c").c_str(), 0));
    EXPECT_FALSE(RemoveDirectoryA(Path("d").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    // DeleteFile does not remove folders, not even empty ones; that is left to RemoveDirectory.
    EXPECT_FALSE(DeleteFileA(Path("d").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(DeleteFileA(Path("d/c").c_str()));
    // The parent still exists, so a second delete reports the file as missing and not the path.
    EXPECT_FALSE(DeleteFileA(Path("d/c").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(RemoveDirectoryW(Utf8ToUtf16(Path("d")).c_str()));
    EXPECT_EQ(GetFileAttributesW(Utf8ToUtf16(Path("d")).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// A pattern and the names it must find among the files that the test below creates.
struct FindCase {
    const char* pattern;
    std::vector<std::string> names;  // in the order found
};

class FindPattern : public Files, public testing::WithParamInterface<FindCase> {};

TEST_P(FindPattern, MatchesWindowsWildcards) {
    for (const char* name : {"a.dic", "b.DIC", "ab.txt", "abc", "readme", "x.dic.bak"})
        WriteText(dir / name, "");
    // A folder whose name fits "*.dic": searches return folders along with files.
    std::filesystem::create_directory(dir / "sub.dic");

    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    // Path("") ends in a slash, so the pattern can be appended as plain text.
    HANDLE find = FindFirstFileW(Utf8ToUtf16(Path("") + GetParam().pattern).c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        // The first call has already filled in an entry, so the body must run before FindNextFileW
        // is asked for more.
        do {
            names.push_back(Utf16ToUtf8(found.cFileName));
            if (names.back() == "sub.dic") {
                EXPECT_EQ(found.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
            }
        } while (FindNextFileW(find, &found));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(find));
    } else {
        // No match in a folder that exists gives ERROR_FILE_NOT_FOUND, and there is no handle to
        // close.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    }
    EXPECT_EQ(names, GetParam().names);
}

// A pattern has to cover the whole name, so "*.dic" leaves out "x.dic.bak" and "ab?" leaves out
// "ab.txt". "*.*" also finds names without a dot, such as "abc". In byte order '.' comes before
// letters, which puts "ab.txt" ahead of "abc".
INSTANTIATE_TEST_SUITE_P(Files, FindPattern,
                         testing::Values(FindCase{"*.dic", {"a.dic", "b.DIC", "sub.dic"}},
                                         FindCase{"?.dic", {"a.dic", "b.DIC"}},
                                         FindCase{"a*", {"a.dic", "ab.txt", "abc"}},
                                         FindCase{"ab?", {"abc"}},
                                         FindCase{"*.*",
                                                  {".", "..", "a.dic", "ab.txt", "abc", "b.DIC",
                                                   "readme", "sub.dic", "x.dic.bak"}},
                                         FindCase{"*d*e*", {"readme"}},
                                         FindCase{"README", {"readme"}}, FindCase{"*.xyz", {}}));

// Every listed name opens the file it came from. Names with no such form
// (not UTF-8; a backslash, which the caller takes for a separator; for the
// ANSI forms, characters code page 932 lacks or maps to another) are left
// out and reported on standard error.
TEST_F(Files, FoundNamesOpenTheirFiles) {
    const std::string notUtf8 = "bad\xFF\xFE.txt";
    const std::string waveDash = "\xE3\x80\x9C.txt";  // U+301C: 932 reads its bytes back as U+FF5E
    // Each file holds its own name, so reading through a listed name shows which file was really
    // opened.
    for (const std::string& name :
         {std::string("plain.txt"), std::string("\xE6\x97\xA5.txt"), std::string("\xC3\xA9.txt"),
          std::string("back\\slash.txt"), notUtf8, waveDash})
        WriteText(dir / name, name);

    // Runs one search in either character type, which it takes from the find data passed in.
    // Returns the names in the system's form, as a set since order is not tested here, with the
    // text written to standard error.
    auto list = [&](auto found, auto findFirst, auto findNext) {
        using Char = std::remove_cvref_t<decltype(found.cFileName[0])>;
        std::set<std::string> names;
        // Captures do not nest: this one has to be ended by GetCapturedStderr before the second
        // listing starts its own.
        testing::internal::CaptureStderr();
        HANDLE find = findFirst(Path("*.txt"), &found);
        EXPECT_NE(find, INVALID_HANDLE_VALUE);
        do {
            std::string name = win32::SystemPath(std::basic_string_view<Char>(found.cFileName));
            // Joins folder and name in the caller's character type before converting back, the way
            // a caller would build a path to open.
            EXPECT_EQ(ReadText(win32::SystemPath(win32::FromSystemPath<Char>(Path("")) +
                                                 found.cFileName)),
                      name);
            names.insert(name);
        } while (findNext(find, &found));
        FindClose(find);
        return std::pair(names, testing::internal::GetCapturedStderr());
    };
    auto [wide, wideReport] = list(
        WIN32_FIND_DATAW{},
        [](const std::string& p, WIN32_FIND_DATAW* f) {
            return FindFirstFileW(Utf8ToUtf16(p).c_str(), f);
        },
        FindNextFileW);
    EXPECT_EQ(wide,
              (std::set<std::string>{"plain.txt", "\xE6\x97\xA5.txt", "\xC3\xA9.txt", waveDash}));
    // The report shows bytes that are not UTF-8 as \xFF and so on, while the backslash name
    // appears as it is.
    EXPECT_NE(wideReport.find("bad\\xFF\\xFE.txt"), std::string::npos) << wideReport;
    EXPECT_NE(wideReport.find("back\\slash.txt"), std::string::npos) << wideReport;
    auto [ansi, ansiReport] = list(
        WIN32_FIND_DATAA{},
        [](const std::string& p, WIN32_FIND_DATAA* f) { return FindFirstFileA(p.c_str(), f); },
        FindNextFileA);
    // U+00E9 is not in code page 932, and the wave dash would come back as another character and
    // so name another file.
    EXPECT_EQ(ansi, (std::set<std::string>{"plain.txt", "\xE6\x97\xA5.txt"}));
    EXPECT_NE(ansiReport.find("\\xC3\\xA9.txt"), std::string::npos) << ansiReport;
    EXPECT_NE(ansiReport.find("\\xE3\\x80\\x9C.txt"), std::string::npos) << ansiReport;
}

TEST_F(Files, FindInAMissingFolderFails) {
    WIN32_FIND_DATAA found;
    // A missing folder is ERROR_PATH_NOT_FOUND, unlike a search without matches in a folder that
    // exists.
    EXPECT_EQ(FindFirstFileA(Path("none/*").c_str(), &found), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(FindClose(nullptr));
}

}  // namespace
