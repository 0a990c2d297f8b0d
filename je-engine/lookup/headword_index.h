// Where the index records of one dictionary lie, run by run, so a lookup
// binary-searches a first-character run instead of reading it from the
// start. Built from the dictionary's index area when it opens (the other
// dictionaries' runs go through it into the merged index); holds offsets
// into that area, never its bytes.
// A run whose keys do not sort descending, or that holds an empty key or a
// zero byte in one, is marked unsorted and left to the caller's sequential
// scan.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "je-engine/dictionary/translation_dictionary_format.h"
#include "je-engine/lookup/field_bytes.h"

namespace je {

// One index record: its size and where its key lies, relative to the
// record's own start.
struct IndexRecord {
    std::size_t size = 0;
    std::size_t keyAt = 0;
    std::size_t keyBytes = 0;
};

// The record at `bytes` (its first byte not filler); size 0 when it runs past
// the end. Inline: the index scans read record after record.
inline IndexRecord ReadIndexRecord(std::span<const std::uint8_t> bytes) {
    using namespace tdic_format;
    IndexRecord record;
    record.size = IndexRecordSize(bytes);
    if (record.size == 0) return record;
    const std::uint8_t lengthCode = bytes[0] >> kIndexLengthShift & kIndexLengthMask;
    record.keyBytes =
        lengthCode == kIndexLongLength ? 2u * bytes[kIndexHeaderSize] + 14 : 2u * lengthCode;
    record.keyAt = record.size - record.keyBytes;
    return record;
}

// A first-character run of the index area: its first-character table word,
// the word that ends it (the previous bucket's) and a number of the caller's
// that tells it from the dictionary's other runs.
struct IndexRun {
    std::uint32_t word = 0;
    std::uint32_t end = 0;
    std::uint32_t number = 0;
};

// The first eight bytes of a key, big-endian, zeros after a shorter key:
// keys without zero bytes order as their heads do, up to eight bytes.
inline std::uint64_t KeyHead(std::string_view key) {
    std::uint64_t head;
    if (key.size() >= 8) {
        // Most texts looked up run on past eight bytes: one read.
        std::memcpy(&head, key.data(), 8);
    } else {
        std::array<unsigned char, 8> bytes{};
        std::memcpy(bytes.data(), key.data(), key.size());
        std::memcpy(&head, bytes.data(), 8);
    }
    if constexpr (std::endian::native == std::endian::little) head = __builtin_bswap64(head);
    return head;
}

// KeyHead of a key of `keyBytes` bytes at `at`, where eight bytes can be read.
inline std::uint64_t LoadKeyHead(const std::uint8_t* at, std::size_t keyBytes) {
    std::uint64_t head;
    std::memcpy(&head, at, 8);
    if constexpr (std::endian::native == std::endian::little) head = __builtin_bswap64(head);
    if (keyBytes >= 8) return head;
    return keyBytes == 0 ? 0 : head & ~std::uint64_t{0} << (64 - 8 * keyBytes);
}

// KeyHead of the `keyBytes` bytes at `at` of `area`: one eight-byte read
// where the area holds eight bytes from there, the bytes past the key masked.
inline std::uint64_t KeyHeadAt(std::span<const std::uint8_t> area, std::size_t at,
                               std::size_t keyBytes) {
    if (area.size() < 8 || at > area.size() - 8)
        return KeyHead({reinterpret_cast<const char*>(area.data() + at), keyBytes});
    return LoadKeyHead(area.data() + at, keyBytes);
}

class HeadwordIndex {
  public:
    struct Record {
        std::uint32_t at = 0;  // offset into the index area
        std::uint16_t size = 0;
        std::uint16_t keyBytes = 0;  // the key ends the record
        std::uint64_t head = 0;      // KeyHead of the key
        std::string_view Key(std::span<const std::uint8_t> index) const {
            return {reinterpret_cast<const char*>(index.data() + at + size - keyBytes), keyBytes};
        }
        int Compare(std::span<const std::uint8_t> index, std::string_view text,
                    std::uint64_t textHead) const {
            return CompareKey(
                *this, [&] { return Key(index); }, text, textHead);
        }
    };
    // Orders a record's key (`key()` gives it) against `text`, whose KeyHead
    // is `textHead`; most keys part within their heads, without a read of
    // the key's bytes.
    template <typename Keyed, typename KeyOf>
    static int CompareKey(const Keyed& record, KeyOf&& key, std::string_view text,
                          std::uint64_t textHead) {
        if (record.head != textHead) return record.head < textHead ? -1 : 1;
        if (record.keyBytes <= 8 && text.size() <= 8)
            return (record.keyBytes > text.size()) - (record.keyBytes < text.size());
        return key().compare(text);
    }
    struct Run {
        std::span<const Record> records;  // in file order
        bool sorted = false;
    };

