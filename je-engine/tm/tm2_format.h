// Layout of the second-format memory files: four files (records, index
// "2", postings "3", keyword "4") that start with the same 24 bytes; every
// number is a big-endian 32-bit word but the 16-bit field lengths of records.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "je-engine/tm/tm_status.h"

namespace je::tm2 {

constexpr char kSignature[] = "KELVANTOR TM2\r\n";  // with its NUL: 16 bytes
constexpr unsigned char kByteOrderMark[4] = {0, 0, 1, 2};
constexpr unsigned char kVersionMark[4] = {0, 0, 1, 1};
constexpr int kCommonSize = 24;
constexpr int kHeaderSize = 256;
constexpr int kHashSlots = 8009;
constexpr int kTableStart = 256;                          // both hash tables
constexpr int kAreaStart = kTableStart + 4 * kHashSlots;  // entry rows, keyword area
constexpr int kRowSize = 12;
constexpr int kRecordLimit = 5000;
constexpr int kReuseSlack = 50;  // a free slot this much longer is no exact fit
constexpr int kKeywordHeadSize = 20;

// Index header words.
constexpr int kSystemFlag = 24;
constexpr int kLanguage = 28;
constexpr int kFlags = 32;
constexpr int kRecordsEnd = 36;
constexpr int kEntryCount = 40;
constexpr int kFreeHead = 44;
constexpr int kMakerArea = 48;
constexpr int kMakerAreaSize = 208;
constexpr int kMakerLineLength = 34;
constexpr std::int32_t kNewFlags = 4;  // keywords cut into three-character pieces
// Postings and keyword header words.
constexpr int kPostingsEnd = 24;
constexpr int kKeywordCount = 24;
constexpr int kKeywordUsed = 28;

// Record field tags.
enum Tag : unsigned char {
    kTagSource = 0,
    kTagTarget = 1,
    kTagKeywords = 2,
    kTagSourceKeys = 3,
    kTagTargetKeys = 4,
    kTagEnd = 255
};

// Keyword record words (offsets in the record).
constexpr int kKeywordId = 0;
constexpr int kKeywordNext = 4;
constexpr int kKeywordBlock = 8;
constexpr int kKeywordBlockSize = 12;
constexpr int kKeywordPostings = 16;

inline std::int32_t get_be32(const unsigned char* p) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) |
                                     (p[2] << 8) | p[3]);
}
inline void put_be32(unsigned char* p, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

inline std::vector<unsigned char> be_words(std::initializer_list<std::int32_t> words) {
    std::vector<unsigned char> bytes(4 * words.size());
    std::size_t at = 0;
    for (std::int32_t word : words) put_be32(&bytes[4 * at++], word);
    return bytes;
}

// Reads `count` words and throws 13 on one outside [low, high].
template <typename File>
std::vector<std::int32_t> read_words(const File& file, std::uint64_t offset, std::size_t count,
                                     std::int32_t low, std::int32_t high) {
    std::vector<unsigned char> raw(4 * count);
    file.ReadAt(offset, raw.data(), raw.size());
    std::vector<std::int32_t> words(count);
    for (std::size_t i = 0; i < count; ++i) {
        words[i] = get_be32(&raw[4 * i]);
        if (words[i] < low || words[i] > high) throw TmFailure(kTmCorrupt);
    }
    return words;
}

using Header = std::array<unsigned char, kHeaderSize>;

// File `file` (1 to 4) of the memory at `path`: the path itself for the
// records, with "2", "3" or "4" appended for the others.
inline std::string file_name(const std::string& path, int file) {
    return file == 1 ? path : path + std::to_string(file);
}

}  // namespace je::tm2
