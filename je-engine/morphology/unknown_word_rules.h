// Lattice rules for words without a dictionary entry: runs of such words of
// one character class become one word (numbers written in pieces, symbol
// runs), and unknown words that another word of the same span makes
// redundant are dropped.
#pragma once

#include <cstdint>
#include <vector>

#include "je-engine/morphology/bunsetsu_tables.h"
#include "je-engine/morphology/source_word_registration.h"
#include "je-engine/rules/property_area.h"

namespace je {

class UnknownWordRules {
  public:
    // Without a property area the rules set no properties.
    UnknownWordRules(const BunsetsuTables& tables, SourceWordLattice& lattice,
                     PropArea* properties = nullptr)
        : tables_(tables), lattice_(lattice), properties_(properties) {}

    // 0, or -1 when the table is full.
    int group_unknown_runs();
    // A katakana unknown word whose neighbours another word of its span has too.
    void drop_covered_unknowns();
    // A "両未" word whose neighbours the other words of its span have together.
    void drop_covered_mixed_unknowns();
    // A short katakana word between two unknown katakana words joins them.
    // 0, or -1 when the table is full.
    int join_katakana_around_short_words();
    // Digits at the edge of a word go to the digits beside it: "ＡＢ１" "２３"
    // gets the path "ＡＢ" "１２３" (and "１２" "３ＡＢ" the path "１２３" "ＡＢ").
    void regroup_edge_digits();
    // "（", one unknown katakana and "）" become one word "不項".
    int join_parenthesized_katakana();

  private:
    int RunClass(int w) const;
    // The class a run has once `w` joins it: -1 (any) after a separator dot.
    int RunClassAfter(int w) const;
    bool Continues(int previous, int x, int runClass, std::uint16_t flags, int runLength) const;
    bool NumeralHasClassBits(std::uint16_t ch) const;
    // Every neighbour of `word` is one of the words of its span other than itself.
    bool CoveredBySpan(int word, bool singleOther) const;

    bool IsKanaUnknown(int w) const;
    // A copy of word `from` over `chars` characters of it from `offset`, or -1.
    int CopyPart(int from, int offset, int chars);
    bool IsOneChar(int w, std::string_view ch) const;

    const BunsetsuTables& tables_;
    SourceWordLattice& lattice_;
    PropArea* properties_;
    std::vector<int> span_;  // group_unknown_runs' run, its room kept
};

}  // namespace je
