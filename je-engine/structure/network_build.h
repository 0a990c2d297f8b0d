// Preparing a built structure for the dependency parse and the transfer:
// the tree laid out as link records, the title check, the loops between
// links cut, and the stages that follow, which live above this library and
// reach it as hooks.
#pragma once

#include <functional>

#include "je-engine/structure/parse_tree.h"
#include "je-engine/structure/sentence_meta.h"

namespace je {

// The stages after the networks; an empty hook passes (1, or true).
struct NetBuildStages {
    std::function<void()> reset_parse_tables;  // the parser's tables, case features
    std::function<int()> local_rules;          // the local-rule stage, negative: failed
    std::function<int()> dependency_parse;     // -1: failed
    std::function<bool()> keep_bank;           // false: no memory for the copy
    std::function<int()> pretransfer;          // above 0: holds
    std::function<int()> transfer;             // above 0: holds
    std::function<void()> restore_bank;
};

// The tree as network output; kind 1 marks its root.
void network_output_from_tree(PropArea& area, const ParseTree& tree, NetworkOutput& out);

// A heading-like top item over a fixed part marks every item's wdflag
// "title".
void mknet_title_check(PropArea& area, NetworkOutput& bank);
// Cuts every child arc that leads back to a link already visited from
// `link`; 1, or -1 when `link` itself was visited.
int mknet_link_loop_cut(NetworkOutput& bank, int link, std::array<bool, kMetaLinks>& visited);
// Title check, parse-table reset, loop cut from the root; the local-rule
// stage's result.
int mknet_build(PropArea& area, NetworkOutput& bank, const NetBuildStages& stages);

// Cuts the arcs into nodes visited before on the way down. `children(n)` is
// the number of n's children, `child(n, i)` the i-th, `cut(n, i)` removes it.
template <class Count, class Child, class Cut, class Visited>
int cut_loops_below(int node, Visited& visited, const Count& children, const Child& child,
                    const Cut& cut) {
    if (visited[std::size_t(node)]) return -1;
    visited[std::size_t(node)] = true;
    for (int c = 0; c < children(node);) {
        if (cut_loops_below(child(node, c), visited, children, child, cut) == -1)
            cut(node, c);
        else
            ++c;
    }
    return 1;
}

}  // namespace je
