/*
 * Turns structure rows into the tree tables used by transfer, one node per row, with the row
 * number as node number. A first pass sets up all nodes; a second adds arcs, links back to the
 * parents and word features. Any failure returns -1 and leaves the bank reset.
 */
#include "je-engine/transfer/structure_bank.h"

#include <string_view>

#include "je-engine/rules/property_area.h"
#include "je-engine/transfer/structure_rows.h"
#include "je-engine/transfer/target_tree.h"

namespace je {
namespace {

// Listed in the order of the destination's rule fields; the position in the source is looked up by
// name.
constexpr std::string_view kRuleFieldNames[kRulePointers] = {
    "srrule", "cp", "kkrpr", "ltrpr", "trpr", "transp", "kkrprsp", "trans2p"};

void LoadFeatures(const NetNode& from, PropArea& area, NodeFeatures& to) {
    to = NodeFeatures();
    to.flag = from.flag;
    to.swnum = from.swnum;
    to.swcnt = 1;
    tree_text_set(to.sw, from.sw, kSwMax);
    tree_text_set(to.pos, from.pos, kPosMax);
    tree_text_set(to.subpos, from.subpos, kPosMax);
    tree_text_set(to.fuzoku, from.fuzoku, kFuzokuMax);
    tree_text_set(to.tw, from.tw, kTwMax);
    tree_text_set(to.number, from.number, kNumberMax);
    tree_text_set(to.gender, from.gender, kGenderMax);
    // The two records keep their rule fields in different orders.
    for (int r = 0; r < kRulePointers; ++r)
        if (const int field = RuleFieldIndex(kRuleFieldNames[r]); field >= 0)
            to.rules[std::size_t(r)] = from.rules[std::size_t(field)];
    if (from.props != -1) prop_handle_copy(area, &to.props, &from.props);
}

}  // namespace

int transfer_bank_load(const NetworkOutput& structure, PropArea& area, TreeTables& bank) {
    return transfer_bank_load(structure_rows(structure), area, bank);
}

int transfer_bank_load(const std::vector<StructureRow>& rows, PropArea& area, TreeTables& bank) {
    bank.Reset();
    const int count = int(rows.size());
    if (count > kMaxTreeNodes) return -1;
    bool topGiven = false;
    for (int n = 0; n < count; ++n) {
        Xnode& x = bank.tnode[std::size_t(n)];
        x = Xnode();
        x.feature = std::uint8_t(n);
        // Only the first row flagged as root becomes the top.
        x.top = rows[std::size_t(n)].root && !topGiven ? 1 : 0;
        topGiven = topGiven || x.top == 1;
    }
    // Needs the finished first pass: a child may have a higher number than its parent, and setting
    // it up later would wipe the link written here.
    for (int n = 0; n < count; ++n) {
        const StructureRow& row = rows[std::size_t(n)];
        Xnode& x = bank.tnode[std::size_t(n)];
        int k = 0;
        for (const auto& [name, child] : row.arcs) {
            // Arcs beyond arcpno - 1 are dropped, so the last entry is never filled.
            if (k >= arcpno - 1) break;
            const int label = arc_label_index(bank, name);
            if (label < 0) {
                bank.Reset();
                return -1;
            }
            x.arcf[std::size_t(k)] = std::uint8_t(label);
            x.nodep[std::size_t(k)] = std::uint8_t(child);
            Xnode& c = bank.tnode[std::size_t(child)];
            // Only entry 0 is written, so with two parents the later row wins.
            c.rarcf[0] = std::uint8_t(label);
            c.rnodep[0] = std::uint8_t(n);
            ++k;
        }
        // A row without a record gets no features.
        if (row.record != nullptr) LoadFeatures(*row.record, area, bank.nodeftr[std::size_t(n)]);
    }
    bank.count = count;
    bank.tnode[std::size_t(count)].top = kNoNode;
    return 0;
}

}  // namespace je
