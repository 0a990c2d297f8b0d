#include "framework/record_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/file_helpers.h"
#include "platform/win32/byte_order.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Words(std::initializer_list<std::uint32_t> words) {
    Bytes bytes;
    for (std::uint32_t word : words) {
        std::uint8_t buffer[4];
        byte_order::StoreBig32(buffer, word);
        bytes.insert(bytes.end(), buffer, buffer + 4);
    }
    return bytes;
}

Bytes Contents(std::FILE* file) {
    std::fflush(file);
    std::fseek(file, 0, SEEK_END);
    Bytes bytes(static_cast<std::size_t>(std::ftell(file)));
    std::rewind(file);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    return bytes;
}

// A reader over bytes held in memory.
class MemoryReader {
  public:
    explicit MemoryReader(Bytes bytes) : bytes_(std::move(bytes)) {
        file_.reset(fmemopen(bytes_.data(), bytes_.size(), "rb"));
    }
    std::FILE* File() { return file_.get(); }
    RecordFile Open() { return RecordFileOpenReader(file_.get(), "work.ws"); }

  private:
    Bytes bytes_;
    UniqueFile file_;
};

constexpr std::uint32_t kGroup = 0x800003ED;

TEST(RecordFileWriter, WritesTheDocumentedBytes) {
    UniqueFile file(std::tmpfile());
    RecordFile writer = RecordFileOpenWriter(file.get(), "work.ws");
    RecordFileBeginGroup(*writer, kGroup);
    RecordFileWriteValue(*writer, 1006, 7);
    EXPECT_EQ(RecordFileEndGroup(*writer), 20u);
    RecordFileCloseWriter(std::move(writer));
    EXPECT_EQ(Contents(file.get()), Words({0x800003ED, 12, 1, 1006, 7}));
}

TEST(RecordFileWriter, SizesOfNestedGroupsListsAndBlocks) {
    UniqueFile file(std::tmpfile());
    RecordFile writer = RecordFileOpenWriter(file.get(), nullptr);
    RecordFileBeginGroup(*writer, 0xAAAA0102);
    RecordFileBeginGroup(*writer, 0x80000001);
    EXPECT_EQ(RecordFileEndGroup(*writer), 12u);  // empty group: tag, size and count
    EXPECT_EQ(writer->levels[1].byteSize, 4u + 12u);
    RecordFileWriteBlock(*writer, 0x80000002, 3, "ab");
    RecordFileWriteBlock(*writer, 0x80000003, 0, nullptr);
    RecordFileBeginList(*writer, 0x80000004);
    RecordFileBeginUntaggedGroup(*writer);
    const long patch = RecordFileNextValuePosition(*writer);
    RecordFileWriteValue(*writer, 5, 0);
    EXPECT_EQ(RecordFileEndGroup(*writer), 16u);  // list elements carry no tag
    RecordFilePatchValue(*writer, patch, 99);
    EXPECT_EQ(RecordFileEndGroup(*writer), 28u);
    RecordFileEndGroup(*writer);
    RecordFileCloseWriter(std::move(writer));

    const Bytes expected = [] {
        Bytes bytes = Words({0xAAAA0102, 4 + 12 + 11 + 8 + 28, 4, 0x80000001, 4, 0, 0x80000002, 3});
        bytes.insert(bytes.end(), {'a', 'b', 0});
        const Bytes rest = Words({0x80000003, 0, 0x80000004, 20, 1, 12, 1, 5, 99});
        bytes.insert(bytes.end(), rest.begin(), rest.end());
        return bytes;
    }();
    EXPECT_EQ(Contents(file.get()), expected);
}

TEST(RecordFileWriter, FailedCommitThrows) {
    UniqueFile full(std::fopen("/dev/full", "w"));
    ASSERT_TRUE(full);
    RecordFile writer = RecordFileOpenWriter(full.get(), "full.ws");
    RecordFileWriteValue(*writer, 1, 2);
    try {
        RecordFileCloseWriter(std::move(writer));
        FAIL();
    } catch (const FileNoSpaceError& e) {
        EXPECT_EQ(e.FileName(), "full.ws");
    }
}

