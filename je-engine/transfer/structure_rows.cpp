/*
 * Flattens a network structure into one row per link, so that a link's number is also its row
 * number and arcs can name their children by it.
 */
#include "je-engine/transfer/structure_rows.h"

#include <algorithm>

#include "je-engine/structure/sentence_meta.h"

namespace je {

std::vector<StructureRow> structure_rows(const NetworkOutput& structure) {
    std::vector<StructureRow> rows;
    const int count = std::min(structure.count, kMetaLinks);
    for (int n = 0; n < count; ++n) {
        const Xnode& link = structure.links[std::size_t(n)];
        StructureRow row;
        row.root = link.kind == 1;
        if (link.node < kMetaLinks) row.record = &structure.records[link.node].node;
        for (int s = 0; s < kLinkChildren && link.nodep[std::size_t(s)] != kNoLink; ++s) {
            const int child = link.nodep[std::size_t(s)];
            const int label = link.arcs[std::size_t(s)];
            // Only the arc is dropped, never a row, so the numbering holds: with count 3, an arc
            // to link 3 goes while rows 0 to 2 stay.
            if (child >= count || label > kMetaLabels) continue;
            row.arcs.emplace_back(structure.labels[std::size_t(label)], child);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace je
