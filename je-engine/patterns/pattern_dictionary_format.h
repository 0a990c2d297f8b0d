// The paged pattern dictionary (".jpd"): one layout for its writer and its
// readers. A file is an optional 96-byte header (system dictionaries only),
// two page counts, a headword directory of 1000 records and a word directory
// of 200 records, then 2048-byte pages: pattern pages (kind 1) listing the
// patterns sorted by headword, and word-index pages (kind 2) listing the
// Japanese words of the match patterns. Numbers are little-endian, texts
// EUC-JP with a NUL. Every offset and length read from a file is checked
// here; a bad one gives PatternDicCorrupt.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace je::pattern_format {

inline constexpr std::string_view kMagic = "KELVANTOR PATTERN-DIC/SYSTEM";
inline constexpr std::size_t kHeaderSize = 96;
inline constexpr std::size_t kScrambleKeyOffset = 64;
inline constexpr std::size_t kScrambleKeySize = 32;

inline constexpr std::size_t kRecordSize = 104;
inline constexpr std::size_t kKeyFieldSize = 100;  // key and its NUL
inline constexpr std::size_t kHeadwordRecords = 1000;
inline constexpr std::size_t kWordRecords = 200;
// From H, the header's size or 0.
inline constexpr std::size_t kHeadwordDirOffset = 4;
inline constexpr std::size_t kWordDirOffset = kHeadwordDirOffset + kHeadwordRecords * kRecordSize;
inline constexpr std::size_t kPagesOffset = kWordDirOffset + kWordRecords * kRecordSize;
inline constexpr std::size_t kPageSize = 2048;

inline constexpr std::uint8_t kPatternPage = 1;
inline constexpr std::uint8_t kWordPage = 2;

inline constexpr std::size_t kMaxKey = 99;
inline constexpr std::size_t kMaxIndexWord = 39;
inline constexpr std::size_t kMaxBody = 2045;
inline constexpr std::size_t kBodyFixed = 17;  // nine NULs and two numbers

// "パ要" in EUC-JP and its Shift-JIS form, which older files may carry.
inline constexpr std::string_view kElementTag = "\xA5\xD1\xCD\xD7";
inline constexpr std::string_view kElementTagShiftJis = "\x83\x70\x97\x76";

// The preset buckets of a new word directory, in order.
inline constexpr std::array<std::string_view, 12> kWordBuckets = {
    "\xA1\xA1", "\xA4\xA1", "\xA4\xAB", "\xA4\xB5", "\xA4\xBF", "\xA4\xCA",
    "\xA4\xCF", "\xA4\xDE", "\xA4\xE3", "\xA4\xEE", "\xA5\xA1", "\xB0\xA1"};

class PatternDicCorrupt : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One record of either directory; an empty key is a free record.
struct DirRecord {
    std::string key;
    std::int16_t page = -1;
    std::int16_t used = 0;

    bool operator==(const DirRecord&) const = default;
};

DirRecord DecodeDirRecord(std::span<const std::uint8_t, kRecordSize> bytes);
void EncodeDirRecord(const DirRecord& record, std::span<std::uint8_t, kRecordSize> bytes);

// A pattern as the dictionary stores it; the scrambled fields are plain here.
struct PatternEntry {
    std::string midashi;
    std::int32_t id = 0;
    std::int32_t level = 0;
    std::string cat, mp, tp, mpcnst, tpcnst, src, tar, vrange;

    bool operator==(const PatternEntry&) const = default;
};

// The 32 key bytes of a system dictionary, or none for a user dictionary.
using ScrambleKey = std::optional<std::array<std::uint8_t, kScrambleKeySize>>;

// The body of an entry (without its length); its size is the nine text
// lengths plus 17.
std::string EncodeEntryBody(const PatternEntry& entry, const ScrambleKey& key);
// Throws PatternDicCorrupt when a field runs past the body or the body is
// longer than its fields.
PatternEntry DecodeEntryBody(std::span<const std::uint8_t> body, const ScrambleKey& key);
// The headword of a body: its first text (corrupt when it has no NUL).
std::string_view BodyHeadword(std::span<const std::uint8_t> body);

// One word-index entry (without its length byte).
struct IndexEntry {
    std::string word;
    std::string tag;  // EUC-JP form
    std::uint8_t flag = 0;
};
std::string EncodeIndexEntry(const IndexEntry& entry);
IndexEntry DecodeIndexEntry(std::span<const std::uint8_t> bytes);

// The entries of a page in order: (offset of the length, body). A walk stops
// at the end marker or at the end of the page; an entry that runs past the
// page is corrupt. lengthBytes is 2 on pattern pages and 1 on word pages.
struct PageItem {
    std::size_t offset;
    std::span<const std::uint8_t> body;
};
std::vector<PageItem> PageItems(std::span<const std::uint8_t> page, int lengthBytes);
// Where the end marker is (or would be): the end of the last entry.
std::size_t PageEnd(std::span<const std::uint8_t> page, int lengthBytes);

// Where page n starts in a file whose header is headerSize bytes.
inline std::size_t PageOffset(std::size_t headerSize, std::size_t page) {
    return headerSize + kPagesOffset + page * kPageSize;
}

}  // namespace je::pattern_format
