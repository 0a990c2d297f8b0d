// Files of tagged, length-prefixed records nested in groups, all numbers
// 32-bit big-endian. The module knows nothing of what the records mean; the
// caller opens and closes the file, the module reads and writes through it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

// Tags with this bit set are followed by a length (block) or a size (group).
constexpr std::uint32_t kRecordLengthPrefixed = 0x80000000u;
constexpr int kRecordMaxDepth = 64;

struct RecordFileLevel {
    long startPosition = 0;
    std::uint32_t itemCount = 0;
    std::uint32_t byteSize = 0;
    bool isList = false;
    const std::uint32_t* expectedTags = nullptr;
    int expectedPosition = -1;
    std::uint32_t remainingItems = 0;
    std::uint32_t remainingBytes = 0;
};

struct RecordFileHandle {
    bool writing = false;
    std::FILE* file = nullptr;
    int depth = 0;
    RecordFileLevel levels[kRecordMaxDepth + 1];  // index 0 stands for the top level
    std::uint32_t currentTag = 0;
    long fileSize = 0;
    std::uint32_t pendingBlockLength = 0;
    std::optional<std::string> fileName;

    const char* Name() const { return fileName ? fileName->c_str() : nullptr; }
};

using RecordFile = std::unique_ptr<RecordFileHandle>;

// Writing. Every group begun is closed by one RecordFileEndGroup.
RecordFile RecordFileOpenWriter(std::FILE* file, const char* name);
void RecordFileWriteValue(RecordFileHandle& handle, std::uint32_t tag, std::uint32_t value);
void RecordFileWriteBlock(RecordFileHandle& handle, std::uint32_t tag, std::uint32_t length,
                          const void* bytes);
void RecordFileBeginGroup(RecordFileHandle& handle, std::uint32_t tag);
void RecordFileBeginList(RecordFileHandle& handle, std::uint32_t tag);
void RecordFileBeginUntaggedGroup(RecordFileHandle& handle);
// Patches the group's size and count; returns the bytes the group took,
// its tag included unless it is an element of a list.
std::uint32_t RecordFileEndGroup(RecordFileHandle& handle);
long RecordFileNextValuePosition(const RecordFileHandle& handle);
void RecordFilePatchValue(RecordFileHandle& handle, long position, std::uint32_t value);
// Flushes and commits the file, then frees the handle (also when it throws).
void RecordFileCloseWriter(RecordFile handle);

// Reading. Every length is checked against the enclosing group and the end of
// the file; an inconsistency throws CorruptFile with the name given here.
RecordFile RecordFileOpenReader(std::FILE* file, const char* name);
std::uint32_t RecordFileCurrentTag(const RecordFileHandle& handle);
std::uint32_t RecordFileRemainingItems(const RecordFileHandle& handle);
// Makes the item with this tag current; the items of the group are expected in
// the order of the tag array given when the group was entered.
bool RecordFileSeekTag(RecordFileHandle& handle, std::uint32_t tag);
std::uint32_t RecordFileReadValue(RecordFileHandle& handle);
std::uint32_t RecordFileReadBlockLength(RecordFileHandle& handle);
// Reads the pending block into buffer, or skips it when buffer is null.
void RecordFileReadBlockData(RecordFileHandle& handle, void* buffer);
// expectedTags is zero-terminated and must stay valid until the group is left.
void RecordFileEnterGroup(RecordFileHandle& handle, const std::uint32_t* expectedTags);
void RecordFileEnterList(RecordFileHandle& handle);
void RecordFileLeaveGroup(RecordFileHandle& handle);
void RecordFileFree(RecordFile handle);
