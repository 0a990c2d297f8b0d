// Where a sentence too long or too hard to analyse is split: candidate
// points found by Japanese clause endings, conjunctions, commas, marks and
// runs of symbols, kept out of bracketed spans, tried in a fixed order.
#pragma once

#include <cstdint>
#include <span>

#include "je-engine/morphology/source_word_lattice.h"

namespace je {

// Split candidates are looked for in the first this many positions.
constexpr int kSplitScanPositions = 121;
constexpr int kSplitSlots = 33;

// When the lattice holds at least 100 words: the 100th distinct end position
// of its words (start + length - 1, ascending, positions below 250); else 0.
int lattice_cut_point(const SourceWordLattice& lattice);

// The split position (at least 1, in characters) of a sentence of EUC-JP
// character codes (control characters 1 to 6 for the tag markers), with the
// cut point of its lattice and the number of words in it.
int bun_split(std::span<const std::uint16_t> text, int cutPoint, int wordCount);

}  // namespace je
