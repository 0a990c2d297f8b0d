// Registers the span of a lattice word again as an undefined word ("両未",
// part of speech "MUD") beside it, for the rules that then drop the word:
// its neighbours are the word's, and a katakana span gets its letters.
#pragma once

#include <functional>
#include <iostream>

#include "je-engine/analysis/source_word_registration.h"

namespace je {

class UndefinedWordRegistration {
  public:
    // `romanize` gives a katakana word its letter translation.
    UndefinedWordRegistration(SourceWordRegistration& registration, SourceWordLattice& lattice,
                              std::function<void(int)> romanize, bool verbose = false,
                              std::ostream& out = std::cout)
        : registration_(registration),
          lattice_(lattice),
          romanize_(std::move(romanize)),
          verbose_(verbose),
          out_(out) {}

    // 0 (registered, or another word already stands for the span), or -1
    // when the table is full. The new word is the last record.
    int register_undefined_word(int word);

  private:
    // Whether no chain of words from `word` within k words reaches `end`.
    bool chain_stops_short(int word, int end, int k) const;
    bool SpanTaken(int word) const;

    SourceWordRegistration& registration_;
    SourceWordLattice& lattice_;
    std::function<void(int)> romanize_;
    bool verbose_;
    std::ostream& out_;
};

}  // namespace je