    void Build(std::span<const std::uint8_t> index, std::span<const IndexRun> runs);
    // Calls visit(Record) for each record of one run: whether the run sorts,
    // or none (and no visit) when its bounds do not lie in the index area.
    template <typename Visit>
    static std::optional<bool> ScanRun(std::span<const std::uint8_t> index, const IndexRun& run,
                                       Visit&& visit);
    // Calls visit(Record) for each record from byte `begin` of the index area
    // up to `end`: filler skipped, a cut record ends it.
    template <typename Visit>
    static void ForEachRecord(std::span<const std::uint8_t> index, std::size_t begin,
                              std::size_t end, Visit&& visit);
    void Clear();
    // The run that `run` names; unsorted and empty when it was not indexed.
    Run Find(const IndexRun& run) const;

    // The records of a sorted run whose key is a prefix of `key` of at least
    // `minimumChars` characters (and one), in file order: longest first.
    // `visit` takes each Record and returns false to stop.
    template <typename Visit>
    static bool ForEachPrefix(std::span<const std::uint8_t> index, const Run& run,
                              std::string_view key, std::size_t minimumChars, Visit&& visit) {
        return ForEachPrefixOf(
            run.records, [index](const Record& record) { return record.Key(index); }, key,
            minimumChars, visit);
    }
    // The same over records of any kind with `head` and `keyBytes`, sorted
    // descending by key; `keyOf` gives a record's key.
    template <typename Keyed, typename KeyOf, typename Visit>
    static bool ForEachPrefixOf(std::span<const Keyed> records, KeyOf&& keyOf, std::string_view key,
                                std::size_t minimumChars, Visit&& visit);

    // The first record from `from` on whose key does not sort above `text`,
    // over records sorted descending by key.
    template <typename Keyed, typename KeyOf>
    static std::size_t FirstNotAbove(std::span<const Keyed> records, KeyOf& keyOf,
                                     std::string_view text, std::size_t from) {
        return FirstNotAbove(records, keyOf, text, KeyHead(text), from);
    }
    // The same, given the KeyHead of `text`.
    template <typename Keyed, typename KeyOf>
    static std::size_t FirstNotAbove(std::span<const Keyed> records, KeyOf& keyOf,
                                     std::string_view text, std::uint64_t textHead,
                                     std::size_t from) {
        std::size_t low = from;
        std::size_t high = records.size();
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            const Keyed& record = records[middle];
            if (CompareKey(
                    record, [&] { return keyOf(record); }, text, textHead) > 0)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }

