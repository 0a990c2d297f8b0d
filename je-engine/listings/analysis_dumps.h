// Developers' dumps of the structures the analysis builds before transfer:
// the word items of a sequence, the structure items cut into segments, and
// the links of the network output (the bank) with their arcs, as the
// structure networks and the dependency analysis leave them. Fixed row
// layouts, so that two runs compare line by line; nothing in the
// translation calls them.
#pragma once

#include <iostream>
#include <span>

#include "je-engine/rules/property_area.h"
#include "je-engine/structure/segments.h"
#include "je-engine/structure/sentence_meta.h"

namespace je {

// "---pilist---", its two header lines, and per word item up to the first
// without text: index, surface number, flags (hex), position, span, level,
// skipped (1 or 0), the two flag bytes; the word; its part of speech,
// sub-part of speech, particles and property text; its node flag.
void pilist_dump(std::ostream& out, std::span<const WordItem> items, PropArea& area);

// "---ilist---", its two header lines, and per structure item: index,
// surface number, flags (hex), the word item it stands for (-1 for an
// inserted code), its segment type, opening level, done mark, closing level
// and position; the word; part of speech, sub-part of speech, particles,
// property text and target text; its level.
void ilist_dump(std::ostream& out, const SegmentTable& segments, PropArea& area);

// "---bilist---" and per link of the bank: index, head (the parent link, -1
// for the top), skipped (1 or 0); the word; property text, part of speech,
// sub-part of speech and particles.
void bilist_dump(std::ostream& out, const NetworkOutput& bank, PropArea& area);

// "---arc---" with its headers, and per link of the bank: index, parent
// link (255 for none), its kind, surface number; the word; part of speech,
// sub-part of speech, particles and property text; then a line per child
// arc: its number, the child link, the label number and the label.
void arc_dump(std::ostream& out, const NetworkOutput& bank, PropArea& area);

}  // namespace je
