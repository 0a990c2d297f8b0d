#include "framework/record_file.h"

#include <cerrno>
#include <stdexcept>

#include "framework/file_helpers.h"
#include "platform/win32/byte_order.h"

namespace {

[[noreturn]] void ThrowWriteOrSeekError() {
    if (errno == ENOSPC) throw FileNoSpaceError(nullptr);
    ThrowFileErrorFromErrno(nullptr);
}

void Seek(std::FILE* file, long offset, int origin) {
    errno = 0;
    if (std::fseek(file, offset, origin) != 0) ThrowWriteOrSeekError();
}

long Tell(std::FILE* file) {
    errno = 0;
    const long position = std::ftell(file);
    if (position < 0) ThrowWriteOrSeekError();
    return position;
}

void WriteU32(std::FILE* file, std::uint32_t value) {
    std::uint8_t bytes[4];
    byte_order::StoreBig32(bytes, value);
    errno = 0;
    if (std::fwrite(bytes, 1, 4, file) != 4) ThrowWriteOrSeekError();
}

std::uint32_t ReadU32(std::FILE* file) {
    std::uint8_t bytes[4];
    errno = 0;
    if (std::fread(bytes, 1, 4, file) != 4) ThrowFileErrorFromErrno(nullptr);
    return byte_order::LoadBig32(bytes);
}

RecordFileLevel& Current(RecordFileHandle& handle) { return handle.levels[handle.depth]; }

bool InGroup(const RecordFileHandle& handle) { return handle.depth > 0; }

[[noreturn]] void Corrupt(const RecordFileHandle& handle) { throw CorruptFile(handle.Name()); }

void Require(const RecordFileHandle& handle, bool condition) {
    if (!condition) Corrupt(handle);
}

// Writer: one more item of the given bytes in the current group.
void Charge(RecordFileHandle& handle, std::uint32_t bytes) {
    if (!InGroup(handle)) return;
    RecordFileLevel& level = Current(handle);
    ++level.itemCount;
    level.byteSize += bytes;
}

void OpenWriterLevel(RecordFileHandle& handle, bool isList) {
    if (handle.depth == kRecordMaxDepth) throw std::logic_error("record groups nested too deeply");
    const long start = Tell(handle.file);
    RecordFileLevel& level = handle.levels[++handle.depth];
    level = RecordFileLevel{};
    level.startPosition = start;
    level.isList = isList;
    WriteU32(handle.file, 0);
    WriteU32(handle.file, 0);
    level.byteSize = 4;
}

void BeginTaggedGroup(RecordFileHandle& handle, std::uint32_t tag, bool isList) {
    Charge(handle, 4);
    WriteU32(handle.file, tag);
    OpenWriterLevel(handle, isList);
}

// Reader: the item just consumed leaves the group one item short.
void ConsumeItem(RecordFileHandle& handle) {
    RecordFileLevel& level = Current(handle);
    Require(handle, level.remainingItems > 0);
    --level.remainingItems;
}

void ReadNextTag(RecordFileHandle& handle) {
    if (!InGroup(handle)) return;
    RecordFileLevel& level = Current(handle);
    if (level.remainingItems == 0) {
        handle.currentTag = 0;
        return;
    }
    if (level.isList) {
        handle.currentTag = kRecordLengthPrefixed;
        return;
    }
    Require(handle, level.remainingBytes >= 8);
    const std::uint32_t tag = ReadU32(handle.file);
    Require(handle, tag != 0);
    level.remainingBytes -= 4;
    handle.currentTag = tag;
    if (level.expectedTags == nullptr) return;
    for (int index = level.expectedPosition + 1; level.expectedTags[index] != 0; ++index) {
        if (level.expectedTags[index] == tag) {
            level.expectedPosition = index;
            break;
        }
    }
}

// Checks before reading a 4-byte number of the current item.
void RequireNumberAhead(RecordFileHandle& handle) {
    Require(handle, Tell(handle.file) + 4 <= handle.fileSize);
    if (InGroup(handle)) Require(handle, Current(handle).remainingBytes >= 4);
}

void EnterLevel(RecordFileHandle& handle) {
    if (InGroup(handle)) Require(handle, Current(handle).remainingBytes >= 8);
    Require(handle, handle.depth < kRecordMaxDepth);
    Require(handle, Tell(handle.file) + 8 <= handle.fileSize);
    const std::uint32_t size = ReadU32(handle.file);
    Require(handle, size >= 4);
    Require(handle, Tell(handle.file) + static_cast<long long>(size) <= handle.fileSize);
    const std::uint32_t count = ReadU32(handle.file);
    RecordFileLevel& level = handle.levels[++handle.depth];
    level = RecordFileLevel{};
    level.byteSize = size;
    level.remainingBytes = size - 4;
    level.itemCount = count;
    level.remainingItems = count;
    level.isList = true;
    handle.currentTag = count > 0 ? kRecordLengthPrefixed : 0;
}

void SkipCurrentItem(RecordFileHandle& handle) {
    RecordFileLevel& level = Current(handle);
    Require(handle, level.remainingBytes >= 4);
    if (level.isList || (handle.currentTag & kRecordLengthPrefixed) != 0) {
        const std::uint32_t length = ReadU32(handle.file);
        level.remainingBytes -= 4;
        Require(handle, length <= level.remainingBytes);
        Seek(handle.file, static_cast<long>(length), SEEK_CUR);
        level.remainingBytes -= length;
    } else {
        Seek(handle.file, 4, SEEK_CUR);
        level.remainingBytes -= 4;
    }
    ConsumeItem(handle);
    ReadNextTag(handle);
}

}  // namespace

