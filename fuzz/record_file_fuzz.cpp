// Walks any input with the record-file reader: every failure must be a file
// exception, never a crash, hang or out-of-range access.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "framework/file_helpers.h"
#include "framework/record_file.h"

namespace {

// Tags with bit 30 set are taken as groups, bit 29 as lists, other
// length-prefixed tags as blocks; 1..4 and a few groups are expected.
const std::uint32_t kExpected[] = {1, 2, 0x80000003, 0xC0000004, 0xA0000005, 3, 4, 0};

// Consumes the entries at the current level and calls itself for groups and lists. The budget is
// passed by value, so a nested call starts from what is left here and its own steps are not taken
// off this one.
void Walk(RecordFileHandle& reader, int budget) {
    bool seek = true;
    while (RecordFileCurrentTag(reader) != 0 && budget-- > 0) {
        // Tried at most once a call, and only inside a group; the continue then tests the tag
        // again, as the seek may have moved the reader.
        if (seek && !reader.levels[reader.depth].isList && reader.depth > 0) {
            RecordFileSeekTag(reader, 3);
            seek = false;
            continue;
        }
        const std::uint32_t tag = RecordFileCurrentTag(reader);
        // Inside a list, items are entered as groups whatever their tag bits say.
        const bool inList = reader.depth > 0 && reader.levels[reader.depth].isList;
        if (inList || (tag & 0x40000000u) != 0) {
            RecordFileEnterGroup(reader, kExpected);
            Walk(reader, budget);
            RecordFileLeaveGroup(reader);
            // Depth 0 means the outermost group has been left, so nothing remains to walk.
            if (reader.depth == 0) return;
        } else if ((tag & 0x20000000u) != 0) {
            RecordFileEnterList(reader);
            Walk(reader, budget);
            RecordFileLeaveGroup(reader);
            if (reader.depth == 0) return;
        } else if ((tag & kRecordLengthPrefixed) != 0) {
            const std::uint32_t length = RecordFileReadBlockLength(reader);
            if (length == 0) continue;
            // Larger blocks are read with no buffer, so a length from the input cannot force a big
            // allocation.
            if (length <= 4096) {
                std::vector<std::uint8_t> data(length);
                RecordFileReadBlockData(reader, data.data());
            } else {
                RecordFileReadBlockData(reader, nullptr);
            }
        } else {
            RecordFileReadValue(reader);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::uint8_t> copy(data, data + size);
    UniqueFile file(fmemopen(copy.data(), copy.size(), "rb"));
    if (!file) return 0;
    try {
        RecordFile reader = RecordFileOpenReader(file.get(), "fuzz");
        if ((RecordFileCurrentTag(*reader) & 0x40000000u) != 0) {
            RecordFileEnterGroup(*reader, kExpected);
            Walk(*reader, 10000);
            // Walk may already have come back to depth 0, where there is no group to leave.
            if (reader->depth > 0) RecordFileLeaveGroup(*reader);
        }
    } catch (const FileException&) {
    }
    return 0;
}
