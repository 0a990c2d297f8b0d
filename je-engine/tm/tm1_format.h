// Layout of the first-format memory files: little-endian numbers; the data
// file starts with the first 20 bytes of the index header.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/win32/byte_order.h"

namespace je::tm1 {

constexpr char kSignature[] = "KELVANTOR TM\r\n";
constexpr std::size_t kSignatureLength = 14;
constexpr std::uint16_t kByteOrderWord = 258;
constexpr std::uint16_t kVersion = 256;
constexpr int kHeaderSize = 256;
constexpr int kDataHeaderSize = 20;
constexpr int kHashSlots = 8009;
constexpr int kSparseLimit = 4004;  // fewer used slots than this: sparse form
constexpr int kSlotsPerBlock = 256;
constexpr int kBlockSize = 2048;
constexpr int kFirstBlock = 2048;
constexpr int kFreeGrowth = 10;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFFu;

// Header field offsets.
constexpr int kByteOrder = 16;
constexpr int kVersionWord = 18;
constexpr int kSystemFlag = 20;
constexpr int kHashForm = 28;
constexpr int kSparsePairs = 32;
constexpr int kBlockCount = 36;
constexpr int kRecordCount = 40;
constexpr int kSlotAreaEnd = 44;
constexpr int kDataEnd = 48;
constexpr int kFreeCapacity = 52;
constexpr int kFreeCount = 56;
constexpr int kMakerArea = 60;
constexpr int kMakerAreaSize = 196;
constexpr int kMakerLineLength = 34;
// Where the scramble of a system memory's records takes its first key byte.
constexpr int kScrambleStart = 35;
constexpr int kScrambledBytes = 196;

}  // namespace je::tm1

namespace je {

struct Tm1Header {
    std::array<unsigned char, tm1::kHeaderSize> bytes{};

    std::int32_t I32(int offset) const {
        return static_cast<std::int32_t>(byte_order::LoadLittle32(bytes, offset));
    }
    void SetI32(int offset, std::int32_t value) {
        byte_order::StoreLittle32(bytes, offset, static_cast<std::uint32_t>(value));
    }
    std::uint16_t U16(int offset) const { return byte_order::LoadLittle16(bytes, offset); }
    void SetU16(int offset, std::uint16_t value) {
        byte_order::StoreLittle16(bytes, offset, value);
    }
};

}  // namespace je
