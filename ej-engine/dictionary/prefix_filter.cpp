#include "ej-engine/dictionary/prefix_filter.h"

#include <algorithm>
#include <bit>

namespace ej {

namespace {

constexpr int kProbes = 4;
constexpr std::size_t kBitsPerPrefix = 10;

std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    return x;
}

// The probes of a hash within its block: a word (3 bits) and a bit (6 bits)
// each, from the mixed hash's low bits.
template <class Visit>
void ForEachProbe(std::uint64_t mixed, Visit visit) {
    for (int i = 0; i < kProbes; ++i, mixed >>= 9) visit(mixed & 7, (mixed >> 3) & 63);
}

}  // namespace

PrefixFilter::PrefixFilter(std::size_t prefixCount) {
    const std::uint64_t blocks = std::bit_ceil(
        std::max<std::uint64_t>(prefixCount * kBitsPerPrefix / (64 * kWordsPerBlock), 1));
    blocks_.assign(blocks, Block{});
    blockMask_ = blocks - 1;
}

std::size_t PrefixFilter::BlockOf(std::uint64_t hash) const {
    return (hash >> 40 ^ hash) & blockMask_;
}

void PrefixFilter::Set(std::uint64_t hash) {
    std::uint64_t* block = blocks_[BlockOf(hash)].words;
    ForEachProbe(Mix(hash), [&](std::uint64_t word, std::uint64_t bit) {
        block[word] |= std::uint64_t{1} << bit;
    });
}

bool PrefixFilter::Has(std::uint64_t hash) const {
    const std::uint64_t* block = blocks_[BlockOf(hash)].words;
    bool all = true;
    ForEachProbe(Mix(hash), [&](std::uint64_t word, std::uint64_t bit) {
        all = all && (block[word] >> bit & 1);
    });
    return all;
}

}  // namespace ej
