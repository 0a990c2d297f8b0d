// The records of the parse forest that the scores read and fill: a node (one
// distinct reading of a chart item, with its translation, size, distance
// fields and case slots) and a derivation (one way of building a node from
// daughter nodes).
#pragma once

#include <array>
#include <cstdint>

#include "ej-engine/dictionary/case_slot.h"
#include "ej-engine/dictionary/dictionary_model.h"

namespace ej {

// Node flags.
inline constexpr std::uint16_t kNodeKeyBit = 0x0001;
inline constexpr std::uint16_t kNodeLexicalLeaf = 0x0004;
inline constexpr std::uint16_t kNodeListedCategory = 0x0008;  // sized by the balance score
inline constexpr std::uint16_t kNodeInternal = 0x0010;
inline constexpr std::uint16_t kNodeRestrictedCell = 0x0020;
inline constexpr std::uint16_t kNodeFragmentWithoutTree = 0x0040;
inline constexpr std::uint16_t kNodePenalised = 0x0080;
inline constexpr std::uint16_t kNodeLearned = 0x0100;
inline constexpr std::uint16_t kNodeAcrossHyphenEdge = 0x0200;

// Subject, first object, second object and a fourth slot the rules use.
using NodeCaseSlots = std::array<CaseSlot, 4>;

struct ParseDerivation;

struct ParseNode {
    std::uint32_t category = 0;
    std::uint16_t features = 0;  // bundle offset in the cell's feature arena, 0 = none
    std::uint16_t flags = 0;
    Paraphrase_EX translation;     // a lexical leaf's; none for phrases
    std::uint16_t spanLength = 0;  // length - 1 of the cell
    std::uint16_t spanEnd = 0;
    std::uint8_t tokens = 0;
    std::uint8_t distanceMark = 0;
    float distanceValue = 0.0f;
    NodeCaseSlots caseSlots{};
    ParseDerivation* derivations = nullptr;  // best first in single-best mode
    float treeCount = 0.0f;
    std::uint32_t id = 0;

    bool IsLeaf() const { return flags & kNodeLexicalLeaf; }
    bool HasTranslation() const { return !translation.GetEntry().IsNull(); }
    // The reading the translation belongs to; none for phrases.
    FinePOS_EX Reading() const {
        return HasTranslation() ? translation.GetFinePOS() : FinePOS_EX();
    }
};

struct ParseDerivation {
    ParseDerivation* next = nullptr;
    ParseNode* left = nullptr;
    ParseNode* right = nullptr;  // none for unary and leaf derivations
    std::uint32_t rule = 0;      // 0 for a leaf, 0xFFFF for a fragment
    float score = 0.0f;
    // In single-best mode, the sum of the tree's leaves' positions among their
    // readings' translations: of trees of equal score the lower sum wins.
    std::uint32_t translationRank = 0;
    std::uint32_t id = 0;
};

}  // namespace ej
