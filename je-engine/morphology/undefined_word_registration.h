// Registers the span of a lattice word again as an undefined word ("両未",
// part of speech "MUD") beside it, for the rules that then drop the word:
// its neighbours are the word's, and a katakana span gets its letters.
#pragma once

#include <functional>
#include <iostream>
#include <vector>

#include "je-engine/morphology/source_word_registration.h"

namespace je {

class UndefinedWordRegistration {
  public:
    // `romanize` gives a katakana word its letter translation.
    UndefinedWordRegistration(SourceWordRegistration& registration, SourceWordLattice& lattice,
                              const SentenceBuffer& sentence, std::function<void(int)> romanize,
                              bool verbose = false, std::ostream& out = std::cout)
        : registration_(registration),
          lattice_(lattice),
          sentence_(sentence),
          romanize_(std::move(romanize)),
          verbose_(verbose),
          out_(out) {}

    // 0 (registered, or another word already stands for the span), or -1
    // when the table is full. The new word is the last record.
    int register_undefined_word(int word);
    // The words of `span`, one after the other in the sentence, give way to
    // one undefined word over their characters (at most 19), linked to the
    // words before and after them. 0, or -1 when nothing could be registered.
    int register_span_word(const std::vector<int>& span);

  private:
    // Whether no chain of words from `word` within k words reaches `end`.
    bool chain_stops_short(int word, int end, int k) const;
    bool SpanTaken(int word) const;
    // Adds the undefined word and gives katakana its letters; its index or -1.
    int AddUndefined(const char* surface, int start, int length, std::string_view conjugation,
                     std::int16_t left, std::int16_t right);

    SourceWordRegistration& registration_;
    SourceWordLattice& lattice_;
    const SentenceBuffer& sentence_;
    std::function<void(int)> romanize_;
    bool verbose_;
    std::ostream& out_;
};

}  // namespace je
