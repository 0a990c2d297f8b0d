/*
 * Each hash picks one block by its folded low bits and four bits inside that block by its mixed
 * value; Set turns those bits on and Has asks whether they are all on. Blocks come either from the
 * constructor, zeroed and owned, or from Stored, which may point into the caller's bytes. Has
 * reads through blocks_ in both cases, while Set writes through owned_.
 */
#include "ej-engine/dictionary/prefix_filter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/win32/byte_order.h"

namespace ej {

namespace {

constexpr int kProbes = 4;
constexpr std::size_t kBitsPerPrefix = 10;

// Every step can be undone, so different hashes stay different here, and high bits reach the low
// 36 that the four probes use.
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

// A block holds 512 bits: 1000 beginnings ask for 10000 bits, 19 whole blocks, rounded up to 32,
// with mask 31. Zero beginnings still get one block.
PrefixFilter::PrefixFilter(std::size_t prefixCount) {
    const std::uint64_t blocks = std::bit_ceil(
        std::max<std::uint64_t>(prefixCount * kBitsPerPrefix / (64 * kWordsPerBlock), 1));
    owned_.assign(blocks, Block{});
    blocks_ = owned_.data();
    blockMask_ = blocks - 1;
}

PrefixFilter PrefixFilter::Stored(std::span<const unsigned char> bytes) {
    PrefixFilter filter;
    const std::size_t count = bytes.size() / kBlockSize;
    // A count of zero would wrap the mask, and one that is no power of two would leave blocks
    // unreachable; IsBlockCount tells which counts fit.
    filter.blockMask_ = count - 1;
    if (std::endian::native == std::endian::little &&
        reinterpret_cast<std::uintptr_t>(bytes.data()) % alignof(Block) == 0) {
        filter.blocks_ = reinterpret_cast<const Block*>(bytes.data());
        return filter;
    }
    filter.owned_.resize(count);
    for (std::size_t b = 0; b < count; ++b) {
        for (std::size_t w = 0; w < kWordsPerBlock; ++w) {
            filter.owned_[b].words[w] =
                byte_order::LoadLittle64(bytes.data() + b * kBlockSize + w * sizeof(std::uint64_t));
        }
    }
    filter.blocks_ = filter.owned_.data();
    return filter;
}

std::string PrefixFilter::Bytes() const {
    std::string bytes(BlockCount() * kBlockSize, '\0');
    for (std::size_t b = 0; b < BlockCount(); ++b) {
        for (std::size_t w = 0; w < kWordsPerBlock; ++w) {
            byte_order::StoreLittle64(bytes.data() + b * kBlockSize + w * sizeof(std::uint64_t),
                                      blocks_[b].words[w]);
        }
    }
    return bytes;
}

bool PrefixFilter::operator==(const PrefixFilter& other) const {
    return blockMask_ == other.blockMask_ &&
           std::memcmp(blocks_, other.blocks_, BlockCount() * sizeof(Block)) == 0;
}

std::size_t PrefixFilter::BlockOf(std::uint64_t hash) const {
    // The shift binds before the xor, so bits 40 and up join the low bits that the mask keeps.
    return (hash >> 40 ^ hash) & blockMask_;
}

void PrefixFilter::Set(std::uint64_t hash) {
    std::uint64_t* block = owned_[BlockOf(hash)].words;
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
