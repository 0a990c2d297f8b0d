// A sentence structure read as plain rows, so that the transfer bank can be
// built without the structure's link record in scope (both are named Xnode).
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "je-engine/structure/node_properties.h"

namespace je {

struct NetworkOutput;

struct StructureRow {
    const NetNode* record = nullptr;                     // null when the link names no record
    bool root = false;                                   // a root the network built
    std::vector<std::pair<std::string_view, int>> arcs;  // label, child row
};

// One row a link, in link order; arcs to links past the count are left out.
std::vector<StructureRow> structure_rows(const NetworkOutput& structure);

}  // namespace je