    // The most bytes that `key` shares with the start of a record's key, over
    // records sorted descending by key (`keyOf` gives a record's key): a
    // neighbour of the key's place in the order shares the most.
    template <typename Keyed, typename KeyOf>
    static std::size_t LongestSharedStart(std::span<const Keyed> records, KeyOf&& keyOf,
                                          std::string_view key) {
        // The heads tell most of it, without a read of the key's bytes.
        const std::uint64_t keyHead = KeyHead(key);
        const std::size_t low = FirstNotAbove(records, keyOf, key, keyHead, 0);
        const auto shared = [&](const Keyed& record) {
            const std::size_t limit = std::min<std::size_t>(record.keyBytes, key.size());
            if (const std::uint64_t differ = record.head ^ keyHead; differ != 0)
                return std::min<std::size_t>(std::countl_zero(differ) / 8, limit);
            if (limit <= 8) return limit;
            const std::string_view other = keyOf(record);
            std::size_t n = 8;
            while (n < limit && other[n] == key[n]) ++n;
            return n;
        };
        std::size_t most = 0;
        if (low > 0) most = shared(records[low - 1]);
        if (low < records.size()) most = std::max(most, shared(records[low]));
        return most;
    }

  private:
    // Whether a key holds a zero byte; `head` is its KeyHead.
    static bool HoldsZeroByte(std::string_view key, std::uint64_t head) {
        if (key.size() > 8 && HoldsZeroPast8(key)) return true;
        // Past a shorter key the head's bytes are set, so only the key's can be zero.
        const std::size_t n = std::min<std::size_t>(key.size(), 8);
        const std::uint64_t bytes = n == 8 ? head : head | ~std::uint64_t{0} >> (8 * n);
        return ZeroBytesFromFirst(bytes) != 0;
    }
    // Whether a key of more than eight bytes holds a zero byte past its
    // eighth, read eight bytes at a time (the last read ends with the key).
    static bool HoldsZeroPast8(std::string_view key) {
        for (std::size_t at = 8; at < key.size(); at += 8) {
            const std::size_t from = std::min(at, key.size() - 8);
            std::uint64_t bytes;
            std::memcpy(&bytes, key.data() + from, 8);
            if (ZeroBytesFromFirst(bytes) != 0) return true;
        }
        return false;
    }
    struct Entry {
        std::uint64_t run = 0;  // table word, then end word
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        bool sorted = false;
    };
    std::vector<Record> records_;
    std::vector<Entry> runs_;
    std::vector<std::uint32_t> byNumber_;  // run number -> runs_ position
};

template <typename Visit>
void HeadwordIndex::ForEachRecord(std::span<const std::uint8_t> index, std::size_t begin,
                                  std::size_t end, Visit&& visit) {
    using namespace tdic_format;
    // Every run of every first character a lookup reaches is walked here:
    // each header is decoded once, as IndexRecordSize would.
    const std::uint8_t* const bytes = index.first(end).data();
    // Where the area runs on eight bytes past `end`, every head is read in one piece.
    const bool headsInArea = index.size() >= 8 && end <= index.size() - 8;
    std::size_t at = begin;
    while (at < end) {
        const std::uint8_t flags = bytes[at];
        if (flags == kIndexFiller) {
            ++at;
            continue;
        }
        const unsigned lengthCode = flags >> kIndexLengthShift & kIndexLengthMask;
        std::size_t size =
            kIndexHeaderSize + ((flags & kIndexHasConnection) && !(flags & kIndexSubNumberOnly));
        std::size_t keyBytes = 2u * lengthCode;
        if (lengthCode == kIndexLongLength) {
            if (end - at <= kIndexHeaderSize) break;
            keyBytes = 2u * bytes[at + kIndexHeaderSize] + 14;
            ++size;
        }
        size += keyBytes;
        if (size > end - at) break;
        // The head may read on past `end`, never past the area.
        const std::size_t keyAt = at + size - keyBytes;
        visit(Record{static_cast<std::uint32_t>(at), static_cast<std::uint16_t>(size),
                     static_cast<std::uint16_t>(keyBytes),
                     headsInArea ? LoadKeyHead(bytes + keyAt, keyBytes)
                                 : KeyHeadAt(index, keyAt, keyBytes)});
        at += size;
    }
}

template <typename Visit>
std::optional<bool> HeadwordIndex::ScanRun(std::span<const std::uint8_t> index, const IndexRun& run,
                                           Visit&& visit) {
    using namespace tdic_format;
    const std::size_t start = BucketOffset(run.word);
    const std::size_t end = BucketOffset(run.end);
    const std::size_t tail = BucketTail(run.word);
    if (end > index.size() || start > end || end - start < tail) return std::nullopt;
    const std::size_t bodyEnd = end - tail;
    std::size_t at = start;
    if (run.word & kBucketSubIndex) {
        if (bodyEnd == start) return std::nullopt;
        at += index[start] ? 2u * index[start] - 1 : 1;
    }
    bool sorted = true;
    // The record before, as the head of a key and where the key lies; a key
    // above every key at first.
    std::uint64_t previousHead = ~std::uint64_t{0};
    std::size_t previousAt = 0;
    std::size_t previousBytes = 0;
    bool first = true;
    ForEachRecord(index, at, bodyEnd, [&](const Record& record) {
        // Keys without zero bytes order as their heads do: the bytes are read
        // only when the heads agree.
        if (sorted) {
            const std::size_t keyAt = record.at + record.size - record.keyBytes;
            sorted = record.keyBytes != 0 &&
                     !HoldsZeroByte(
                         {reinterpret_cast<const char*>(index.data() + keyAt), record.keyBytes},
                         record.head) &&
                     (first || record.head < previousHead ||
                      (record.head == previousHead &&
                       record.Compare(index,
                                      {reinterpret_cast<const char*>(index.data() + previousAt),
                                       previousBytes},
                                      previousHead) <= 0));
            previousAt = keyAt;
            previousBytes = record.keyBytes;
        }
        first = false;
        previousHead = record.head;
        visit(record);
    });
    return sorted;
}

template <typename Keyed, typename KeyOf, typename Visit>
bool HeadwordIndex::ForEachPrefixOf(std::span<const Keyed> records, KeyOf&& keyOf,
                                    std::string_view key, std::size_t minimumChars, Visit&& visit) {
    const std::size_t floor = 2 * std::max<std::size_t>(minimumChars, 1);
    std::size_t length = key.size() & ~std::size_t{1};
    std::size_t at = 0;
    while (length >= floor) {
        const std::string_view prefix = key.substr(0, length);
        const std::uint64_t prefixHead = KeyHead(prefix);
        // Keys sort descending: skip those above the prefix.
        at = FirstNotAbove(records, keyOf, prefix, prefixHead, at);
        if (at == records.size()) break;
        // A key of eight bytes or fewer is all in its head: such keys are
        // told apart without a read of their bytes.
        const Keyed& first = records[at];
        const auto sameKey = [&](const Keyed& record) {
            return record.keyBytes == first.keyBytes && record.head == first.head &&
                   (first.keyBytes <= 8 || keyOf(record) == keyOf(first));
        };
        const bool isPrefix =
            first.keyBytes <= prefix.size() &&
            (first.keyBytes <= 8
                 ? first.keyBytes > 0 &&
                       first.head == (prefixHead & ~std::uint64_t{0} << (64 - 8 * first.keyBytes))
                 : prefix.starts_with(keyOf(first)));
        if (isPrefix) {
            const std::size_t foundBytes = first.keyBytes;
            for (; at < records.size() && sameKey(records[at]); ++at) {
                if (foundBytes >= floor && !visit(records[at])) return false;
            }
            length = foundBytes - 2;
        } else {
            const std::string_view found = keyOf(first);
            // Shorter prefixes sort below this key; longer ones cannot follow it.
            // Within the prefix: a table that does not sort still ends the walk.
            std::size_t common = 0;
            const std::size_t within = std::min(found.size(), prefix.size());
            while (common + 1 < within && found[common] == prefix[common] &&
                   found[common + 1] == prefix[common + 1]) {
                common += 2;
            }
            length = common;
        }
    }
    return true;
}

}  // namespace je
