// Lattice rules that join numbers written in pieces: a year after an
// apostrophe ("’９８年"), numbers with a decimal or telephone separator
// ("３・５", "０３・１２３４・５６７８"), and a range whose unit stands only on
// its right end ("３〜５万" gives ３ the text of ３万).
#pragma once

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "je-engine/morphology/bunsetsu_tables.h"
#include "je-engine/morphology/english_number_text.h"
#include "je-engine/morphology/lattice_properties.h"
#include "je-engine/morphology/source_word_lattice.h"

namespace je {

class NumberJoinRules {
  public:
    NumberJoinRules(const BunsetsuTables& tables, SourceWordLattice& lattice,
                    LatticeProperties& properties)
        : tables_(tables), lattice_(lattice), properties_(properties) {}

    // 0, or -1 when the table is full.
    int join_year_numbers();
    int join_number_ranges();
    void join_number_expressions();
    // The number words the lookup made, which no dictionary gives a
    // translation: their English number text.
    void NumberWordTexts();

  private:
    // A new number word over the parts, its text the number of their
    // surfaces with `separator` (EUC-JP) in place of each middle part. Its
    // index, or -1 when the table is full.
    int JoinNumber(const std::vector<int>& parts, std::string_view separator);
    bool Live(int w) const { return w != lattice_.end() && w > 0 && lattice_[w].Live(); }
    bool IsNumber(int w) const;
    bool IsDot(int w) const;

    const BunsetsuTables& tables_;
    SourceWordLattice& lattice_;
    LatticeProperties& properties_;
    // Read from the tables at the first number word and kept, as the
    // registration keeps its rules: many sentences hold a number.
    std::optional<EnglishNumberText> english_;
    bool englishRead_ = false;  // from loaded tables
};

}  // namespace je
