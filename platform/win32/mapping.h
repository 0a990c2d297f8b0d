// File mapping over mmap. A mapping of INVALID_HANDLE_VALUE is shared memory;
// given a name it is shared with other processes of the same user, and it
// lives, as on Windows, until the last handle to it in any process closes.
// A view stays valid after the file and the mapping handles are closed,
// until UnmapViewOfFile.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>

#include "platform/win32/sync.h"
#include "platform/win32/types.h"

constexpr DWORD PAGE_READONLY = 0x02;
constexpr DWORD PAGE_READWRITE = 0x04;
constexpr DWORD PAGE_WRITECOPY = 0x08;
constexpr DWORD SEC_COMMIT = 0x08000000;

constexpr DWORD FILE_MAP_COPY = 0x0001;
constexpr DWORD FILE_MAP_WRITE = 0x0002;
constexpr DWORD FILE_MAP_READ = 0x0004;
constexpr DWORD FILE_MAP_ALL_ACCESS = 0x000F001F;

// A name is honoured for shared memory only; a mapping of a file is shared by
// mapping the file itself.
HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect,
                          DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCSTR name);
HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect,
                          DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCWSTR name);
HANDLE OpenFileMappingA(DWORD desiredAccess, BOOL inheritHandle, LPCSTR name);
HANDLE OpenFileMappingW(DWORD desiredAccess, BOOL inheritHandle, LPCWSTR name);
// Offsets are multiples of the page size.
LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow,
                     SIZE_T numberOfBytesToMap);
BOOL UnmapViewOfFile(LPCVOID baseAddress);
BOOL FlushViewOfFile(LPCVOID baseAddress, SIZE_T numberOfBytesToFlush);

namespace win32 {

// A whole file mapped for reading, for our own readers. The file may be
// closed, renamed or deleted meanwhile: the bytes stay as they were mapped.
class MappedFile {
  public:
    // HugePages asks for the file's pages to be read and mapped 2 MB at a
    // time: a table read all over keeps them so for every later process, and
    // takes one TLB entry for each 2 MB. Only advice: refused, nothing changes.
    // It counts from the first read, so map the file before reading it.
    enum class Pages { Small, Huge };

    // Throws FileSystemError.
    explicit MappedFile(const std::filesystem::path& path, Pages pages = Pages::Small);
    // Maps the whole file open on the descriptor, which stays the caller's;
    // the name is only for errors.
    MappedFile(int fd, const std::filesystem::path& name, Pages pages = Pages::Small);
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    ~MappedFile();

    std::span<const std::byte> Bytes() const { return {data_, size_}; }
    const std::byte* data() const { return data_; }
    std::size_t size() const { return size_; }
    // Copies `size` bytes from `offset` into `out`; false, copying nothing,
    // where they would run past the file's end as it was mapped.
    bool Read(void* out, std::size_t size, std::size_t offset) const;

  private:
    const std::byte* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace win32
