// A katakana word explained by its English original in parentheses,
// "コンピュータ（ｃｏｍｐｕｔｅｒ）": the parenthesised letters become a word of
// their own, and the words of the katakana run learn the English word; and
// the reverse, letters explained by their katakana.
#pragma once

#include <iostream>

#include "je-engine/morphology/lattice_properties.h"
#include "je-engine/morphology/source_word_registration.h"

namespace je {

class KatakanaEstimation {
  public:
    KatakanaEstimation(SourceWordLattice& lattice, const SentenceBuffer& sentence,
                       LatticeProperties& properties, bool verbose = false,
                       std::ostream& out = std::cout)
        : lattice_(lattice),
          sentence_(sentence),
          properties_(properties),
          verbose_(verbose),
          out_(out) {}

    // 0, or -1 when the table is full.
    int estimate_katakana_words();
    // The mirror case, "ＣＰＵ（シーピーユー）": the letters learn where their
    // katakana is, the katakana learns the letters. 0, or -1 as above.
    int estimate_katakana_compounds();

  private:
    // Characters first..last (0-based) as a word "英未" translated `english`,
    // linked to the words before and after them; its index, or -1 when the
    // table is full.
    int AddLettersWord(int first, int last, const std::string& english);

    SourceWordLattice& lattice_;
    const SentenceBuffer& sentence_;
    LatticeProperties& properties_;
    bool verbose_;
    std::ostream& out_;
};

}  // namespace je
