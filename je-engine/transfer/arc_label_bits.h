// The bits of arc-label names that the structural pass tests before it tries
// a rule: a node's mask holds the bits of its arcs, a rule's mask the bits its
// source pattern demands of the anchor.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "je-engine/transfer/source_match.h"

namespace je {

inline constexpr std::uint32_t kMaskHasParent = 0x80000000u;
inline constexpr std::uint32_t kMaskHasChildren = 0x40000000u;

// 0 with the label's bit (one of bits 0 to 29); -1 and 0 for a name with '*'
// in its first two characters, which stands for more than one label.
int label_bit(std::string_view name, std::uint32_t& bit);

// What any node the source pattern can match at has in its mask: the parent
// flag and the bit of the anchor's fixed incoming label when the anchor is
// not the pattern root, and the children flag and the bits of the anchor's
// fixed child labels that are neither optional nor negated.
std::uint32_t rule_arc_label_mask(const std::vector<PatternElement>& source);

}  // namespace je
