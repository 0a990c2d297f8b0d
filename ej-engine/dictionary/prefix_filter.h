// A Bloom filter over every beginning of a set of texts. Most words a lookup
// is asked for begin no text of a dictionary: a word whose hash the filter
// has not seen neither is one of its texts nor begins one, and is turned
// away without a search. The owner folds the units of texts and words to the
// collation of its lookups before hashing them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ej {

// The hashes of the successive beginnings of a text, one unit at a time. A
// unit hashes by its value, so an ASCII byte and the same UTF-16 unit give
// the same hash.
class PrefixHash {
  public:
    std::uint64_t Add(std::uint32_t unit) {
        hash_ = (hash_ ^ unit) * kPrime;
        return hash_;
    }

  private:
    static constexpr std::uint64_t kOffsetBasis = 14695981039346656037ull;
    static constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t hash_ = kOffsetBasis;
};

// How many different beginnings texts in sorted order have: each adds those
// it does not share with the one before.
template <class Text>
std::size_t DistinctPrefixCount(const std::vector<Text>& sorted) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        std::size_t shared = 0;
        if (i > 0) {
            const auto& previous = sorted[i - 1];
            while (shared < previous.size() && shared < sorted[i].size() &&
                   previous[shared] == sorted[i][shared]) {
                ++shared;
            }
        }
        count += sorted[i].size() - shared;
    }
    return count;
}

class PrefixFilter {
  public:
    // Sized for that many beginnings; more may be added at a higher rate of
    // false answers.
    explicit PrefixFilter(std::size_t prefixCount);
    // A filter's blocks are pointed at, not only owned (see Stored).
    PrefixFilter(const PrefixFilter&) = delete;
    PrefixFilter& operator=(const PrefixFilter&) = delete;
    PrefixFilter(PrefixFilter&&) = default;
    PrefixFilter& operator=(PrefixFilter&&) = default;

    // Every probe of one hash falls in one block, a cache line of its own.
    static constexpr std::size_t kWordsPerBlock = 8;
    static constexpr std::size_t kBlockSize = kWordsPerBlock * sizeof(std::uint64_t);
    // Over blocks as Bytes() gives them, a power of two of them, read in
    // place when they are aligned and the machine is little-endian (they
    // must then outlive the filter), copied otherwise.
    static PrefixFilter Stored(std::span<const unsigned char> bytes);
    static bool IsBlockCount(std::uint64_t count) {
        return count != 0 && (count & (count - 1)) == 0;
    }

    void Set(std::uint64_t hash);
    // False only for a hash that was never set.
    bool Has(std::uint64_t hash) const;

    std::size_t BlockCount() const { return blockMask_ + 1; }
    // The blocks' words, little-endian.
    std::string Bytes() const;
    bool operator==(const PrefixFilter& other) const;

  private:
    struct alignas(kBlockSize) Block {
        std::uint64_t words[kWordsPerBlock] = {};
    };
    PrefixFilter() = default;
    std::size_t BlockOf(std::uint64_t hash) const;

    std::vector<Block> owned_;
    // owned_'s, or stored blocks read in place; Set needs owned ones.
    const Block* blocks_ = nullptr;
    std::uint64_t blockMask_ = 0;
};

}  // namespace ej
