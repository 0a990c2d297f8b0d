/*
 * Hashes every beginning of a compiled dictionary's headwords into a filter, then tests a word by
 * its whole hash. Filling and asking share HeadwordHash, so a false answer is sure, while a true
 * one may be a collision.
 */
#include "ej-engine/rewriting/headword_prefix_filter.h"

#include "ej-engine/dictionary/compiled_dictionary_rep.h"
#include "ej-engine/dictionary/sjis_text.h"

namespace {

// Hashes of the successive beginnings of a text, folded as the dictionaries
// compare them: A-Z as a-z, the second byte of a two-byte character as it is.
class HeadwordHash {
  public:
    std::uint64_t Add(unsigned char c) {
        if (trail_) {
            trail_ = false;
        } else {
            // A trail byte can equal an ASCII letter: folding it would merge 0x83 0x41 with 0x83
            // 0x61.
            trail_ = ej::IsSJISLeadByte(c);
            c = ej::FoldAsciiLower(c);
        }
        return hash_.Add(c);
    }

  private:
    PrefixHash hash_;
    bool trail_ = false;
};

}  // namespace

std::unique_ptr<HeadwordPrefixFilter> HeadwordPrefixFilter::For(const Dictionary_EX& dictionary) {
    auto* compiled = dynamic_cast<CompiledDictionaryRep*>(dictionary.rep());
    if (!compiled) return nullptr;
    CompiledDictionaryFile& file = compiled->File();
    // One per headword byte, so beginnings that headwords share are counted again.
    std::size_t prefixes = 0;
    for (std::uint32_t i = 0; i < file.SortedCount(); ++i)
        prefixes += file.SortedHeadword(i).size();
    auto filter = std::make_unique<HeadwordPrefixFilter>(prefixes);
    for (std::uint32_t i = 0; i < file.SortedCount(); ++i)
        filter->AddHeadword(file.SortedHeadword(i));
    return filter;
}

void HeadwordPrefixFilter::AddHeadword(std::string_view headword) {
    HeadwordHash hash;
    for (char c : headword) filter_.Set(hash.Add(static_cast<unsigned char>(c)));
}

bool HeadwordPrefixFilter::MayBeginHeadword(std::string_view word) const {
    // The empty beginning is never set in the filter, so it is answered here.
    if (word.empty()) return true;
    HeadwordHash hash;
    std::uint64_t last = 0;
    for (char c : word) last = hash.Add(static_cast<unsigned char>(c));
    return filter_.Has(last);
}
