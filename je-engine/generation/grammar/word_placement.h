// Places the words of the tree that the generation program left out: a
// walk from the root puts each child not yet in the sequence beside its
// parent's placed stretch, left of it for the label "parl" or an ordering
// rule "before", right of it for "parr", an ordering rule "after" or a
// label without an ordering rule.
#pragma once

#include <functional>
#include <vector>

#include "je-engine/generation/grammar/generation_run.h"

namespace je {

// Flags of an ordering-rule element in the sequence-rule table; its pattern
// text is the arc label it orders.
inline constexpr std::uint16_t kOrderBefore = 0x4200;
inline constexpr std::uint16_t kOrderAfter = 0x4400;
inline bool IsOrderingRule(std::uint16_t flags) {
    return (flags & 0x4000) && (flags & 0x0600) && !(flags & 0x8000);
}

class WordPlacement {
  public:
    // Nodes for which `placed` answers true (the program used them) are
    // not placed again; their children still are.
    WordPlacement(const Grammar& grammar, const GenerationTree& tree,
                  std::function<bool(int node)> placed = nullptr)
        : grammar_(grammar), tree_(tree), placed_(std::move(placed)) {}

    // 1, or 0 when a child's parent is not in the sequence (the walk stops
    // there) or the sequence is full.
    int seq_place_all(std::vector<int>& sequence);

    // The first (last) position of the parent's placed stretch, leaving out
    // the child in `skip`; -1 when the parent's word is not placed.
    int seq_left_edge(const std::vector<int>& sequence, int parent, int skip) const;
    int seq_right_edge(const std::vector<int>& sequence, int parent, int skip) const;

  private:
    int PlaceChildren(std::vector<int>& sequence, int node, int depth);
    int Position(const std::vector<int>& sequence, int node, bool last) const;
    bool seq_insert_word(std::vector<int>& sequence, int position, int word);

    const Grammar& grammar_;
    const GenerationTree& tree_;
    std::function<bool(int node)> placed_;
};

}  // namespace je
