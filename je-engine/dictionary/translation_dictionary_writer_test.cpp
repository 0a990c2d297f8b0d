#include "je-engine/dictionary/translation_dictionary_writer.h"

#include <gtest/gtest.h>

#include <span>

#include "je-engine/dictionary/translation_dictionary_format.h"
#include "platform/win32/byte_order.h"
#include "platform/win32/file_fault_for_tests.h"
#include "platform/win32/system_error.h"
#include "platform/win32/temp_dir_for_tests.h"

namespace je {
namespace {

using namespace tdic_format;
using win32::testing::ExpectSaved;
using win32::testing::FailEachStepInTurn;
using win32::testing::FolderContents;
using win32::testing::ScopedFileFault;

TranslationDictionaryWord Word(std::string key) {
    TranslationDictionaryWord word;
    word.key = std::move(key);
    word.sourcePos = "\xCC\xBE";  // 名
    word.label = "n";
    word.targetWords = "x\tn\n";
    return word;
}

struct Plain {
    std::vector<std::uint8_t> file;
    std::span<const std::uint8_t> Area(std::size_t at) const {
        const auto area = GetArea(std::span(file).first(kHeaderSize), at);
        return std::span(file).subspan(area.Offset(), area.Size());
    }
    std::uint32_t Bucket(int number) const {
        return byte_order::LoadLittle32(Area(kFirstCharAreaAt), kFirstCharTableAt + 4 * number);
    }
};

Plain BuildPlain(const std::vector<TranslationDictionaryWord>& words) {
    TranslationDictionaryLayout layout;
    layout.scrambled = false;
    TranslationDictionaryWriter writer(layout);
    for (const auto& word : words) writer.Add(word);
    return {writer.Build()};
}

TEST(TranslationDictionaryWriter, BucketsRecordsAndLongKeys) {
    const std::string gaku = "\xB3\xD8";  // 学, bucket of row 0x33
    std::string eight = gaku;
    for (int i = 0; i < 7; ++i) eight += "\xA4\xA2";  // あ
    const Plain plain = BuildPlain({Word(gaku), Word(eight), Word("\xF7\xA1\xA4\xA2")});
    EXPECT_EQ(std::string(plain.file.begin(), plain.file.begin() + 5), "DUZAV");
    EXPECT_EQ(plain.file[kLastHeaderByteAt], 0xFF);
    EXPECT_EQ(byte_order::LoadLittle16(plain.file, kFileBlocksAt) * kBlockSize, plain.file.size());

    const int number = CharacterNumber(0xB3, 0xD8);
    const std::uint32_t word = plain.Bucket(number);
    EXPECT_FALSE(word & kBucketEmpty);
    // The one-character record forms the tail of its bucket: 6 bytes.
    EXPECT_EQ(BucketTail(word), 6u);
    // An empty bucket carries the offset of the bucket after it.
    EXPECT_TRUE(plain.Bucket(number - 1) & kBucketEmpty);
    EXPECT_EQ(BucketOffset(plain.Bucket(number - 1)), BucketOffset(plain.Bucket(number - 2)));
    // The eight-character key: length code 7, n = 0, a 14-byte stored key.
    const auto index = plain.Area(kIndexAreaAt);
    const auto record = index.subspan(BucketOffset(word));
    EXPECT_EQ(record[0] >> kIndexLengthShift & kIndexLengthMask, kIndexLongLength);
    EXPECT_EQ(record[kIndexHeaderSize], 0);
    EXPECT_EQ(IndexRecordSize(record), kIndexHeaderSize + 1 + 14);
    // A key from JIS 0x767E up sits whole in the last bucket.
    const auto high = index.subspan(BucketOffset(plain.Bucket(kLastBucket)));
    EXPECT_EQ(IndexRecordSize(high), kIndexHeaderSize + 4);
    EXPECT_EQ(high[kIndexHeaderSize], 0xF7);
}

TEST(TranslationDictionaryWriter, RefusesWhatTheFormatCannotHold) {
    TranslationDictionaryWriter writer(TranslationDictionaryLayout{});
    for (const char* key : {"", "a", "\xB3", "\xA8\xA1", "\xB3\xD8\x41\x41"}) {
        EXPECT_THROW(writer.Add(Word(key)), DictionaryBuildError) << key;
    }
    // Target words are ASCII and two-byte characters: a supplementary ō, a
    // half-width kana or half a character would be stray bytes in a translation.
    for (const char* text :
         {"Tar\x8F\xAB\xD7\tnam\n", "\x8E\xB1\tn\n", "x\xA4\tn\n", "\xA4\xA2\xA4"}) {
        TranslationDictionaryWord word = Word("\xB3\xD8");
        word.targetWords = text;
        EXPECT_THROW(writer.Add(word), DictionaryBuildError) << text;
    }
    TranslationDictionaryWord accepted = Word("\xB3\xD8");
    accepted.targetWords = "Taro \xA1\xCA\xC2\xC0\xCF\xBA\xA1\xCB\tnam\n";  // Taro （太郎）
    EXPECT_NO_THROW(writer.Add(accepted));
    TranslationDictionaryWord word = Word("\xB3\xD8");
    word.targetWords = std::string(2000, 'x');
    writer.Add(word);
    EXPECT_THROW(writer.Build(), DictionaryBuildError);  // longer than four pages

    // Entries: a rule field must start with its own size; a detail-mode
    // dictionary's target words must pack into 256 bytes.
    TranslationDictionaryLayout detail;
    detail.detailMode = true;
    auto entryRefused = [](TranslationDictionaryLayout layout, TranslationDictionaryWord entry) {
        TranslationDictionaryWriter one(layout);
        one.Add(std::move(entry));
        one.Build();
    };
    for (const char* field : {"",
                              "\x00\x05"
                              "abcd",
                              "\x00\x03"
                              "abcd"}) {
        TranslationDictionaryWord ruled = Word("\xB3\xD8");
        ruled.ruleFields[5] = field;
        EXPECT_THROW(entryRefused({}, ruled), DictionaryBuildError) << field;
    }
    TranslationDictionaryWord packed = Word("\xB3\xD8");
    packed.targetWords = std::string(255, 'x');
    EXPECT_NO_THROW(entryRefused({}, packed));
    EXPECT_THROW(entryRefused(detail, packed), DictionaryBuildError);
    packed.targetWords = std::string(254, 'x');
    EXPECT_NO_THROW(entryRefused(detail, packed));
}

// Whichever step of writing the file fails, Write throws with its errno and
// the folder keeps the dictionary of before, with no temporary file; only a
// failed flush of the folder after the rename leaves the new one in place.
TEST(TranslationDictionaryWriter, FailedWriteKeepsTheFileOfBefore) {
    win32::testing::TempDir dir;
    TranslationDictionaryLayout layout;
    layout.scrambled = false;
    TranslationDictionaryWriter writer(layout);
    writer.Write(dir / "user.jud");
    int words = 0;
    FailEachStepInTurn(ENOSPC, [&](const ScopedFileFault& fault) {
        const auto before = FolderContents(dir.Path());
        std::string key = "\xB3\xD8";  // 学, then more and more あ
        for (int i = 0; i < words; ++i) key += "\xA4\xA2";
        writer.Add(Word(key));
        ++words;
        try {
            writer.Write(dir / "user.jud");
            EXPECT_FALSE(fault.Fired());
        } catch (const win32::FileSystemError& error) {
            EXPECT_TRUE(fault.Fired());
            EXPECT_EQ(error.code().value(), ENOSPC);
        }
        const std::vector<std::uint8_t> built = writer.Build();
        ExpectSaved(dir.Path(), before, fault, "user.jud", std::string(built.begin(), built.end()));
    });
}

}  // namespace
}  // namespace je
