/*
 * Keeps the links of the word lattice consistent: a link is entered in the successor, score and
 * predecessor lists together or not at all.
 */
#include "je-engine/structure/order_lattice.h"

#include <algorithm>

namespace je {

bool OrderLattice::Link(int from, int to) {
    OrderWord& a = words[static_cast<std::size_t>(from)];
    OrderWord& b = words[static_cast<std::size_t>(to)];
    // Linking a pair twice succeeds without a second entry and keeps the score it already has.
    if (SuccessorPlace(from, to) >= 0) return true;
    if (a.succ.size() >= kOrderMaxLinks || b.pred.size() >= kOrderMaxLinks) return false;
    a.succ.push_back(static_cast<std::uint8_t>(to));
    a.scores.push_back(0);
    b.pred.push_back(static_cast<std::uint8_t>(from));
    return true;
}

int OrderLattice::SuccessorPlace(int from, int to) const {
    const auto& succ = words[static_cast<std::size_t>(from)].succ;
    const auto found = std::find(succ.begin(), succ.end(), static_cast<std::uint8_t>(to));
    return found == succ.end() ? -1 : static_cast<int>(found - succ.begin());
}

}  // namespace je
