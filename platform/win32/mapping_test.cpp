/*
 * Checks file mappings, shared memory and MappedFile against real files and real processes. The
 * usual path is to create a file or a name, make a mapping, map a view and compare its bytes, then
 * to provoke a refusal and read GetLastError before another call can replace it. Two tests fork a
 * child, because sharing by name and the cleanup after a process ends can't be seen from inside
 * one process; the child reports its checks through its exit status.
 */
#include "platform/win32/mapping.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "platform/win32/codepage.h"
#include "platform/win32/errors.h"
#include "platform/win32/files.h"
#include "platform/win32/last_error.h"
#include "platform/win32/system_error.h"
#include "platform/win32/temp_dir_for_tests.h"
#include "platform/win32/unique_handle.h"

using win32::UniqueHandle;
using win32::testing::ReadText;
using win32::testing::TempDir;
using win32::testing::WriteText;

namespace {

// Runs `child` in a forked process and returns its exit status.
template <class Child>
int InChildProcess(Child child) {
    // The child leaves by _exit, so it runs no exit handlers or static destructors and doesn't
    // flush output buffers copied from the parent. A gtest failure recorded in the child would be
    // lost with it, so callers return a distinct number for each failed step. A child killed by a
    // signal gives -1, which no exit status (0 to 255) can equal.
    pid_t pid = fork();
    if (pid == 0) _exit(child());
    int status = -1;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives, for process 1234, zt-test\shared/1234. The process id keeps concurrent runs apart, and
// both kinds of slash show that a name may hold them. Call it before forking, or parent and child
// would build different names.
std::string UniqueName(const char* what) {
    return std::string("zt-test\\") + what + "/" + std::to_string(getpid());
}

TEST(Mapping, ReadOnlyViewOutlivesItsHandles) {
    TempDir dir;
    WriteText(dir / "dictionary", "compiled bytes");
    HANDLE file = CreateFileA((dir / "dictionary").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    // A view can't ask for more than the mapping's protection grants.
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(CloseHandle(mapping));
    EXPECT_TRUE(CloseHandle(file));
    // Removing the name leaves the mapped bytes in place, so the view must still read them with
    // the path and both handles gone.
    std::filesystem::remove(dir / "dictionary");
    EXPECT_EQ(std::string(view, 14), "compiled bytes");
    EXPECT_TRUE(UnmapViewOfFile(view));
    // The first unmap ended the view, so its address is no longer one that can be unmapped.
    EXPECT_FALSE(UnmapViewOfFile(view));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
}

TEST(Mapping, MappedFileReadsWholeFilesAndReportsFailures) {
    TempDir dir;
    WriteText(dir / "data", "abc");
    win32::MappedFile mapped(dir / "data");
    WriteText(dir / "other", "");
    // The rename puts another file under the same path; the mapping holds on to the file it was
    // made from, not to the path.
    std::filesystem::rename(dir / "other", dir / "data");  // replaced, as saves do
    ASSERT_EQ(mapped.size(), 3u);
    EXPECT_EQ(std::memcmp(mapped.data(), "abc", 3), 0);
    win32::MappedFile moved = std::move(mapped);
    EXPECT_EQ(moved.Bytes().size(), 3u);
    // A read stops at the end the file had when mapped, and copies nothing
    // where it would pass it.
    char read[4] = {'x', 'x', 'x', 'x'};
    EXPECT_TRUE(moved.Read(read, 2, 1));
    EXPECT_EQ(std::string(read, 2), "bc");
    // Reading nothing exactly at the end is within range: 3 + 0 is not past 3.
    EXPECT_TRUE(moved.Read(read, 0, 3));
    // With 3 bytes mapped, 3@1 would end at 4 and 1@4 starts past the end, where size minus offset
    // would wrap. SIZE_MAX@1 makes offset plus size wrap to 0, which a plain sum would accept.
    for (const auto& [size, offset] :
         {std::pair<std::size_t, std::size_t>{3, 1}, {1, 4}, {SIZE_MAX, 1}}) {
        read[0] = 'x';
        EXPECT_FALSE(moved.Read(read, size, offset)) << size << '@' << offset;
        EXPECT_EQ(read[0], 'x');
    }
    // The path now leads to the empty file. mmap refuses a length of zero, so an empty file has to
    // come out as size 0 and not as an error.
    EXPECT_EQ(win32::MappedFile(dir / "data").size(), 0u);
    EXPECT_THROW(win32::MappedFile(dir / "missing"), win32::FileSystemError);
}

TEST(Mapping, MappedFileInHugePagesReadsAsInSmallOnes) {
    TempDir dir;
    std::string text(3 << 20, '\0');  // past one 2 MB page
    // i * 7 alone repeats every 256 bytes and would make all 4096-byte blocks alike. Adding the
    // block number makes neighbours differ: block 0 starts with 0, block 1 with 1, so a block
    // mapped in its neighbour's place shows.
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7 + i / 4096);
    WriteText(dir / "large", text);
    WriteText(dir / "empty", "");
    const win32::MappedFile huge(dir / "large", win32::MappedFile::Pages::Huge);
    const win32::MappedFile small(dir / "large");
    ASSERT_EQ(huge.size(), text.size());
    EXPECT_EQ(std::memcmp(huge.data(), text.data(), text.size()), 0);
    EXPECT_EQ(std::memcmp(huge.data(), small.data(), text.size()), 0);
    EXPECT_EQ(win32::MappedFile(dir / "empty", win32::MappedFile::Pages::Huge).size(), 0u);
}

TEST(Mapping, WritableFileMappingGrowsTheFileAndFlushes) {
    TempDir dir;
    UniqueHandle file(CreateFileA((dir / "learning").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                  nullptr, CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(file);
    // A size of 0 means the size of the file, and this one is still empty, so there is nothing to
    // map.
    EXPECT_EQ(CreateFileMappingA(file.get(), nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_INVALID));
    UniqueHandle mapping(CreateFileMappingA(file.get(), nullptr, PAGE_READWRITE, 0, 8192, nullptr));
    ASSERT_TRUE(mapping);
    EXPECT_EQ(GetFileSize(file.get(), nullptr), 8192u);
    // A length of 0 maps from the offset to the end of the mapping, here the second 4096 of 8192
    // bytes.
    auto* view = static_cast<char*>(MapViewOfFile(mapping.get(), FILE_MAP_ALL_ACCESS, 0, 4096, 0));
    ASSERT_NE(view, nullptr);
    std::memcpy(view + 10, "learned", 7);
    // The flushed range starts inside a page, so callers needn't align it. Byte 10 of the view is
    // byte 4106 of the file, where the next line looks.
    EXPECT_TRUE(FlushViewOfFile(view + 10, 7));
    EXPECT_EQ(ReadText(dir / "learning").substr(4096 + 10, 7), "learned");
    EXPECT_EQ(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 100, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MAPPED_ALIGNMENT));
    // The offset is aligned, but 4096 + 8192 = 12288 runs past the mapping's 8192 bytes.
    EXPECT_EQ(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 4096, 8192), nullptr);
    EXPECT_TRUE(UnmapViewOfFile(view));
}

TEST(Mapping, NamedSharedMemoryIsSharedBetweenProcesses) {
    std::string name = UniqueName("shared");
    UniqueHandle first(
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name.c_str()));
    ASSERT_TRUE(first);
    // Creating succeeds for a new name and for an existing one; the last error alone tells them
    // apart.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    auto* view = static_cast<char*>(MapViewOfFile(first.get(), FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    std::strcpy(view, "parent");

    int status = InChildProcess([&] {
        HANDLE opened = OpenFileMappingA(FILE_MAP_WRITE, FALSE, name.c_str());
        if (!opened) return 1;
        auto* childView = static_cast<char*>(MapViewOfFile(opened, FILE_MAP_WRITE, 0, 0, 0));
        if (!childView || std::strcmp(childView, "parent") != 0) return 2;
        std::strcpy(childView, "child");
        // The same name again opens the same memory, whatever size is asked.
        HANDLE again = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 1,
                                          Utf8ToUtf16(name).c_str());
        if (!again || GetLastError() != static_cast<DWORD>(ERROR_ALREADY_EXISTS)) return 3;
        CloseHandle(again);
        CloseHandle(opened);
        return 0;
    });
    // A status of 1, 2 or 3 names the step that failed in the child.
    EXPECT_EQ(status, 0);
    EXPECT_STREQ(view, "child");
    EXPECT_TRUE(UnmapViewOfFile(view));

