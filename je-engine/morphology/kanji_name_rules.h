// Lattice rules for names written in kanji that the name dictionaries mark
// "subcats" = "wkjm": such a name inside other text is dropped (its span
// becomes an undefined word), and two kanji between a surname and a name
// suffix ("subcats" = "jmbi") become a word of their own.
#pragma once

#include "je-engine/morphology/lattice_properties.h"
#include "je-engine/morphology/name_number_rules.h"
#include "je-engine/morphology/undefined_word_registration.h"

namespace je {

class KanjiNameRules {
  public:
    KanjiNameRules(SourceWordRegistration& registration, UndefinedWordRegistration& undefined,
                   SourceWordLattice& lattice, const SentenceBuffer& sentence,
                   LatticeProperties& properties, const KanjiNumeralTest& isKanjiNumeral,
                   bool verbose = false, std::ostream& out = std::cout)
        : registration_(registration),
          undefined_(undefined),
          lattice_(lattice),
          sentence_(sentence),
          properties_(properties),
          isKanjiNumeral_(isKanjiNumeral),
          verbose_(verbose),
          out_(out) {}

    // 0, -1 when a registration failed, -2 when the lattice broke. Given
    // the names mark_name_connections listed, and while that list holds,
    // only those words and the words since are looked at.
    int resolve_kanji_names(const NameNumberRules::NamesSeen* names = nullptr);
    // 0, or -1 when the table is full.
    int join_surname_suffixes();

  private:
    // Kanji numeral, kanji or hiragana at character n (0-based).
    bool KanjiOrKana(int n) const;
    // Of class kanji and no kanji numeral.
    bool KanjiNotNumeral(std::uint16_t ch) const;
    bool KeepsName(int w) const;
    // Registers the span as an undefined word and takes the word out.
    int DropName(int w);
    // Every word before the dropped name still has a successor, every word
    // after it a predecessor.
    bool NeighboursLinked(const LinkList& pred, const LinkList& succ) const;

    SourceWordRegistration& registration_;
    UndefinedWordRegistration& undefined_;
    SourceWordLattice& lattice_;
    const SentenceBuffer& sentence_;
    LatticeProperties& properties_;
    KanjiNumeralTest isKanjiNumeral_;
    bool verbose_;
    std::ostream& out_;
};

}  // namespace je