RecordFile RecordFileOpenWriter(std::FILE* file, const char* name) {
    auto handle = std::make_unique<RecordFileHandle>();
    handle->writing = true;
    handle->file = file;
    if (name != nullptr) handle->fileName = name;
    return handle;
}

void RecordFileWriteValue(RecordFileHandle& handle, std::uint32_t tag, std::uint32_t value) {
    Charge(handle, 8);
    WriteU32(handle.file, tag);
    WriteU32(handle.file, value);
}

void RecordFileWriteBlock(RecordFileHandle& handle, std::uint32_t tag, std::uint32_t length,
                          const void* bytes) {
    Charge(handle, 8 + length);
    WriteU32(handle.file, tag);
    WriteU32(handle.file, length);
    if (length == 0) return;
    errno = 0;
    if (std::fwrite(bytes, 1, length, handle.file) != length) ThrowWriteOrSeekError();
}

void RecordFileBeginGroup(RecordFileHandle& handle, std::uint32_t tag) {
    BeginTaggedGroup(handle, tag, false);
}

void RecordFileBeginList(RecordFileHandle& handle, std::uint32_t tag) {
    BeginTaggedGroup(handle, tag, true);
}

void RecordFileBeginUntaggedGroup(RecordFileHandle& handle) {
    Charge(handle, 0);
    OpenWriterLevel(handle, false);
}

std::uint32_t RecordFileEndGroup(RecordFileHandle& handle) {
    if (!InGroup(handle)) throw std::logic_error("no record group to end");
    const long resume = Tell(handle.file);
    const RecordFileLevel level = Current(handle);
    Seek(handle.file, level.startPosition, SEEK_SET);
    WriteU32(handle.file, level.byteSize);
    WriteU32(handle.file, level.itemCount);
    --handle.depth;
    const std::uint32_t total = level.byteSize + 4;
    bool inList = false;
    if (InGroup(handle)) {
        Current(handle).byteSize += total;
        inList = Current(handle).isList;
    }
    Seek(handle.file, resume, SEEK_SET);
    return inList ? total : total + 4;
}

long RecordFileNextValuePosition(const RecordFileHandle& handle) {
    if (handle.file == nullptr) return 4;
    return Tell(handle.file) + 4;
}

void RecordFilePatchValue(RecordFileHandle& handle, long position, std::uint32_t value) {
    const long resume = Tell(handle.file);
    Seek(handle.file, position, SEEK_SET);
    WriteU32(handle.file, value);
    Seek(handle.file, resume, SEEK_SET);
}

void RecordFileCloseWriter(RecordFile handle) {
    if (!handle || !handle->writing || handle->file == nullptr) return;
    errno = 0;
    if (FlushAndCommitFile(handle->file) != 0) {
        if (errno == ENOSPC) throw FileNoSpaceError(handle->Name());
        throw FileFlushError(handle->Name(), 0);
    }
}