TEST(RecordFileReader, ReadsWhatTheWriterWrote) {
    UniqueFile file(std::tmpfile());
    RecordFile writer = RecordFileOpenWriter(file.get(), nullptr);
    RecordFileBeginGroup(*writer, 0xAAAA0102);
    RecordFileWriteValue(*writer, 1001, 11);
    RecordFileWriteBlock(*writer, 0x80000002, 4, "xyz");
    RecordFileBeginList(*writer, 0x80000003);
    for (std::uint32_t i = 0; i < 3; ++i) {
        RecordFileBeginUntaggedGroup(*writer);
        RecordFileWriteValue(*writer, 7, i);
        RecordFileEndGroup(*writer);
    }
    RecordFileEndGroup(*writer);
    RecordFileWriteValue(*writer, 1004, 44);
    RecordFileEndGroup(*writer);
    RecordFileCloseWriter(std::move(writer));

    static const std::uint32_t kTop[] = {1001, 0x80000002, 0x80000003, 1004, 0};
    static const std::uint32_t kElement[] = {7, 0};
    RecordFile reader = RecordFileOpenReader(file.get(), nullptr);
    EXPECT_EQ(RecordFileCurrentTag(*reader), 0xAAAA0102u);
    RecordFileEnterGroup(*reader, kTop);
    EXPECT_EQ(RecordFileRemainingItems(*reader), 4u);
    ASSERT_TRUE(RecordFileSeekTag(*reader, 1001));
    EXPECT_EQ(RecordFileReadValue(*reader), 11u);
    ASSERT_TRUE(RecordFileSeekTag(*reader, 0x80000002));
    ASSERT_EQ(RecordFileReadBlockLength(*reader), 4u);
    char text[4];
    RecordFileReadBlockData(*reader, text);
    EXPECT_STREQ(text, "xyz");
    ASSERT_TRUE(RecordFileSeekTag(*reader, 0x80000003));
    RecordFileEnterList(*reader);
    for (std::uint32_t i = 0; i < 3; ++i) {
        ASSERT_EQ(RecordFileRemainingItems(*reader), 3 - i);
        RecordFileEnterGroup(*reader, kElement);
        EXPECT_EQ(RecordFileReadValue(*reader), i);
        RecordFileLeaveGroup(*reader);
    }
    EXPECT_EQ(RecordFileCurrentTag(*reader), 0u);
    RecordFileLeaveGroup(*reader);
    ASSERT_TRUE(RecordFileSeekTag(*reader, 1004));
    EXPECT_EQ(RecordFileReadValue(*reader), 44u);
    RecordFileLeaveGroup(*reader);
    EXPECT_EQ(RecordFileCurrentTag(*reader), 0u);
    RecordFileFree(std::move(reader));
}

// A group of value items with the given tags (value = tag + 1).
Bytes GroupOf(std::initializer_list<std::uint32_t> tags) {
    Bytes bytes = Words({kGroup, static_cast<std::uint32_t>(4 + 8 * tags.size()),
                         static_cast<std::uint32_t>(tags.size())});
    for (std::uint32_t tag : tags) {
        const Bytes item = Words({tag, tag + 1});
        bytes.insert(bytes.end(), item.begin(), item.end());
    }
    return bytes;
}

TEST(RecordFileReader, SeekFollowsTheExpectedOrder) {
    static const std::uint32_t kExpected[] = {1001, 1002, 1003, 1004, 0};
    MemoryReader memory(GroupOf({1001, 1003, 1004}));
    RecordFile reader = memory.Open();
    RecordFileEnterGroup(*reader, kExpected);
    EXPECT_EQ(RecordFileReadValue(*reader), 1002u);
    EXPECT_FALSE(RecordFileSeekTag(*reader, 1002));
    EXPECT_EQ(RecordFileCurrentTag(*reader), 1003u);
    EXPECT_FALSE(RecordFileSeekTag(*reader, 5555));  // not expected at all: nothing read
    EXPECT_EQ(RecordFileRemainingItems(*reader), 2u);
    EXPECT_TRUE(RecordFileSeekTag(*reader, 1003));
    EXPECT_TRUE(RecordFileSeekTag(*reader, 1004));  // skips 1003 unread
    EXPECT_EQ(RecordFileReadValue(*reader), 1005u);
    EXPECT_FALSE(RecordFileSeekTag(*reader, 1004));
}

TEST(RecordFileReader, UnexpectedItemsAreSkipped) {
    static const std::uint32_t kExpected[] = {1001, 1003, 0};
    MemoryReader memory(GroupOf({1001, 2000, 1003}));
    RecordFile reader = memory.Open();
    RecordFileEnterGroup(*reader, kExpected);
    EXPECT_EQ(RecordFileReadValue(*reader), 1002u);
    EXPECT_EQ(RecordFileCurrentTag(*reader), 2000u);
    EXPECT_TRUE(RecordFileSeekTag(*reader, 1003));
    EXPECT_EQ(RecordFileReadValue(*reader), 1004u);
}

TEST(RecordFileReader, EmptyBlockIsConsumedByItsLength) {
    static const std::uint32_t kExpected[] = {0x80000001, 1002, 0};
    MemoryReader memory(Words({kGroup, 4 + 8 + 8, 2, 0x80000001, 0, 1002, 3}));
    RecordFile reader = memory.Open();
    RecordFileEnterGroup(*reader, kExpected);
    EXPECT_EQ(RecordFileReadBlockLength(*reader), 0u);
    EXPECT_EQ(RecordFileCurrentTag(*reader), 1002u);
    EXPECT_EQ(RecordFileReadValue(*reader), 3u);
}

