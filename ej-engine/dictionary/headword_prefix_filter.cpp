#include "ej-engine/dictionary/headword_prefix_filter.h"

#include <vector>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/compiled_dictionary_rep.h"
#include "ej-engine/dictionary/eight_byte_text.h"

namespace ej {

namespace {

// Hashes of the successive beginnings of a text, folded as the dictionaries
// compare them: A-Z as a-z, the second byte of a two-byte character as it is.
class HeadwordHash {
  public:
    std::uint64_t Add(unsigned char c) {
        if (trail_) {
            trail_ = false;
        } else {
            trail_ = ej::IsSJISLeadByte(c);
            c = ej::FoldAsciiLower(c);
        }
        return hash_.Add(c);
    }
    // An ASCII byte folded already, with no two-byte character before it unfinished.
    std::uint64_t AddFolded(unsigned char c) { return hash_.Add(c); }

  private:
    PrefixHash hash_;
    bool trail_ = false;
};

}  // namespace

const HeadwordPrefixFilter* HeadwordPrefixFilter::For(const Dictionary_EX& dictionary) {
    auto* compiled = dynamic_cast<CompiledDictionaryRep*>(dictionary.rep());
    return compiled ? &compiled->HeadwordPrefixes() : nullptr;
}

std::unique_ptr<HeadwordPrefixFilter> HeadwordPrefixFilter::Of(const CompiledDictionaryFile& file) {
    if (auto stored = Stored(file)) return stored;
    std::vector<std::string_view> headwords;
    headwords.reserve(file.SortedCount());
    for (std::uint32_t i = 0; i < file.SortedCount(); ++i)
        headwords.push_back(file.SortedHeadword(i));
    return Made(headwords);
}

std::unique_ptr<HeadwordPrefixFilter> HeadwordPrefixFilter::Stored(
    const CompiledDictionaryFile& file) {
    static_assert(PrefixFilter::kBlockSize == compiled_format::kPrefixFilterBlockSize);
    const CompiledDictionaryFile::StoredPrefixFilter& stored = file.StoredPrefixes();
    if (stored.blocks.empty() || stored.scheme != kScheme) return nullptr;
    return std::unique_ptr<HeadwordPrefixFilter>(
        new HeadwordPrefixFilter(PrefixFilter::Stored(stored.blocks)));
}

std::unique_ptr<HeadwordPrefixFilter> HeadwordPrefixFilter::Made(
    const std::vector<std::string_view>& headwords) {
    // Headwords that differ only in case count twice: a little more room.
    std::unique_ptr<HeadwordPrefixFilter> filter(
        new HeadwordPrefixFilter(PrefixFilter(DistinctPrefixCount(headwords))));
    // A headword's beginnings that the one before it shares are set already:
    // the hash goes on from where the shared part ends.
    std::vector<HeadwordHash> hashAfter;  // hashAfter[i]: the hash after i bytes of the last
    std::string_view previous;
    for (const auto headword : headwords) {
        std::size_t shared = 0;
        while (shared < previous.size() && shared < headword.size() &&
               previous[shared] == headword[shared]) {
            ++shared;
        }
        hashAfter.resize(shared + 1);
        HeadwordHash hash = hashAfter[shared];
        for (std::size_t i = shared; i < headword.size(); ++i) {
            filter->filter_.Set(hash.Add(static_cast<unsigned char>(headword[i])));
            hashAfter.push_back(hash);
        }
        previous = headword;
    }
    return filter;
}

namespace {
// The hash of the whole word, in the collation of the filters. No byte below
// 0x80 begins a two-byte character: the ASCII beginning of a word (mostly all
// of it) is folded eight bytes at a time.
std::uint64_t WordHash(std::string_view word) {
    HeadwordHash hash;
    std::uint64_t last = 0;
    const std::size_t ascii = eight_bytes::AsciiBeginning(word);
    std::size_t i = 0;
    for (; i + eight_bytes::kBytes <= ascii; i += eight_bytes::kBytes) {
        std::uint64_t bytes = eight_bytes::FoldAscii(eight_bytes::Load(word.data() + i));
        for (std::size_t b = 0; b < eight_bytes::kBytes; ++b, bytes >>= 8)
            last = hash.AddFolded(static_cast<unsigned char>(bytes));
    }
    for (; i < word.size(); ++i) last = hash.Add(static_cast<unsigned char>(word[i]));
    return last;
}
}  // namespace

bool HeadwordPrefixFilter::MayBeginHeadword(std::string_view word) const {
    return word.empty() || filter_.Has(WordHash(word));
}

}  // namespace ej
