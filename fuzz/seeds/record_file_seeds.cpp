// Record files with the tags the target walks: values, blocks, a nested
// group and a list of untagged groups, all inside one top group.
#include <cstdio>
#include <functional>
#include <string>

#include "framework/file_helpers.h"
#include "framework/record_file.h"
#include "fuzz/seeds/seed_writers.h"

namespace {

// The low digits are small numbers and the high bits set the kinds apart: kBlock ends in 3, and
// the plain value tag 3 is used beside it in the same group.
constexpr std::uint32_t kTop = 0xC0000004;
constexpr std::uint32_t kBlock = 0x80000003;
constexpr std::uint32_t kList = 0xA0000005;

// Runs body inside one open top group, so body must close each group or list it opens, or the
// final RecordFileEndGroup would close the wrong one. The bytes are read back before the temporary
// file closes on return.
std::string Written(const std::function<void(RecordFileHandle&)>& body) {
    UniqueFile file(std::tmpfile());
    if (!file) throw std::runtime_error("no temporary file");
    RecordFile writer = RecordFileOpenWriter(file.get(), nullptr);
    RecordFileBeginGroup(*writer, kTop);
    body(*writer);
    RecordFileEndGroup(*writer);
    RecordFileCloseWriter(std::move(writer));
    return WrittenBytes(file.get());
}

}  // namespace

void WriteRecordFileSeeds(const SeedFolder& seeds) {
    seeds.Write("values.rec", Written([](RecordFileHandle& file) {
                    RecordFileWriteValue(file, 1, 7);
                    RecordFileWriteValue(file, 2, 9);
                }));
    seeds.Write("blocks.rec", Written([](RecordFileHandle& file) {
                    RecordFileWriteValue(file, 1, 1);
                    // Five bytes for four letters: the closing null is part of the block, as in
                    // the other text blocks here.
                    RecordFileWriteBlock(file, kBlock, 5, "abcd");
                    // A block without content: with length 0 there are no bytes to point at.
                    RecordFileWriteBlock(file, kBlock, 0, nullptr);
                    RecordFileWriteValue(file, 3, 3);
                }));
    seeds.Write("nested.rec", Written([](RecordFileHandle& file) {
                    RecordFileWriteValue(file, 1, 1);
                    // The same tag as the top group, one level down, so a reader must go by depth
                    // and not by tag alone. The value 4 after its end belongs to the outer group
                    // again.
                    RecordFileBeginGroup(file, kTop);
                    RecordFileWriteValue(file, 2, 2);
                    RecordFileWriteBlock(file, kBlock, 3, "xy");
                    RecordFileEndGroup(file);
                    RecordFileWriteValue(file, 4, 4);
                }));
    seeds.Write("list.rec", Written([](RecordFileHandle& file) {
                    RecordFileWriteValue(file, 1, 1);
                    RecordFileBeginList(file, kList);
                    for (std::uint32_t i = 0; i < 3; ++i) {
                        // Items carry no tag; each is closed in the loop, and the end after the
                        // loop closes the list itself. The first item holds the value 0.
                        RecordFileBeginUntaggedGroup(file);
                        RecordFileWriteValue(file, 2, i);
                        RecordFileWriteBlock(file, kBlock, 2, "q");
                        RecordFileEndGroup(file);
                    }
                    RecordFileEndGroup(file);
                    RecordFileWriteValue(file, 3, 3);
                }));
}
