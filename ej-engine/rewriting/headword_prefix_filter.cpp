#include "ej-engine/rewriting/headword_prefix_filter.h"

#include <bit>

#include "ej-engine/dictionary/compiled_dictionary_rep.h"
#include "ej-engine/dictionary/sjis_text.h"

namespace {

constexpr std::uint64_t kOffsetBasis = 14695981039346656037ull;
constexpr std::uint64_t kPrime = 1099511628211ull;
constexpr int kProbes = 4;
constexpr std::size_t kBitsPerPrefix = 8;

// Hashes of the successive beginnings of a text, folded as the dictionaries
// compare them: A-Z as a-z, the second byte of a two-byte character as it is.
class PrefixHasher {
  public:
    std::uint64_t Add(unsigned char c) {
        if (trail_) {
            trail_ = false;
        } else {
            trail_ = ej::IsSJISLeadByte(c);
            c = ej::FoldAsciiLower(c);
        }
        hash_ = (hash_ ^ c) * kPrime;
        return hash_;
    }

  private:
    std::uint64_t hash_ = kOffsetBasis;
    bool trail_ = false;
};

std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    return x;
}

}  // namespace

std::unique_ptr<HeadwordPrefixFilter> HeadwordPrefixFilter::For(const Dictionary_EX& dictionary) {
    auto* compiled = dynamic_cast<CompiledDictionaryRep*>(dictionary.rep());
    if (!compiled) return nullptr;
    CompiledDictionaryFile& file = compiled->File();
    std::size_t prefixes = 0;
    for (std::uint32_t i = 0; i < file.SortedCount(); ++i)
        prefixes += file.SortedHeadword(i).size();
    auto filter = std::make_unique<HeadwordPrefixFilter>(prefixes);
    for (std::uint32_t i = 0; i < file.SortedCount(); ++i)
        filter->AddHeadword(file.SortedHeadword(i));
    return filter;
}

HeadwordPrefixFilter::HeadwordPrefixFilter(std::size_t prefixCount) {
    const std::uint64_t bits =
        std::bit_ceil(std::max<std::uint64_t>(prefixCount * kBitsPerPrefix, 64));
    bits_.assign(bits / 64, 0);
    mask_ = bits - 1;
}

void HeadwordPrefixFilter::Set(std::uint64_t hash) {
    const std::uint64_t step = Mix(hash) | 1;
    for (int i = 0; i < kProbes; ++i, hash += step)
        bits_[(hash & mask_) / 64] |= 1ull << (hash % 64);
}

bool HeadwordPrefixFilter::Has(std::uint64_t hash) const {
    const std::uint64_t step = Mix(hash) | 1;
    for (int i = 0; i < kProbes; ++i, hash += step) {
        if (!(bits_[(hash & mask_) / 64] & (1ull << (hash % 64)))) return false;
    }
    return true;
}

void HeadwordPrefixFilter::AddHeadword(std::string_view headword) {
    PrefixHasher hasher;
    for (char c : headword) Set(hasher.Add(static_cast<unsigned char>(c)));
}

bool HeadwordPrefixFilter::MayBeginHeadword(std::string_view word) const {
    if (word.empty()) return true;
    PrefixHasher hasher;
    std::uint64_t hash = 0;
    for (char c : word) hash = hasher.Add(static_cast<unsigned char>(c));
    return Has(hash);
}
