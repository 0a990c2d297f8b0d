// How often each grammar rule builds the best trees of parsed text: the
// counts from which the grammar's rule statistics are derived.
#pragma once

#include <cstdint>
#include <map>

#include "ej-engine/parse/parse_node.h"

namespace ej {

// Rule number to the times it was used.
using RuleUsage = std::map<std::uint32_t, std::uint32_t>;

// Adds the rules of the tree of first derivations under `head` (the best tree
// in single-best mode); leaves and fragment joins carry no rule.
void CountBestTreeRules(const ParseNode& head, RuleUsage& usage);

}  // namespace ej
