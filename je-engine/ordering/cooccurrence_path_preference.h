// Co-occurrence words (part of speech "共*") win over the paths that compete
// with them: on every word that lies on a path from the sentence start to
// such a word, the links onto those paths are raised above the word's other
// links (the lowest marked one two levels above the highest unmarked one).
// Each word is visited once, so a dense lattice takes linear time.
#pragma once

#include <cstdint>
#include <vector>

#include "je-engine/structure/order_lattice.h"

namespace je {

// Adds a signed amount (low 4 bits magnitude, bits 4-5: 01 negative, 10
// positive) to a level byte, the magnitude saturating at 15; the top two
// bits stay.
void link_level_add(std::uint8_t& level, std::uint8_t amount);
// The level byte's signed value (a neutral kind counts 0).
int LinkLevelValue(std::uint8_t level);

// Per word, per predecessor slot: whether that backward link lies on a path
// to a co-occurrence word.
using PathMarks = std::vector<std::vector<bool>>;

// Marks the backward links on every path from the start to word `w`.
void path_mark_back(const OrderLattice& lattice, int w, PathMarks& marks,
                    std::vector<bool>& visited);
// Separates the levels of the words behind `w` whose links run both onto
// and off the marked paths.
void path_levels_adjust(OrderLattice& lattice, int w, const PathMarks& marks,
                        std::vector<bool>& visited, bool lowerOthers = false);
// Raises the marked forward links of word `c` (kinds[i] true) above the
// others; with `lowerOthers` the unmarked links go down by as much
// instead; 1.
int link_levels_separate(OrderLattice& lattice, int c, const std::vector<bool>& kinds,
                         bool lowerOthers = false);
// All of it for the lattice's co-occurrence words, the unmarked links
// lowered: raised, the marked paths that cross more forks (those cut into
// more, smaller words) would gain more and beat the better-formed ones; 1.
int kyoki_path_prefer(OrderLattice& lattice);
// The co-occurrence step at the end of the ordering pass; 1.
int kyoki_order_step(OrderLattice& lattice);

}  // namespace je