    // The view is already unmapped and the child has ended, so this closes the last handle and the
    // name must vanish with it.
    first.reset();
    EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Mapping, SharedMemoryOfADeadProcessIsNotReused) {
    std::string name = UniqueName("stale");
    // The mapping is made after the fork, so the parent holds no handle that could keep it alive
    // once the child ends.
    int status = InChildProcess([&] {
        HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
                                            name.c_str());
        auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
        if (!view) return 1;
        std::strcpy(view, "stale");
        return 0;  // ends without closing, as a crash would
    });
    ASSERT_EQ(status, 0);
    UniqueHandle mapping(
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name.c_str()));
    ASSERT_TRUE(mapping);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    auto* view = static_cast<const char*>(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    // Fresh shared memory starts zeroed; an 's' here would be the dead child's text.
    EXPECT_EQ(view[0], '\0');
    UnmapViewOfFile(view);
}

TEST(Mapping, UnnamedSharedMemoryIsSharedBetweenViews) {
    UniqueHandle mapping(
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100, nullptr));
    ASSERT_TRUE(mapping);
    auto* a = static_cast<char*>(MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, 0));
    auto* b = static_cast<char*>(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 100));
    ASSERT_TRUE(a && b);
    // Byte 99 is the last of the 100 asked for, a size that needn't be a multiple of the page.
    a[99] = 'z';
    EXPECT_EQ(b[99], 'z');
    UnmapViewOfFile(a);
    UnmapViewOfFile(b);
    // Without a file there is no size to fall back on, so 0 is refused.
    EXPECT_EQ(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, nullptr),
              nullptr);
}

}  // namespace