RecordFile RecordFileOpenReader(std::FILE* file, const char* name) {
    auto handle = std::make_unique<RecordFileHandle>();
    handle->file = file;
    if (name != nullptr) handle->fileName = name;
    Seek(file, 0, SEEK_END);
    handle->fileSize = Tell(file);
    Require(*handle, handle->fileSize > 3);
    Seek(file, 0, SEEK_SET);
    handle->currentTag = ReadU32(file);
    Require(*handle, handle->currentTag != 0);
    return handle;
}

std::uint32_t RecordFileCurrentTag(const RecordFileHandle& handle) { return handle.currentTag; }

std::uint32_t RecordFileRemainingItems(const RecordFileHandle& handle) {
    return handle.levels[handle.depth].remainingItems;
}

bool RecordFileSeekTag(RecordFileHandle& handle, std::uint32_t tag) {
    if (!InGroup(handle)) return false;
    RecordFileLevel& level = Current(handle);
    if (level.isList || level.remainingItems == 0) return false;
    if (handle.currentTag == tag) return true;
    if (level.expectedTags == nullptr) return false;
    int wanted = -1;
    for (int index = level.expectedPosition + 1; level.expectedTags[index] != 0; ++index) {
        if (level.expectedTags[index] == tag) {
            wanted = index;
            break;
        }
    }
    if (wanted < 0) return false;
    level.expectedPosition = wanted;
    while (level.remainingItems > 0) {
        SkipCurrentItem(handle);
        if (handle.currentTag == tag) return true;
        // The new item is expected after the wanted one: the wanted one is missing.
        if (level.expectedPosition != wanted) return false;
    }
    return false;
}

std::uint32_t RecordFileReadValue(RecordFileHandle& handle) {
    RequireNumberAhead(handle);
    const std::uint32_t value = ReadU32(handle.file);
    if (InGroup(handle)) {
        ConsumeItem(handle);
        Current(handle).remainingBytes -= 4;
        ReadNextTag(handle);
    }
    return value;
}

std::uint32_t RecordFileReadBlockLength(RecordFileHandle& handle) {
    RequireNumberAhead(handle);
    const std::uint32_t length = ReadU32(handle.file);
    Require(handle, Tell(handle.file) + static_cast<long long>(length) <= handle.fileSize);
    handle.pendingBlockLength = length;
    if (InGroup(handle)) {
        RecordFileLevel& level = Current(handle);
        level.remainingBytes -= 4;
        ConsumeItem(handle);
        Require(handle, level.remainingBytes >= length);
        if (length == 0) ReadNextTag(handle);
    }
    return length;
}

void RecordFileReadBlockData(RecordFileHandle& handle, void* buffer) {
    const std::uint32_t length = handle.pendingBlockLength;
    if (InGroup(handle)) Current(handle).remainingBytes -= length;
    if (buffer != nullptr) {
        errno = 0;
        if (std::fread(buffer, 1, length, handle.file) != length) ThrowFileErrorFromErrno(nullptr);
    } else {
        Seek(handle.file, static_cast<long>(length), SEEK_CUR);
    }
    handle.pendingBlockLength = 0;
    ReadNextTag(handle);
}

void RecordFileEnterGroup(RecordFileHandle& handle, const std::uint32_t* expectedTags) {
    EnterLevel(handle);
    RecordFileLevel& level = Current(handle);
    level.isList = false;
    level.expectedTags = expectedTags;
    level.expectedPosition = -1;
    ReadNextTag(handle);
}

void RecordFileEnterList(RecordFileHandle& handle) { EnterLevel(handle); }

void RecordFileLeaveGroup(RecordFileHandle& handle) {
    if (!InGroup(handle)) throw std::logic_error("no record group to leave");
    const RecordFileLevel level = Current(handle);
    Seek(handle.file, static_cast<long>(level.remainingBytes), SEEK_CUR);
    handle.pendingBlockLength = 0;
    --handle.depth;
    if (!InGroup(handle)) {
        handle.currentTag = 0;
        return;
    }
    RecordFileLevel& enclosing = Current(handle);
    ConsumeItem(handle);
    const std::uint64_t taken = static_cast<std::uint64_t>(level.byteSize) + 4;
    Require(handle, enclosing.remainingBytes >= taken);
    enclosing.remainingBytes -= static_cast<std::uint32_t>(taken);
    ReadNextTag(handle);
}

void RecordFileFree(RecordFile handle) { handle.reset(); }
