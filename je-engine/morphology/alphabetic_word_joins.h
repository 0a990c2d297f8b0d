// Alphabetic words that the dictionaries split at symbols: "ＡＢＣ−−ＤＥＦ"
// (letters and runs of one symbol, "baddmud"), "（ＡＢＣ）" and "Ｄｏｎ’ｔ"
// each become one word with the English written as it stands.
#pragma once

#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "je-engine/morphology/lattice_properties.h"

namespace je {

class AlphabeticWordJoins {
  public:
    AlphabeticWordJoins(SourceWordLattice& lattice, LatticeProperties& properties,
                        KanjiNumeralTest isKanjiNumeral, bool verbose = false,
                        std::ostream& out = std::cout, std::ostream& errors = std::cerr)
        : lattice_(lattice),
          properties_(properties),
          isKanjiNumeral_(std::move(isKanjiNumeral)),
          verbose_(verbose),
          out_(out),
          errors_(errors) {}

    // Alphabetic words alternating with runs of one repeated symbol. 0, or
    // -1 when the table is full.
    int join_garbage_runs();
    // An unknown alphabetic word between brackets of one kind. 0, or -1 when
    // the table is full or the translation too long.
    int join_bracketed_alpha();
    // Unknown alphabetic words around an apostrophe. 0, or -1 as above.
    int join_apostrophe_words();

    using WordTest = std::function<bool(int)>;
    // The first word of [first, last) with a surface and a length that
    // passes the test; 0 when none (and for a range outside the table).
    int cxx_check_swlist_seq(int first, int last, const WordTest& test) const;
    // The first successor of `word` with a surface and a length that passes
    // the test; 0 when none.
    int FirstSuccessor(int word, const WordTest& test) const;

  private:
    bool HasText(int w) const;
    bool MayBeAlphabetic(int w) const;
    bool IsAlphabetic(int w) const;
    bool IsSymbolRun(int w) const;
    bool IsUnknownAlphabetic(int w) const;
    bool IsOneSymbol(int w) const;
    // A word's English: its first translation up to the TAB, or its letters.
    std::string English(int w) const;
    // Every word passing `isMiddle`, with a predecessor and a successor that
    // `text` gives an English for, becomes one unknown alphabetic word with
    // them; repeated until nothing changes. 0, or -1 when the table is full
    // or a translation too long.
    // Both tests are asked of every word: templates, not std::function.
    template <typename IsMiddle, typename ThreeText>
    int JoinAround(const IsMiddle& isMiddle, const ThreeText& text);

    SourceWordLattice& lattice_;
    LatticeProperties& properties_;
    KanjiNumeralTest isKanjiNumeral_;
    bool verbose_;
    std::ostream& out_;
    std::ostream& errors_;
};

}  // namespace je
