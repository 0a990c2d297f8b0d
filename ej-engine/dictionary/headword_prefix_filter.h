// Every beginning of every headword of a compiled dictionary in a Bloom
// filter. Most words the rule sets make are in no dictionary: a word the
// filter has not seen neither is a headword nor begins one, so its lookup
// (and the lookup's callback) can be left out. Made once for each compiled
// dictionary (CompiledDictionaryRep::HeadwordPrefixes).
#pragma once

#include <memory>
#include <string_view>

#include "ej-engine/dictionary/compiled_dictionary_file.h"
#include "ej-engine/dictionary/dictionary_model.h"
#include "ej-engine/dictionary/prefix_filter.h"

namespace ej {

class HeadwordPrefixFilter {
  public:
    // The compiled dictionary's own; null for dictionaries whose headwords can
    // change or cannot be listed cheaply. It lives as long as the dictionary.
    static const HeadwordPrefixFilter* For(const Dictionary_EX& dictionary);
    // A new one over every sorted headword of the file.
    static std::unique_ptr<HeadwordPrefixFilter> Of(const CompiledDictionaryFile& file);

    explicit HeadwordPrefixFilter(std::size_t prefixCount) : filter_(prefixCount) {}
    void AddHeadword(std::string_view headword);
    // False only when no headword equals or begins with the word, in the
    // dictionary's collation (ASCII letters without case).
    bool MayBeginHeadword(std::string_view word) const;

  private:
    PrefixFilter filter_;
};

}  // namespace ej
