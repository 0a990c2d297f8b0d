// What every listing prints a word's properties with.
#pragma once

#include <cstdint>
#include <iostream>
#include <string>

#include "je-engine/rules/property_area.h"

namespace je {

// The whole property text of a cell (empty without one); a cell that cannot
// be read writes "*** property string error %d" to `out` and shows empty.
std::string listing_property_text(std::ostream& out, PropArea& area, std::int16_t handle);

// A listing line formatted as printf would, whole however long.
std::string listing_format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace je
