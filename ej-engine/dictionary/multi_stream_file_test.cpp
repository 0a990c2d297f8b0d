#include "ej-engine/dictionary/multi_stream_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/byte_order.h"
#include "platform/win32/byte_range_lock.h"
#include "platform/win32/temp_dir_for_tests.h"
#include "platform/win32/unique_fd.h"

namespace ej {

namespace {

using win32::testing::ReadText;
using win32::testing::TempDir;
using win32::testing::WriteText;

constexpr std::uint32_t kMagic = 0x2FAD0807;

MultiStreamFile::StreamID AddStream(MultiStreamFile& file, const std::string& text) {
    const auto id = file.NewStream();
    file.Write(text.data(), text.size());
    file.CloseStream();
    return id;
}

std::string ReadStream(MultiStreamFile& file, MultiStreamFile::StreamID id) {
    file.OpenStream(id);
    std::string text(100000, '\0');
    std::size_t got = 0;
    file.Read(text.data(), text.size(), &got);
    text.resize(got);
    return text;
}

// Every stream but the header, by identifier.
std::map<MultiStreamFile::StreamID, std::string> AllStreams(MultiStreamFile& file) {
    std::map<MultiStreamFile::StreamID, std::string> streams;
    file.OpenStream(1);
    for (;;) {
        file.OpenNextStream();
        const auto id = file.GetCurrentStreamID();
        if (id == 1) break;
        streams[id] = ReadStream(file, id);
        file.OpenStream(id);
    }
    return streams;
}

unsigned Word(const std::string& bytes, std::size_t block) {
    return byte_order::LoadLittle24(bytes.data() + block * 64);
}

class MultiStreamFileTest : public ::testing::Test {
  protected:
    std::string Path(const char* name = "file.bin") const { return (dir_ / name).string(); }
    TempDir dir_;
};

TEST_F(MultiStreamFileTest, NewFileAndBlockChains) {
    { MultiStreamFile file(kMagic, Path(), MultiStreamFile::CreateNew); }
    std::string bytes = ReadText(Path());
    ASSERT_EQ(bytes.size(), 128u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x07\x08\xAD\x2F\0\0\0\0", 8));
    EXPECT_EQ(bytes.substr(8, 56), std::string(56, '\0'));
    EXPECT_EQ(Word(bytes, 1), 4u);  // first block, last, 0 bytes used

    {
        MultiStreamFile file(kMagic, Path(), MultiStreamFile::OpenExisting);
        EXPECT_EQ(AddStream(file, std::string(61, 'a')), 2u);
        EXPECT_EQ(AddStream(file, std::string(62, 'b')), 3u);
        EXPECT_EQ(ReadStream(file, 3), std::string(62, 'b'));
        EXPECT_EQ(file.GetFileLength(), 5u * 64);
    }
    bytes = ReadText(Path());
    EXPECT_EQ(Word(bytes, 2), 0u | 4u | 61u << 3);
    EXPECT_EQ(Word(bytes, 3), 0u | 4u << 3);  // first, not last, next is block 4
    EXPECT_EQ(Word(bytes, 4), 1u | 4u | 1u << 3);
}

TEST_F(MultiStreamFileTest, DeletionFreesAndReusesBlocks) {
    MultiStreamFile file(kMagic, Path(), MultiStreamFile::CreateNew);
    const auto a = AddStream(file, std::string(130, 'a'));  // blocks 2, 3, 4
    const auto b = AddStream(file, std::string(130, 'b'));  // blocks 5, 6, 7
    ASSERT_EQ(file.GetFileLength(), 8u * 64);

    // An ascending chain that ends at the last block gives back only that block.
    file.DeleteStream(b);
    EXPECT_EQ(file.GetFileLength(), 7u * 64);
    // A stream in the middle goes wholly to the free list; the most recently
    // released block is used first.
    file.DeleteStream(a);
    EXPECT_EQ(file.GetFileLength(), 7u * 64);
    EXPECT_EQ(AddStream(file, "x"), 4u);
    EXPECT_EQ(AddStream(file, std::string(70, 'y')), 3u);
    EXPECT_EQ(ReadStream(file, 3), std::string(70, 'y'));
    EXPECT_THROW(file.OpenStream(a), MultiStreamFile::BadStreamIDException);

    // The header stream survives deletion as an empty stream being written.
    file.DeleteStream(1);
    EXPECT_EQ(file.GetCurrentStreamID(), 1u);
    EXPECT_TRUE(file.IsWriting());
    file.Write("hdr", 3);
    file.CloseStream();
    EXPECT_EQ(ReadStream(file, 1), "hdr");
}

TEST_F(MultiStreamFileTest, StreamWalkAndBadIdentifiers) {
    {
        MultiStreamFile file(kMagic, Path(), MultiStreamFile::CreateNew);
        AddStream(file, std::string(100, 'a'));
        AddStream(file, "b");
        std::string big(5000, 'c');
        for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
        AddStream(file, big);
        const auto streams = AllStreams(file);
        ASSERT_EQ(streams.size(), 3u);
        EXPECT_EQ(streams.at(2), std::string(100, 'a'));
        EXPECT_EQ(streams.at(4), "b");
        EXPECT_EQ(streams.at(5), big);
        file.OpenStream(5);
        file.OpenNextStream();
        EXPECT_EQ(file.GetCurrentStreamID(), 1u);
        for (const MultiStreamFile::StreamID bad : {0u, 3u, 6u, 1000u}) {
            EXPECT_THROW(file.OpenStream(bad), MultiStreamFile::BadStreamIDException) << bad;
        }
        file.DeleteStream(4);
        EXPECT_THROW(file.OpenStream(4), MultiStreamFile::BadStreamIDException);
    }
    EXPECT_THROW(MultiStreamFile(kMagic, Path(), MultiStreamFile::CreateNew),
                 MultiStreamFile::FileAlreadyExistsException);
    EXPECT_THROW(MultiStreamFile(kMagic, Path("missing"), MultiStreamFile::OpenExisting),
                 MultiStreamFile::FileNotFoundException);
    EXPECT_THROW(MultiStreamFile(kMagic + 1, Path(), MultiStreamFile::OpenExisting), CorruptFile);
    WriteText(Path("empty"), "");
    EXPECT_THROW(MultiStreamFile(kMagic, Path("empty"), MultiStreamFile::OpenExisting),
                 CorruptFile);
}

TEST_F(MultiStreamFileTest, ChainsThatLoopOrLeaveTheFileAreCorrupt) {
    {
        MultiStreamFile file(kMagic, Path(), MultiStreamFile::CreateNew);
        AddStream(file, std::string(200, 'a'));  // blocks 2..5
    }
    const std::string good = ReadText(Path());
    struct Case {
        const char* name;
        std::size_t block;
        unsigned word;
    } cases[] = {
        {"loop back to the first block", 3, 1u | 2u << 3},
        {"loop onto itself", 4, 1u | 4u << 3},
        {"past the end", 3, 1u | 99u << 3},
        {"into a free block", 3, 1u | 1u << 3},
        {"used count above 61", 5, 1u | 4u | 62u << 3},
    };
    for (const auto& c : cases) {
        std::string bytes = good;
        byte_order::StoreLittle24(bytes.data() + c.block * 64, c.word);
        WriteText(Path("bad"), bytes);
        MultiStreamFile file(kMagic, Path("bad"), MultiStreamFile::OpenExisting);
        EXPECT_THROW(ReadStream(file, 2), CorruptFile) << c.name;
        EXPECT_THROW(file.DeleteStream(2), CorruptFile) << c.name;
    }
}

// Stops the writer before each of its writes and opens what is on disk then:
// every such file must open and hold either the old or the new streams.
TEST_F(MultiStreamFileTest, StoppedWriterLeavesAFileThatOpens) {
    std::map<MultiStreamFile::StreamID, std::string> before;
    {
        MultiStreamFile file(kMagic, Path(), MultiStreamFile::CreateNew);
        for (int i = 0; i < 6; ++i) AddStream(file, std::string(40 + 50 * i, 'a' + i));
        before = AllStreams(file);
    }
    for (int operation = 0; operation < 4; ++operation) {
        std::vector<std::string> snapshots;
        std::map<MultiStreamFile::StreamID, std::string> after;
        {
            MultiStreamFile file(kMagic, Path(), MultiStreamFile::OpenExisting);
            file.SetWriteObserver([&] { snapshots.push_back(ReadText(Path())); });
            if (operation == 0) AddStream(file, std::string(300, 'n'));
            if (operation == 1) file.DeleteStream(before.begin()->first);
            if (operation == 2) file.DeleteStream(before.rbegin()->first);
            if (operation == 3) {
                file.RewriteStream(std::next(before.begin())->first);
                file.Write(std::string(250, 'r').data(), 250);
                file.CloseStream();
            }
            file.SetWriteObserver(nullptr);
            after = AllStreams(file);
        }
        ASSERT_GE(snapshots.size(), 2u);
        for (std::size_t i = 0; i < snapshots.size(); ++i) {
            WriteText(Path("snapshot"), snapshots[i]);
            MultiStreamFile copy(kMagic, Path("snapshot"), MultiStreamFile::OpenExisting);
            const auto seen = AllStreams(copy);
            EXPECT_TRUE(seen == before || seen == after) << operation << " step " << i;
        }
        before = after;
    }
}

TEST_F(MultiStreamFileTest, RewrittenStreamsKeepTheirIdentifier) {
    MultiStreamFile file(kMagic, Path(), MultiStreamFile::CreateNew);
    const auto a = AddStream(file, std::string(130, 'a'));  // blocks 2, 3, 4
    const auto b = AddStream(file, "b");                    // block 5
    const auto rewrite = [&](MultiStreamFile::StreamID id, const std::string& text) {
        file.RewriteStream(id);
        file.Write(text.data(), text.size());
        file.CloseStream();
    };
    // Shorter: the old chain's other blocks go to the free list and are
    // reused, the most recently released first.
    rewrite(a, "short");
    EXPECT_EQ(ReadStream(file, a), "short");
    EXPECT_EQ(ReadStream(file, b), "b");
    EXPECT_EQ(AddStream(file, std::string(70, 'c')), 4u);  // blocks 4, 3
    // Longer: new blocks for the rest of the chain.
    rewrite(b, std::string(200, 'B'));
    EXPECT_EQ(ReadStream(file, b), std::string(200, 'B'));
    EXPECT_EQ(AllStreams(file).size(), 3u);

    // An abandoned rewrite leaves the old content.
    file.RewriteStream(b);
    file.Write(std::string(100, 'x').data(), 100);
    file.AbandonStream();
    EXPECT_EQ(ReadStream(file, b), std::string(200, 'B'));

    for (const MultiStreamFile::StreamID bad : {1u, 3u, 1000u}) {
        EXPECT_THROW(file.RewriteStream(bad), MultiStreamFile::BadStreamIDException) << bad;
    }
}

// Block links have 21 bits: nothing past the first 2^21 blocks (128 MiB) can be
// reached, so no writer goes there and no reader takes a longer file.
TEST_F(MultiStreamFileTest, NothingPastWhatLinksReach) {
    constexpr std::uint64_t kReach = std::uint64_t{1} << 27;
    {
        MultiStreamFile file(kMagic, Path(), MultiStreamFile::CreateNew);
        AddStream(file, "a");
    }
    ASSERT_EQ(::truncate(Path().c_str(), kReach), 0);  // sparse: costs no disk
    {
        MultiStreamFile file(kMagic, Path(), MultiStreamFile::OpenExisting);
        EXPECT_THROW(AddStream(file, "b"), MultiStreamFile::FileLimitExceededException);
        EXPECT_EQ(ReadStream(file, 2), "a");
    }
    EXPECT_EQ(std::filesystem::file_size(Path()), kReach);
    ASSERT_EQ(::truncate(Path().c_str(), kReach + 1), 0);
    EXPECT_THROW(MultiStreamFile(kMagic, Path(), MultiStreamFile::OpenExisting),
                 MultiStreamFile::FileLimitExceededException);
}

// The byte that writers of a container lock, just below 4 GiB where no data
// reaches; every process must lock the same one.
constexpr std::uint64_t kWriterLockByte = 0xFFFFFFF0u;

// A writer holds the writer lock from NewStream to CloseStream, so another
// open's writer takes its turn after the close. The second writer opened
// before the first took its blocks, so it must read the container again under
// the lock. Its attempt may come before or after the first one's close
// (nothing marks a writer that waits); either way it writes nothing before
// that close and then sees the first one's blocks.
TEST_F(MultiStreamFileTest, WritersOfTwoOpensTakeTurns) {
    { MultiStreamFile file(kMagic, Path(), MultiStreamFile::CreateNew); }
    MultiStreamFile first(kMagic, Path(), MultiStreamFile::OpenExisting);
    MultiStreamFile second(kMagic, Path(), MultiStreamFile::OpenExisting);
    const auto id = first.NewStream();
    first.Write(std::string(100, 'f').data(), 100);
    const win32::UniqueFd otherOpen(::open(Path().c_str(), O_RDWR | O_CLOEXEC));
    EXPECT_FALSE(
        TryLockByteRange(otherOpen.get(), kWriterLockByte, 1, ByteRangeLockKind::Exclusive));

    std::atomic<bool> firstClosing = false;
    std::atomic<bool> secondWroteEarly = false;
    second.SetWriteObserver([&] {
        if (!firstClosing) secondWroteEarly = true;
    });
    std::promise<void> secondAdding;
    std::thread other([&] {
        secondAdding.set_value();
        AddStream(second, std::string(100, 's'));
    });
    secondAdding.get_future().wait();
    firstClosing = true;
    first.CloseStream();
    other.join();
    EXPECT_FALSE(secondWroteEarly);
    EXPECT_TRUE(
        TryLockByteRange(otherOpen.get(), kWriterLockByte, 1, ByteRangeLockKind::Exclusive));

    const auto streams = AllStreams(first);
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams.at(id), std::string(100, 'f'));
    EXPECT_EQ(streams.rbegin()->second, std::string(100, 's'));
}

}  // namespace

}  // namespace ej
