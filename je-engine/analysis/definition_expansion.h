// Attaches translations to the lattice: each dictionary entry a word refers
// to is merged once and its target words are shared with every word of the
// same entry, surface and category; katakana words that no dictionary knows
// get a letter translation from the romanisation tables.
#pragma once

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "je-engine/analysis/bunsetsu_tables.h"
#include "je-engine/analysis/source_word_lattice.h"
#include "je-engine/analysis/translation_dictionaries.h"

namespace je {

class DefinitionExpansion {
  public:
    DefinitionExpansion(const TranslationDictionaries& dictionaries, const BunsetsuTables& tables,
                        SourceWordLattice& lattice, bool verbose = false,
                        std::ostream& out = std::cout)
        : dictionaries_(dictionaries),
          tables_(tables),
          lattice_(lattice),
          verbose_(verbose),
          out_(out) {}

    // The words from index `from` on; `kindMask` selects the entry fields.
    void expand_word_definitions(std::uint16_t kindMask, int from = 1);
    // The letter translation of a katakana text: chunks first, then, when
    // `unitByUnit` (KATA_ROMAN on), unit by unit; empty when neither applies.
    std::string RomanizedText(std::string_view katakana, bool unitByUnit);

  private:
    void romanize_katakana(int word);
    void LoadTables();

    const TranslationDictionaries& dictionaries_;
    const BunsetsuTables& tables_;
    SourceWordLattice& lattice_;
    bool verbose_;
    std::ostream& out_;
    bool kataRoman_ = false;
    std::vector<RomanisationUnit> units_;
    std::vector<RomanisationUnit> chunks_;
};

}  // namespace je
