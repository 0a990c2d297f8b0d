/*
 * Checks the byte layout of the corpus database and the no-learn list against fixed offsets and
 * sizes, and how both behave at their limits and when damaged. Tests build an image over a zeroed
 * vector that starts with a fresh header, change it through the image, and read or overwrite
 * fields directly with Load and Store. The numbers are written out instead of taken from the
 * constants, so a change to the file format shows up here.
 */
#include "je-engine/learning/learning_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/win32/byte_order.h"

namespace je {
namespace {

// Katakana in EUC-JP: "テスト" and "データ".
const std::string kTesuto = "\xA5\xC6\xA5\xB9\xA5\xC8";
const std::string kDeta = "\xA5\xC7\xA1\xBC\xA5\xBF";

std::uint32_t Load(const std::vector<unsigned char>& bytes, std::size_t offset) {
    return byte_order::LoadLittle<std::uint32_t>(bytes.data() + offset);
}
void Store(std::vector<unsigned char>& bytes, std::size_t offset, std::uint32_t value) {
    byte_order::StoreLittle(bytes.data() + offset, value);
}

// The bytes after the header are zero, as in unused file space. The image keeps a bare pointer
// into the vector, so the vector has to outlive it and must not be resized.
std::vector<unsigned char> NewCorpus(std::size_t capacity = 1 << 20) {
    const std::string header = corpus_header_init("sample");
    std::vector<unsigned char> bytes(capacity);
    std::memcpy(bytes.data(), header.data(), header.size());
    return bytes;
}

TEST(CorpusFormat, NewHeaderHoldsSizeSignatureAndNameOnly) {
    const std::string header = corpus_header_init("sample");
    ASSERT_EQ(header.size(), 40200u);
    std::vector<unsigned char> bytes(header.begin(), header.end());
    EXPECT_EQ(Load(bytes, 0), 40200u);
    EXPECT_EQ(header.substr(4, 25), std::string("Corpus Database for next\0", 25));
    EXPECT_EQ(header.substr(34, 7), std::string("sample\0", 7));
    // Covers 9977 numbers: four counters from offset 292, then the 9973 bucket slots.
    for (std::size_t offset = 292; offset < 40200; offset += 4) ASSERT_EQ(Load(bytes, offset), 0u);
    // A name longer than the field keeps its terminator.
    EXPECT_EQ(corpus_header_init(std::string(300, 'x'))[34 + 257], '\0');
}

TEST(CorpusFormat, KeysArePaddedToFourByteRecords) {
    struct Case {
        std::size_t keyLength;
        std::uint32_t record;
    };
    // The text part is ((length + 1) rounded down to 4) + 4. For 3 that is 4 + 4 = 8 and the
    // record 16 + 8 = 24; for 1 it is 0 + 4 and the record 20. Length 3 already takes the larger
    // size, the same as 4.
    for (const Case& c : {Case{1, 20}, Case{3, 24}, Case{4, 24}, Case{7, 28}, Case{8, 28}}) {
        EXPECT_EQ(CorpusImage::RecordLength(std::string(c.keyLength, 'k')), c.record)
            << c.keyLength;
    }
}

TEST(CorpusFormat, SplitLayoutKeepsKatakanaAloneInTheLastBuckets) {
    EXPECT_GE(corpus_hash(kTesuto, BucketLayout::split), 9473u);
    // Both halves are katakana, yet a joined key belongs to the ordinary buckets.
    EXPECT_LT(corpus_hash(kTesuto + "--" + kDeta, BucketLayout::split), 9473u);
    EXPECT_LT(corpus_hash(kTesuto + "==" + kDeta, BucketLayout::split), 9473u);
    EXPECT_LT(corpus_hash("printer", BucketLayout::split), 9473u);
    // h = 'a' * 37 + 'b' = 3687 in both; the plain layout takes all 9973.
    EXPECT_EQ(corpus_hash("ab", BucketLayout::plain), 3687u);
    // The hash is worked out again by hand: these bucket numbers are stored in files, so the
    // function may not drift.
    std::uint32_t h = 0;
    for (char c : kTesuto) h = h * 37 + static_cast<unsigned char>(c);
    EXPECT_EQ(corpus_hash(kTesuto, BucketLayout::plain), h % 9973);
    EXPECT_EQ(corpus_hash(kTesuto, BucketLayout::split), 9473 + h % 500);
    EXPECT_EQ(nolearn_hash("ab"), (97u * 31 + 98) % 557);
}

TEST(CorpusFormat, InsertionChainsNewestFirstAndCountsUsedBuckets) {
    auto bytes = NewCorpus();
    CorpusImage image(bytes.data(), bytes.size());
    // A second key of the bucket of "ab" (3687).
    std::string other;
    // Tries three-character keys of printable ASCII until one lands in bucket 3687. The break
    // leaves the innermost loop, and the test on other ends the outer two.
    for (int c = 0x21; c < 0x7F && other.empty(); ++c)
        for (int d = 0x21; d < 0x7F && other.empty(); ++d)
            for (int e = 0x21; e < 0x7F; ++e) {
                const std::string key = {static_cast<char>(c), static_cast<char>(d),
                                         static_cast<char>(e)};
                if (corpus_hash(key, BucketLayout::plain) == 3687) {
                    other = key;
                    break;
                }
            }
    ASSERT_FALSE(other.empty());
    ASSERT_TRUE(image.Insert("ab", 2, 2.5f, BucketLayout::plain));
    EXPECT_EQ(Load(bytes, 304), 1u);
    ASSERT_TRUE(image.Insert(other, 1, 0, BucketLayout::plain));
    EXPECT_EQ(Load(bytes, 304), 1u);  // the same bucket
    EXPECT_EQ(Load(bytes, 296), 2u);
    // "ab" takes 20 bytes at 40200, so the second record starts at 40220, and the bucket now names
    // that one.
    EXPECT_EQ(Load(bytes, 308 + 4 * 3687), 40200u + 20);  // newest first
    EXPECT_EQ(Load(bytes, 0), 40200u + 20 + 24);
    CorpusRecordView record;
    // "ab" is second in its chain by now, so finding it also shows that the newer record links to
    // the older.
    ASSERT_TRUE(image.RecordAt(image.Find("ab", BucketLayout::plain), record));
    EXPECT_EQ(record.count, 2);
    EXPECT_EQ(record.weight, 2.5f);
    EXPECT_NE(image.Find(other, BucketLayout::plain), 0u);
    // "abc" hashes to 3687 * 37 + 99 = 136518, bucket 6869, which is empty.
    EXPECT_EQ(image.Find("abc", BucketLayout::plain), 0u);
}

TEST(CorpusFormat, KatakanaInsertionAdvancesTheStamp) {
    auto bytes = NewCorpus();
    CorpusImage image(bytes.data(), bytes.size());
    Store(bytes, 292, 0xFFFFFFFF);
    ASSERT_TRUE(image.Insert(kTesuto, 1, 0, BucketLayout::split));
    EXPECT_EQ(Load(bytes, 292), 0u);  // wraps
    ASSERT_TRUE(image.Insert("disk", 1, 0, BucketLayout::split));
    // A stamp of 1 here would mean that "disk" had been counted as katakana.
    EXPECT_EQ(Load(bytes, 292), 0u);
}

TEST(CorpusFormat, SizeLimitIsSixtyFourMebibytesExactly) {
    struct Case {
        std::uint32_t used;
        bool accepted;
    };
    // The buffer is as large as the limit, so a smaller capacity cannot be what refuses the
    // record.
    auto bytes = NewCorpus(kCorpusMappingSize);
    for (const Case& c :
         {Case{kCorpusMappingSize - 24, true}, Case{kCorpusMappingSize - 23, false}}) {
        // Setting the used size by hand stands for a nearly full file. "abc" needs 24 bytes: from
        // 24 below the limit it ends exactly there, from 23 below it would pass it by one.
        Store(bytes, 0, c.used);
        CorpusImage image(bytes.data(), bytes.size());
        // Both cases share the buffer, so the record count is compared with its value just before
        // the insertion.
        const std::uint32_t records = Load(bytes, 296);
        EXPECT_EQ(image.Insert("abc", 1, 0, BucketLayout::plain), c.accepted) << c.used;
        EXPECT_EQ(Load(bytes, 0), c.accepted ? kCorpusMappingSize : c.used);
        EXPECT_EQ(Load(bytes, 296), records + (c.accepted ? 1 : 0));
    }
}

TEST(CorpusFormat, DamagedChainsEndInsideTheUsedPart) {
    auto bytes = NewCorpus();
    CorpusImage image(bytes.data(), bytes.size());
    ASSERT_TRUE(image.Insert("ab", 1, 0, BucketLayout::plain));
    // The record points at itself: the walk ends.
    Store(bytes, 40200 + 4, 40200);
    EXPECT_EQ(image.Find("zz", BucketLayout::plain), 0u);
    int visits = 0;
    // One record of 20 bytes allows 20 / 20 + 1 = 2 steps, so the visitor runs twice. Its own cap
    // of 100000 lets the test finish, and fail, should the walk not end by itself.
    image.WalkBucket(3687, [&](const CorpusRecordView&) { return ++visits < 100000; });
    EXPECT_LT(visits, 100000);
    // A bucket past the used size, a record length past it, a used size past
    // the mapping: nothing is read there.
    Store(bytes, 308 + 4 * 3687, 900000);
    EXPECT_EQ(image.Find("ab", BucketLayout::plain), 0u);
    // The bucket is put right again, so that the record length of 4000 is the damage tested next;
    // just 20 bytes are in use from there.
    Store(bytes, 308 + 4 * 3687, 40200);
    Store(bytes, 40200, 4000);
    EXPECT_EQ(image.Find("ab", BucketLayout::plain), 0u);
    // 2 MiB, twice the capacity of the image.
    Store(bytes, 0, 1 << 21);
    EXPECT_EQ(image.UsedSize(), 0u);
    EXPECT_FALSE(image.Insert("cd", 1, 0, BucketLayout::plain));
}

std::vector<unsigned char> NewNolearn() {
    const std::string header = nolearn_header_init();
    std::vector<unsigned char> bytes(kNolearnMappingSize);
    std::memcpy(bytes.data(), header.data(), header.size());
    return bytes;
}

TEST(NolearnFormat, WordLengthAndActiveLimits) {
    auto bytes = NewNolearn();
    NolearnImage image(bytes.data(), bytes.size());
    EXPECT_TRUE(image.Add(std::string(255, 'a')));
    EXPECT_FALSE(image.Add(std::string(256, 'b')));
    // Frees the place the long word took, so the loop can add the full 1024 words.
    image.Remove(std::string(255, 'a'));
    for (int i = 0; i < 1024; ++i) ASSERT_TRUE(image.Add("w" + std::to_string(i))) << i;
    EXPECT_EQ(image.ActiveCount(), 1024u);
    EXPECT_FALSE(image.Add("w1024"));
    EXPECT_FALSE(image.Add(std::string(255, 'a')));  // a removed record is no way round
    image.Remove("w7");
    EXPECT_TRUE(image.Add("w1024"));
}

TEST(NolearnFormat, ReAddingReusesTheRecord) {
    auto bytes = NewNolearn();
    NolearnImage image(bytes.data(), bytes.size());
    ASSERT_TRUE(image.Add("word"));
    EXPECT_FALSE(image.Add("word"));
    EXPECT_EQ(image.ActiveCount(), 1u);
    const std::uint32_t used = image.UsedSize();
    // "word" needs 8 bytes of text and 8 before it, 16 in all.
    EXPECT_EQ(used, 2236u + 16);
    image.Remove("word");
    image.Remove("word");  // not active: nothing changes
    EXPECT_EQ(image.ActiveCount(), 0u);
    EXPECT_TRUE(image.Add("word"));
    EXPECT_EQ(image.UsedSize(), used);
}

TEST(NolearnFormat, PatternsBlockWordsThatContainThem) {
    auto bytes = NewNolearn();
    NolearnImage image(bytes.data(), bytes.size());
    // "<>", "<" and "<ab" are not patterns and act as plain words. If "<>" were one, its empty
    // text would block "xyz" below.
    for (const std::string& entry : {"<" + kTesuto + ">", std::string("<>"), std::string("<"),
                                     std::string("<ab"), std::string("plain")})
        ASSERT_TRUE(image.Add(entry));
    struct Case {
        std::string word;
        bool blocked;
    };
    // A pattern matches anywhere in a word, but its whole text must be there: the first two of its
    // three characters are not enough. Plain entries block an equal word only, so "plainer"
    // passes.
    for (const Case& c : {Case{kTesuto, true}, Case{kDeta + kTesuto + kDeta, true},
                          Case{kTesuto.substr(0, 4), false}, Case{"<ab", true}, Case{"<abc", false},
                          Case{"xyz", false}, Case{"plain", true}, Case{"plainer", false}}) {
        EXPECT_EQ(image.Blocks(c.word), c.blocked) << c.word;
    }
    // A pattern is removed by its full entry, brackets included, not by a word it blocks.
    image.Remove("<" + kTesuto + ">");
    EXPECT_FALSE(image.Blocks(kTesuto));
}

TEST(NolearnFormat, LoopingChainsEnd) {
    auto bytes = NewNolearn();
    NolearnImage image(bytes.data(), bytes.size());
    ASSERT_TRUE(image.Add("ab"));
    Store(bytes, 2236, 2236);  // next points at itself
    // "zz" is not in the list, so Blocks goes on to its walk over all buckets and meets the loop
    // there.
    EXPECT_FALSE(image.Blocks("zz"));
    int visits = 0;
    // The one record takes 12 bytes, which allows 12 / 12 + 1 = 2 visits.
    image.WalkAll([&](const NolearnRecordView&) { return ++visits < 100000; });
    EXPECT_LT(visits, 100000);
}

}  // namespace
}  // namespace je
