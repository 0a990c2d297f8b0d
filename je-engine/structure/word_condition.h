// Compiled word conditions of the ordering rules: a record of bracket groups
// (each a list of condition terms, Part of the register record the rule
// compiler writes), tested against one word and the words related to it.
//
// Layout: big-endian 16-bit size of what follows, group count, then per
// group a header word (relation in bits 0x7000, low 12 bits the words after
// it plus 1) and its term words (ended by a word of offset 0 when fewer
// than ten); then the value area that the term offsets point into (offset
// plus 1).
#pragma once

#include <cstdint>
#include <span>

#include "je-engine/rules/rule_condition.h"
#include "je-engine/structure/order_lattice.h"
#include "je-engine/structure/word_order_paths.h"

namespace je {

inline constexpr std::uint16_t kRelationBits = 0x7000;
inline constexpr std::uint16_t kGroupWordsMask = 0x0FFF;

struct WordConditionContext {
    OrderLattice* lattice = nullptr;
    RelatedWords* related = nullptr;
    const RuleNameSlot* names = nullptr;  // the property kinds 0-22
};

// The bytes the condition at `code` takes (its size word included), or 0
// when it does not fit in `available` bytes.
std::size_t word_condition_size(std::span<const std::uint8_t> code);
// 0 when the word satisfies the condition, 1 otherwise (also for a
// malformed condition).
int word_condition_match(const WordConditionContext& context, std::span<const std::uint8_t> code,
                         int word);

}  // namespace je
