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

}  // namespace je
