// Fields of a source word by name: the fixed fields of the record, and every
// other name as a property of the word's cell.
#pragma once

#include <string>

#include "je-engine/structure/order_lattice.h"

namespace je {

// 0 with the value; 1 for "fuzoku"; a property read's own result otherwise.
// For "lev" the first byte of `out` on entry is the key.
int sw_field_get(OrderLattice& lattice, int word, const char* name, std::string& out);
// 0 when set; 1 for "fuzoku" and "xtw", which cannot be set.
int sw_field_set(OrderLattice& lattice, int word, const char* name, const char* value);
// Marks the head words of the source-word tree (property "istpos" = "head").
void sw_mark_heads(OrderLattice& lattice);

}  // namespace je
