// A word's case pattern ("cp") and semantic atoms ("sem"), which its
// dictionary entry gives the lattice word: carried onto its word item (the
// lattice and the structure keep their properties in different areas), and
// from the item onto the structure's links made from it, which the
// dependency analysis reads.
#pragma once

#include <cstdint>
#include <span>

#include "je-engine/rules/property_area.h"
#include "je-engine/structure/sentence_meta.h"
#include "je-engine/structure/word_item.h"

// Copies the two properties where `from` (in `fromArea`) has them onto `to`
// (in `toArea`); 0, or the first failing update's code.
int take_entry_case_data(PropArea& fromArea, std::int16_t from, PropArea& toArea, std::int16_t& to);

// Gives each link made from a word the word item's properties it has not
// set itself; 0, or the first failing update's code.
int take_word_case_data(PropArea& area, std::span<const je::WordItem> words,
                        je::NetworkOutput& out);
