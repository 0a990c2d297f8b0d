// The rule-term matcher over lattice words for the rules of bunsetsu.dic:
// a condition of up to ten terms whose texts lie in delbuf and whose
// property names stand in the 8-byte slots of delprop.
#pragma once

#include <cstdint>

#include "je-engine/analysis/bunsetsu_tables.h"
#include "je-engine/analysis/source_word_lattice.h"
#include "je-engine/rules/property_area.h"

namespace je {

class RuleTermMatcher {
  public:
    RuleTermMatcher(const BunsetsuTables& tables, PropArea& properties)
        : tables_(tables), properties_(properties) {}

    // Whether the ten terms hold for the word; the term texts count from
    // delbuf + base. A term whose text leaves delbuf fails the condition.
    bool Holds(const std::uint16_t* terms, std::int16_t base, const SourceWord& word) const;
    // The condition of the longest-match reduction (rgddic): whether a chain
    // word gives way to a longer word over it.
    bool GivesWay(const SourceWord& word) const;

  private:
    const BunsetsuTables& tables_;
    PropArea& properties_;
};

}  // namespace je
