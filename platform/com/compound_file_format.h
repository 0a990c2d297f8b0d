// Layout of a compound file: the header, the special sector numbers and the
// directory entry. We write version 3 (512-byte sectors) and read version 4
// (4096-byte sectors) too. Shared by the reader and the writer; all numbers
// are little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace compound_file::format {

// Header: the first 512 bytes of the file, whatever the sector size.
constexpr std::size_t kHeaderSize = 512;
constexpr std::array<std::uint8_t, 8> kSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t kSignatureAt = 0;
constexpr std::size_t kMinorVersionAt = 24;
constexpr std::size_t kMajorVersionAt = 26;
constexpr std::size_t kByteOrderAt = 28;
constexpr std::size_t kSectorShiftAt = 30;
constexpr std::size_t kMiniSectorShiftAt = 32;
constexpr std::size_t kFatSectorCountAt = 44;
constexpr std::size_t kFirstDirectorySectorAt = 48;
constexpr std::size_t kMiniStreamCutoffAt = 56;
constexpr std::size_t kFirstMiniFatSectorAt = 60;
constexpr std::size_t kMiniFatSectorCountAt = 64;
constexpr std::size_t kFirstDifatSectorAt = 68;
constexpr std::size_t kDifatSectorCountAt = 72;
// The first FAT sectors' numbers; the rest go to DIFAT sectors.
constexpr std::size_t kHeaderDifatAt = 76;
constexpr std::size_t kHeaderDifatEntries = 109;

constexpr std::uint16_t kMinorVersion = 0x003E;
constexpr std::uint16_t kMajorVersion3 = 3;
constexpr std::uint16_t kMajorVersion4 = 4;
constexpr std::uint16_t kByteOrderMark = 0xFFFE;
constexpr std::uint16_t kSectorShift3 = 9;
constexpr std::uint16_t kSectorShift4 = 12;
constexpr std::uint16_t kMiniSectorShift = 6;

constexpr std::size_t kSectorSize = std::size_t{1} << kSectorShift3;  // what we write
constexpr std::size_t kMiniSectorSize = std::size_t{1} << kMiniSectorShift;
// Streams shorter than this live in the mini stream.
constexpr std::uint32_t kMiniStreamCutoff = 4096;

// Sector numbers in the FAT, the mini FAT, the DIFAT and the header.
constexpr std::size_t kSectorNumberSize = 4;
constexpr std::uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;  // DIFSECT
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;    // FATSECT
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;   // ENDOFCHAIN
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;   // FREESECT

// Sectors are numbered from the one after the header, which takes a whole
// sector of its own.
constexpr std::uint64_t SectorOffset(std::uint64_t index, std::size_t sectorSize) {
    return (index + 1) * sectorSize;
}

// A FAT or mini FAT sector is all sector numbers; a DIFAT sector holds one
// fewer and, last, the link to the next DIFAT sector.
constexpr std::size_t SectorNumbersPerSector(std::size_t sectorSize) {
    return sectorSize / kSectorNumberSize;
}

// Directory entry: 128 bytes, four to a 512-byte sector. Entries are linked
// by their index in the directory.
constexpr std::size_t kEntrySize = 128;
constexpr std::size_t kEntryNameAt = 0;  // UTF-16 with a terminating NUL
constexpr std::size_t kEntryNameCapacity = 64;
constexpr std::size_t kEntryNameLengthAt = 64;  // in bytes, with the NUL
constexpr std::size_t kEntryTypeAt = 66;
constexpr std::size_t kEntryColorAt = 67;
constexpr std::size_t kEntryLeftSiblingAt = 68;
constexpr std::size_t kEntryRightSiblingAt = 72;
constexpr std::size_t kEntryChildAt = 76;
constexpr std::size_t kEntryClsidAt = 80;
constexpr std::size_t kEntryStateBitsAt = 96;
constexpr std::size_t kEntryCreatedAt = 100;   // FILETIME ticks
constexpr std::size_t kEntryModifiedAt = 108;  // FILETIME ticks
constexpr std::size_t kEntryStartSectorAt = 116;
constexpr std::size_t kEntryStreamSizeAt = 120;  // 64-bit; version 3 uses the low half

constexpr std::uint32_t kNoStream = 0xFFFFFFFF;  // NOSTREAM: no sibling or child

constexpr std::uint8_t kTypeStorage = 1;
constexpr std::uint8_t kTypeStream = 2;
constexpr std::uint8_t kTypeRoot = 5;

constexpr std::uint8_t kColorRed = 0;
constexpr std::uint8_t kColorBlack = 1;

// The root entry's name; the root storage's own name is not stored.
constexpr std::u16string_view kRootEntryName = u"Root Entry";

static_assert(kHeaderDifatAt + kHeaderDifatEntries * kSectorNumberSize == kHeaderSize);
static_assert(kEntryNameAt + kEntryNameCapacity == kEntryNameLengthAt);
static_assert(kEntryStreamSizeAt + 8 == kEntrySize);
static_assert(kSectorSize % kEntrySize == 0);

}  // namespace compound_file::format
