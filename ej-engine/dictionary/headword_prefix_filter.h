// Every beginning of every headword of a compiled dictionary in a Bloom
// filter. Most words the rule sets make are in no dictionary: a word the
// filter has not seen neither is a headword nor begins one, so its lookup
// (and the lookup's callback) can be left out. Made once for each compiled
// dictionary (CompiledDictionaryRep::HeadwordPrefixes), or read from the
// file when the compiler stored it there.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ej-engine/dictionary/compiled_dictionary_file.h"
#include "ej-engine/dictionary/dictionary_model.h"
#include "ej-engine/dictionary/prefix_filter.h"

namespace ej {

class HeadwordPrefixFilter {
  public:
    // The compiled dictionary's own; null for dictionaries whose headwords can
    // change or cannot be listed cheaply. It lives as long as the dictionary.
    static const HeadwordPrefixFilter* For(const Dictionary_EX& dictionary);
    // The one stored in the file (read in place: it lives no longer than the
    // file), or else a new one over every sorted headword of the file.
    static std::unique_ptr<HeadwordPrefixFilter> Of(const CompiledDictionaryFile& file);
    // A new one over headwords in the order of a sorted index.
    static std::unique_ptr<HeadwordPrefixFilter> Made(const std::vector<std::string_view>& sorted);
    // The stored one; null when the file has none made as this reader makes them.
    static std::unique_ptr<HeadwordPrefixFilter> Stored(const CompiledDictionaryFile& file);

    // Changes whenever the hashing, the folding or the probes do, so that
    // filters stored before are made again instead of being trusted.
    static constexpr std::uint32_t kScheme = 1;

    // False only when no headword equals or begins with the word, in the
    // dictionary's collation (ASCII letters without case).
    bool MayBeginHeadword(std::string_view word) const;

    // As the compiler stores it.
    std::size_t BlockCount() const { return filter_.BlockCount(); }
    std::string Bytes() const { return filter_.Bytes(); }
    bool operator==(const HeadwordPrefixFilter& other) const { return filter_ == other.filter_; }

  private:
    explicit HeadwordPrefixFilter(PrefixFilter filter) : filter_(std::move(filter)) {}
    PrefixFilter filter_;
};

}  // namespace ej
