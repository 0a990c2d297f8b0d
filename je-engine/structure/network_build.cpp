/*
 * Turns a parse tree into a table of links and records, and prepares such a table for the local
 * rules. network_output_from_tree flattens the tree into a NetworkOutput; mknet_build then marks
 * titles, resets the parse tables, cuts loops below the first root and runs the local rules last,
 * so they work on the cut links. Arc lists are packed from the front and end at the first kNoLink,
 * which the code that fills them and the code that cuts them must both keep true.
 */
#include "je-engine/structure/network_build.h"

#include <algorithm>

#include "je-engine/base/wildcard.h"

namespace je {
namespace {

// Limits the search for levels in mknet_title_check; the title mark itself also reaches later
// records.
constexpr int kTitleItems = 100;

// Counts up to the first end mark, or to kMetaLinks when there is none.
int LinkCount(const NetworkOutput& bank) {
    int n = 0;
    while (n < kMetaLinks && bank.links[std::size_t(n)].kind != kNoLink) ++n;
    return n;
}

bool MatchesAny(std::string_view text, std::initializer_list<const char*> patterns) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const char* p) { return WildcardMatches(text, p); });
}

}  // namespace

void network_output_from_tree(PropArea& area, const ParseTree& tree, NetworkOutput& out) {
    // Nodes beyond kMetaLinks are left out, and with them the arcs that lead to them.
    const int count = std::min(tree.Count(), kMetaLinks);
    out.count = count;
    out.labels.fill(std::string());
    for (int l = 0; l < tree.LabelCount() && l < kMetaLabels; ++l)
        out.labels[std::size_t(l)] = tree.LabelText(l);
    for (int i = 0; i < count; ++i) {
        const TreeNode& node = tree.Node(i);
        Xnode& link = out.links[std::size_t(i)];
        link = Xnode{};
        // 0 is a valid node index and label number, so unused slots need the mark to be told
        // apart.
        link.arcs.fill(kNoLink), link.nodep.fill(kNoLink);
        link.up.fill(kNoLink), link.parents.fill(kNoLink);
        link.kind = node.root ? 1 : 0;
        link.node = std::uint8_t(i);
        int slot = 0;
        for (const TreeArc& arc : node.children) {
            // Skipped arcs do not use up a slot, so no gap appears that would end the list early.
            if (slot >= kLinkChildren || arc.node >= count) continue;
            link.nodep[std::size_t(slot)] = arc.node;
            link.arcs[std::size_t(slot)] = arc.label;
            ++slot;
        }
        // Only the first parent is kept, and only if it is in the table itself.
        if (!node.parents.empty() && node.parents[0].node < count) {
            link.parents[0] = node.parents[0].node;
            link.up[0] = node.parents[0].label;
        }
        WordItem& record = out.records[std::size_t(i)];
        record = FreshWordItem();
        record.node = node.data;
        // The plain copy also took over the tree's property handle. It is reset before
        // prop_handle_copy, so that the record gets its own and not the tree's.
        record.node.props = -1;
        if (node.data.props != -1) prop_handle_copy(area, &record.node.props, &node.data.props);
    }
    // The mark follows the last link; with a full table it lands at index kMetaLinks, so links
    // needs one entry more than that.
    out.links[std::size_t(count)].kind = kNoLink;
}

// Marks the bank as a title when its highest record is M, T or N and its first record of level 1
// is of a fix kind.
void mknet_title_check(PropArea& area, NetworkOutput& bank) {
    const int items = std::min({bank.count, kTitleItems, kMetaLinks});
    int top = 0;
    // The comparison is strict, so the earliest of equal levels wins: levels 1, 3, 3 give record
    // 1.
    for (int i = 1; i < items; ++i)
        if (bank.records[std::size_t(i)].node.level > bank.records[std::size_t(top)].node.level)
            top = i;
    // top stays 0 for an empty bank as well as when record 0 is highest, and neither is marked.
    if (top == 0 || !MatchesAny(bank.records[std::size_t(top)].node.pos, {"M*", "T*", "N*"}))
        return;
    for (int i = 0; i < items; ++i) {
        NetNode& node = bank.records[std::size_t(i)].node;
        // The first record of level 1 decides alone; later ones are not looked at.
        if (node.level != 1) continue;
        std::string wdflag;
        if (!WildcardMatches(node.pos, "fix*") &&
            !(pgetprop(area, node, "wdflag", wdflag) == 1 && WildcardMatches(wdflag, "*fix*")))
            return;
        for (int j = 0; j < std::min(bank.count, kMetaLinks); ++j)
            prop_update(area, &bank.records[std::size_t(j)].node.props, "wdflag", "title", 0);
        return;
    }
}

// Supplies the child count, child lookup and arc removal for this table to cut_loops_below, which
// does the walk.
int mknet_link_loop_cut(NetworkOutput& bank, int link, std::array<bool, kMetaLinks>& visited) {
    // A child outside the table ends the list as the end mark would.
    auto children = [&](int n) {
        const Xnode& x = bank.links[std::size_t(n)];
        int count = 0;
        while (count < kLinkChildren && x.arcs[std::size_t(count)] != kNoLink &&
               x.nodep[std::size_t(count)] < kMetaLinks)
            ++count;
        return count;
    };
    auto child = [&](int n, int c) {
        return int(bank.links[std::size_t(n)].nodep[std::size_t(c)]);
    };
    auto cut = [&](int n, int c) {
        Xnode& x = bank.links[std::size_t(n)];
        // Saved before the shift, which overwrites the slot.
        const std::uint8_t gone = x.nodep[std::size_t(c)];
        // Closing the gap keeps the list packed: children 4, 7, 9 become 4, 9 when slot 1 is cut.
        std::copy(x.nodep.begin() + std::ptrdiff_t(c) + 1, x.nodep.end(),
                  x.nodep.begin() + std::ptrdiff_t(c));
        std::copy(x.arcs.begin() + std::ptrdiff_t(c) + 1, x.arcs.end(),
                  x.arcs.begin() + std::ptrdiff_t(c));
        x.nodep.back() = kNoLink, x.arcs.back() = kNoLink;
        // The child no longer names the parent whose arc was cut.
        Xnode& down = bank.links[std::size_t(gone)];
        for (std::size_t p = 0; p < down.parents.size(); ++p)
            if (down.parents[p] == n) {
                std::copy(down.parents.begin() + std::ptrdiff_t(p) + 1, down.parents.end(),
                          down.parents.begin() + std::ptrdiff_t(p));
                std::copy(down.up.begin() + std::ptrdiff_t(p) + 1, down.up.end(),
                          down.up.begin() + std::ptrdiff_t(p));
                down.parents.back() = kNoLink, down.up.back() = kNoLink;
                // One arc was cut, so one parent entry goes, even if the same parent is listed
                // twice.
                break;
            }
    };
    return cut_loops_below(link, visited, children, child, cut);
}

int mknet_build(PropArea& area, NetworkOutput& bank, const NetBuildStages& stages) {
    mknet_title_check(area, bank);
    // Both stages are optional; without local_rules the build returns 1.
    if (stages.reset_parse_tables) stages.reset_parse_tables();
    std::array<bool, kMetaLinks> visited{};
    const int links = LinkCount(bank);
    for (int i = 0; i < links; ++i)
        if (bank.links[std::size_t(i)].kind == 1) {
            mknet_link_loop_cut(bank, i, visited);
            // Only the first link of kind 1 is used as a starting point.
            break;
        }
    return stages.local_rules ? stages.local_rules() : 1;
}

}  // namespace je
