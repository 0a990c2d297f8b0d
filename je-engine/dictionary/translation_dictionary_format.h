// Layout of the Japanese-to-English translation dictionaries (".dic", ".jtd",
// ".jud"), shared by the engine's reader and the dictionary builder. The file
// is a run of 256-byte blocks; block 0 is the header, which names every other
// area by its first block and its length in blocks (16-bit little-endian).
// Inside index records and entries numbers are big-endian; the bucket words of
// the first-character area are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/win32/byte_order.h"

namespace je::tdic_format {

constexpr std::size_t kBlockSize = 256;
constexpr std::size_t kHeaderSize = 256;
constexpr std::string_view kPlainTag = "DUZAV";
// Header bytes 0..127 carry the key half, 128..255 the table half of the scramble.
constexpr std::size_t kHeaderKeyHalf = 128;

// Header fields.
constexpr std::size_t kClassAt = 136;
constexpr std::size_t kFlagsAt = 137;
constexpr std::size_t kFileBlocksAt = 138;
constexpr std::size_t kFirstCharAreaAt = 140;
constexpr std::size_t kIndexAreaAt = 144;
constexpr std::size_t kDataAreaAt = 148;
constexpr std::size_t kCodeTableAreaAt = 216;
constexpr std::size_t kLexiconVersionAt = 224;
constexpr std::size_t kExtraTableAreaAt = 228;
constexpr std::size_t kLastHeaderByteAt = 255;

// Class byte 136.
constexpr std::uint8_t kClassPurposeMask = 0x0F;
constexpr std::uint8_t kClassPurposeJapaneseEnglish = 0x01;
constexpr std::uint8_t kClassNotWordMask = 0x30;
constexpr std::uint8_t kClassDetailMode = 0x40;
constexpr std::uint8_t kClassReadOnlyMemory = 0x80;
// Flags byte 137.
constexpr std::uint8_t kFlagsAddressesConverted = 0x40;
constexpr std::uint8_t kFlagsPerDictionaryOption = 0x80;

// Page shift and address shift of the two page modes.
constexpr int kPlainPageShift = 8;
constexpr int kDetailPageShift = 11;
constexpr int kDetailAddressShift = 4;
constexpr int kMaxEntryPages = 4;

// First-character area.
constexpr std::uint8_t kKindOther = 0;
constexpr std::uint8_t kKindFunctionWord = 1;
constexpr std::size_t kFirstCharTableWords = 7427;
constexpr std::size_t kFirstCharTableAt = 2;
constexpr std::size_t kFirstCharAreaSize = kFirstCharTableAt + 4 * kFirstCharTableWords;
// Form 1 (the function-word dictionary).
constexpr std::size_t kListedCountAt = 1;
constexpr std::size_t kSkipBitmapAt = 2;
constexpr std::size_t kSkipBitmapSize = 929;
constexpr std::size_t kKanaTableAt = 931;
constexpr std::size_t kKanaTableWords = 84;
constexpr std::size_t kListedCodesAt = 1267;
constexpr std::size_t kMaxListedChars = 64;

// Bucket words.
constexpr std::uint32_t kBucketOffsetMask = 0x1FFFFF;
constexpr int kBucketTailShift = 21;
constexpr std::uint32_t kBucketTailMask = 0x1FF;
constexpr std::uint32_t kBucketSubIndex = 1u << 30;
constexpr std::uint32_t kBucketEmpty = 1u << 31;

constexpr std::uint32_t BucketOffset(std::uint32_t word) { return word & kBucketOffsetMask; }
constexpr std::uint32_t BucketTail(std::uint32_t word) {
    return (word >> kBucketTailShift) & kBucketTailMask;
}

// Number (1..7426) of the bucket of a key's first character, both bytes at
// least 0xA1; 0 for a character no bucket holds (rows 0x28..0x2F).
constexpr int kLastBucket = 7426;
constexpr std::uint16_t kHighPrefix = 0xF6FE;  // keys from JIS 0x767E up sort behind it
constexpr int CharacterNumber(std::uint8_t first, std::uint8_t second) {
    const int high = first & 0x7F;
    const int low = second & 0x7F;
    const int code = high << 8 | low;
    if (code >= 0x2800 && code < 0x3021) return 0;
    const int number = code < 0x3021 ? (high - 0x21) * 94 + (low - 0x21) + 1
                                     : (high - 0x30) * 94 + (low - 0x21) + 753;
    return number > kLastBucket ? kLastBucket : number;
}

// Index record, byte 0.
constexpr std::uint8_t kIndexFiller = 0xFF;
constexpr std::uint8_t kIndexHasConnection = 0x80;
constexpr int kIndexLengthShift = 4;
constexpr std::uint8_t kIndexLengthMask = 0x07;
constexpr std::uint8_t kIndexLongLength = 7;
constexpr std::uint8_t kIndexClassMask = 0x0C;
constexpr std::uint8_t kIndexClassNotWord = 0x0C;
constexpr std::uint8_t kIndexFlagBitsMask = 0x03;
constexpr std::uint8_t kIndexSubNumberOnly = 0x02;  // with bit 7: no separate left code
constexpr std::uint32_t kEntryAddressMask = 0x3FFFFF;
constexpr int kEntryPagesShift = 22;
constexpr std::size_t kIndexHeaderSize = 6;
// Longest stored key a record can carry (L = 7 and n = 255).
constexpr std::size_t kMaxStoredKey = 2 * 255 + 14;

// Entry record.
constexpr std::size_t kEntryLabelAt = 0;
constexpr std::size_t kEntryMarksAt = 1;
constexpr std::size_t kEntryPropertiesAt = 2;
constexpr std::size_t kEntryFieldMapAt = 6;
constexpr std::size_t kEntryOffsetsAt = 7;
constexpr int kTargetWordField = 6;
constexpr std::uint8_t kEntryMarkStar = 2;
constexpr std::uint8_t kEntryMarkAmpersand = 3;
constexpr std::uint8_t kEntryMarkS = 1;
constexpr std::uint8_t kEntryMarkP = 2;

// Code table ("attribute-name table").
constexpr std::size_t kCodeTableSize = 12288;
constexpr std::size_t kTargetPosNamesAt = 0;
constexpr std::size_t kSourcePosNamesAt = 512;
constexpr std::size_t kPosClassAt = 1024;
constexpr std::size_t kFlagCountsAt = 1280;
constexpr std::size_t kPropertyGroupsAt = 1480;
constexpr std::size_t kPropertyGroupSize = 12;
constexpr std::size_t kValueNamesAt = 1720;
constexpr std::size_t kNamesAt = 6330;

// Free-extent list: 8-byte records {int32 offset, uint32 length}, offset -1 ends.
constexpr std::size_t kFreeExtentSize = 8;

// An area named by the header: first block and number of blocks.
struct Area {
    std::uint16_t firstBlock = 0;
    std::uint16_t blocks = 0;
    std::size_t Offset() const { return std::size_t{firstBlock} * kBlockSize; }
    std::size_t Size() const { return std::size_t{blocks} * kBlockSize; }
};
inline Area GetArea(std::span<const std::uint8_t> header, std::size_t at) {
    return {byte_order::LoadLittle16(header, at), byte_order::LoadLittle16(header, at + 2)};
}
inline void PutArea(std::span<std::uint8_t> header, std::size_t at, Area area) {
    byte_order::StoreLittle16(header, at, area.firstBlock);
    byte_order::StoreLittle16(header, at + 2, area.blocks);
}

// Byte length of the index record at `bytes` (its first byte not filler), or
// 0 when the record runs past the end.
inline std::size_t IndexRecordSize(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kIndexHeaderSize) return 0;
    const std::uint8_t flags = bytes[0];
    const std::uint8_t lengthCode = (flags >> kIndexLengthShift) & kIndexLengthMask;
    std::size_t size = kIndexHeaderSize;
    std::size_t keyBytes = 2u * lengthCode;
    if (lengthCode == kIndexLongLength) {
        if (bytes.size() < kIndexHeaderSize + 1) return 0;
        keyBytes = 2u * bytes[kIndexHeaderSize] + 14;
        ++size;
    }
    if ((flags & kIndexHasConnection) && !(flags & kIndexSubNumberOnly)) ++size;
    size += keyBytes;
    return size <= bytes.size() ? size : 0;
}

}  // namespace je::tdic_format
