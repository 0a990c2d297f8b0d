// What the structured road needs for a sentence with an applied translation
// pattern: the links the pattern networks make, the pattern's rule for its
// head word, and its English put into the shapes the grammar generates.
#pragma once

#include <functional>
#include <string_view>

struct PropArea;

namespace je {

struct PatternMatchTables;
struct TransferState;
struct TreeTables;

// The links of a pattern's words in the structure (pas1, psc1, ...), and
// while a pattern is applied those of a noun phrase with の in it, which the
// pattern may turn into a verb and its object.
bool pattern_road_label(std::string_view label, const PatternMatchTables* tables);
// The bank of the structure, its pattern's head word given the pattern's identity.
void pattern_road_bank(const PatternMatchTables& tables, PropArea& area, TreeTables& bank);
// The transfer's pattern-rule service over the sentence's matches.
void pattern_road_services(const PatternMatchTables& tables, TransferState& state);
// The target tree readied for the grammar by `prepare`, each pattern's
// English put into the grammar's own shapes: a postpositional pattern's
// target words become the preposition of its noun, a verb pattern that is
// its clause the verb of its noun (`source`, the transferred bank, gives its
// target words) with a modal. False when `prepare` refuses the tree or a
// pattern's English has no such shape.
bool pattern_road_target(PropArea& area, TreeTables& tree, const TreeTables& source,
                         const std::function<bool()>& prepare);

}  // namespace je
