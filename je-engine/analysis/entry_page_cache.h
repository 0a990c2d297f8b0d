// The data-area pages entries were read from, kept unscrambled so a word met
// again costs no read. Keyed by slot, first page and page count; the owner
// clears it whenever the files it came from close or reload.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace je {

class EntryPageCache {
  public:
    struct Key {
        int slot = 0;
        std::size_t pageStart = 0;
        std::size_t size = 0;
        bool operator==(const Key&) const = default;
    };

    // The cached bytes, or none (an empty span) on a miss.
    std::span<const std::uint8_t> Find(const Key& key) const;
    // Stores the bytes of `key`; the span stays valid until Clear.
    std::span<const std::uint8_t> Insert(const Key& key, std::vector<std::uint8_t> bytes);
    void Clear() { pages_.clear(); }

  private:
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return std::hash<std::size_t>{}(key.pageStart * 131 + key.size * 31 +
                                            static_cast<std::size_t>(key.slot));
        }
    };
    std::unordered_map<Key, std::vector<std::uint8_t>, KeyHash> pages_;
};

// A dictionary's data area read a block at a time, each block when an entry
// is first read from it, and kept unscrambled: the whole development set
// reads entries from nearly every block of every common dictionary, and one
// read of a block is far cheaper than a read of each entry's pages. The room
// for the whole area is the owner's (see TranslationDictionaries, which
// holds the areas of all its dictionaries in one AreaMemory); only what is
// read is committed.
class EntryAreaBlocks {
  public:
    // A multiple of the scramble table, so a block unscrambles as a read of
    // any of its pages would.
    static constexpr std::size_t kBlockBytes = 16384;

    bool Sized() const { return sized_; }
    // Empty, for an area as large as `room`, which stays the caller's and
    // must outlive the reads; no room refuses every read.
    void Reset(std::span<std::uint8_t> room);
    void Clear() { *this = EntryAreaBlocks{}; }
    // Bytes [at, at + size) of the area, reading each block they touch that
    // is not in yet with fill(blockStart, bytes), which reads and unscrambles
    // it and tells whether it could; empty when a block could not be read or
    // the bytes do not lie in the area.
    template <typename Fill>
    std::span<const std::uint8_t> Bytes(std::size_t at, std::size_t size, Fill&& fill) {
        if (size == 0 || at > size_ || size > size_ - at) return {};
        for (std::size_t block = at / kBlockBytes; block <= (at + size - 1) / kBlockBytes;
             ++block) {
            if (state_[block] == kRead) continue;
            if (state_[block] == kFailed) return {};
            const std::size_t start = block * kBlockBytes;
            const std::span<std::uint8_t> bytes(room_.data() + start,
                                                std::min(kBlockBytes, size_ - start));
            state_[block] = fill(start, bytes) ? kRead : kFailed;
            if (state_[block] == kFailed) return {};
        }
        return {room_.data() + at, size};
    }

  private:
    enum State : std::uint8_t { kNotRead, kRead, kFailed };
    bool sized_ = false;
    std::size_t size_ = 0;
    std::span<std::uint8_t> room_;
    std::vector<State> state_;  // per block
};

}  // namespace je
