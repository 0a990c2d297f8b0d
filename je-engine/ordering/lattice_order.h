// The morphology's lattice as the ordering rules read it, and the path the
// rules' arc scores favour.
#pragma once

#include <functional>
#include <vector>

#include "je-engine/morphology/source_word_lattice.h"
#include "je-engine/structure/order_lattice.h"

namespace je {

// The live words of `lattice` (their indexes kept), with zero scores.
OrderLattice OrderLatticeFrom(const SourceWordLattice& lattice, PropArea* area);

// The cost the morphology's best segmentation gives a word: 10, an ending
// apart from the dictionary form 10 more, a lone kanji 4 more, an unknown
// word 30. (A test holds it to MorphAnalyzer::BestSegmentation.)
int MorphologyWordCost(const SourceWord& word);

// The path from the start to `end` with the least cost: each word's own
// cost, less `weight` for each step of preference of the arc into it
// (ArcPreference). Indexes of the words in order; empty when none.
std::vector<int> PreferredPath(const OrderLattice& lattice, int end,
                               const std::function<int(int)>& wordCost, int weight);

}  // namespace je