// Groups inside each other, with consistent sizes.
Bytes Nested(int depth) {
    Bytes bytes = Words({0x80000001, 4, 0});
    for (int i = 1; i < depth; ++i) {
        Bytes outer = Words({0x80000001, static_cast<std::uint32_t>(4 + bytes.size()), 1});
        outer.insert(outer.end(), bytes.begin(), bytes.end());
        bytes = std::move(outer);
    }
    return bytes;
}

TEST(RecordFileReader, NestsSixtyFourLevels) {
    static const std::uint32_t kTags[] = {0x80000001, 0};
    MemoryReader memory(Nested(kRecordMaxDepth));
    RecordFile reader = memory.Open();
    for (int i = 0; i < kRecordMaxDepth; ++i) RecordFileEnterGroup(*reader, kTags);
    for (int i = 0; i < kRecordMaxDepth; ++i) RecordFileLeaveGroup(*reader);
    EXPECT_EQ(RecordFileCurrentTag(*reader), 0u);
}

// Each malformed file is refused with CorruptFile carrying the file's name.
TEST(RecordFileReader, RefusesMalformedFiles) {
    static const std::uint32_t kTags[] = {0x80000001, 0x80000002, 1003, 0};
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Bytes deep = Nested(kRecordMaxDepth + 1);
    const Case cases[] = {
        {"three bytes", {0x80, 0, 0}},
        {"zero first tag", Words({0, 12, 1})},
        {"group past end of file", Words({kGroup, 100, 0})},
        {"group size below 4", Words({kGroup, 3, 0})},
        {"group size without count", Bytes{0x80, 0, 3, 0xED, 0, 0, 0, 4}},
        {"zero tag inside", Words({kGroup, 12, 1, 0, 5})},
        {"count beyond size", Words({kGroup, 12, 2, 1003, 5})},
        {"block past end of file", Words({kGroup, 12, 1, 0x80000002, 50})},
        {"block beyond its group", Words({kGroup, 12, 1, 0x80000002, 8, 1, 2, 3})},
        {"inner group beyond its group", Words({kGroup, 16, 1, 0x80000001, 12, 1, 1003, 5})},
        {"too deep", deep},
    };
    // Walks everything: values read, blocks read, groups entered.
    auto walk = [](RecordFileHandle& reader, auto& self) -> void {
        while (RecordFileCurrentTag(reader) != 0) {
            const std::uint32_t tag = RecordFileCurrentTag(reader);
            if (tag == 0x80000001 || tag == kGroup) {
                RecordFileEnterGroup(reader, kTags);
                self(reader, self);
                RecordFileLeaveGroup(reader);
                if (reader.depth == 0) return;
            } else if ((tag & kRecordLengthPrefixed) != 0) {
                std::vector<char> data(RecordFileReadBlockLength(reader));
                if (!data.empty()) RecordFileReadBlockData(reader, data.data());
            } else {
                RecordFileReadValue(reader);
            }
        }
    };
    for (const Case& c : cases) {
        MemoryReader memory(c.bytes);
        try {
            RecordFile reader = memory.Open();
            walk(*reader, walk);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const CorruptFile& e) {
            EXPECT_EQ(e.FileName(), "work.ws") << c.what;
        }
    }
    // Skipping an item whose length overruns the group is refused as well.
    MemoryReader memory(Words({kGroup, 20, 2, 0x80000002, 40, 0, 0, 1003, 5}));
    RecordFile reader = memory.Open();
    RecordFileEnterGroup(*reader, kTags);
    EXPECT_THROW(RecordFileSeekTag(*reader, 1003), CorruptFile);
}

TEST(RecordFileReader, EveryTruncationIsRefused) {
    UniqueFile file(std::tmpfile());
    RecordFile writer = RecordFileOpenWriter(file.get(), nullptr);
    RecordFileBeginGroup(*writer, kGroup);
    RecordFileWriteValue(*writer, 1003, 1);
    RecordFileBeginGroup(*writer, 0x80000001);
    RecordFileWriteBlock(*writer, 0x80000002, 5, "abcd");
    RecordFileEndGroup(*writer);
    RecordFileEndGroup(*writer);
    RecordFileCloseWriter(std::move(writer));
    const Bytes whole = Contents(file.get());

    static const std::uint32_t kTags[] = {1003, 0x80000001, 0x80000002, 0};
    for (std::size_t length = 0; length < whole.size(); ++length) {
        MemoryReader memory(Bytes(whole.begin(), whole.begin() + length));
        EXPECT_THROW(
            {
                RecordFile reader = memory.Open();
                RecordFileEnterGroup(*reader, kTags);
                RecordFileSeekTag(*reader, 0x80000001);
                RecordFileEnterGroup(*reader, kTags);
                RecordFileSeekTag(*reader, 0x80000002);
                char data[5];
                RecordFileReadBlockLength(*reader);
                RecordFileReadBlockData(*reader, data);
                RecordFileLeaveGroup(*reader);
                RecordFileLeaveGroup(*reader);
            },
            CorruptFile)
            << length;
    }
}

}  // namespace
