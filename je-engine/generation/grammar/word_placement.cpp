/*
 * Walks the tree from its root and inserts missing words into the sequence, each beside the
 * stretch its parent's words already cover. The two edge searches find that stretch from the
 * current sequence, so every insertion affects the ones after it. A child's own subtree is placed
 * before its next sibling, which keeps the subtree together. The sequence is changed in place, and
 * words inserted before a failure stay in it.
 */
#include "je-engine/generation/grammar/word_placement.h"

#include <algorithm>

namespace je {

// Compares word numbers, not node numbers; `last` picks the last occurrence where a word stands
// more than once.
int WordPlacement::Position(const std::vector<int>& sequence, int node, bool last) const {
    const int word = tree_.nodes[std::size_t(node)].word;
    if (last) {
        for (int i = int(sequence.size()) - 1; i >= 0; --i)
            if (sequence[std::size_t(i)] == word) return i;
        return -1;
    }
    const auto it = std::find(sequence.begin(), sequence.end(), word);
    return it == sequence.end() ? -1 : int(it - sequence.begin());
}

int WordPlacement::seq_left_edge(const std::vector<int>& sequence, int parent, int skip) const {
    int position = Position(sequence, parent, false);
    if (position < 0) return -1;
    // Descend into the child that reaches furthest left until none does.
    for (int node = parent, depth = 0; node >= 0 && depth < kGenNodesMax; ++depth) {
        int further = -1;
        for (std::uint8_t child : tree_.nodes[std::size_t(node)].child) {
            if (child == kNoSlot || child == skip) continue;
            const int at = Position(sequence, child, false);
            // Position moves with each better child, so after the loop `further` is the leftmost
            // one. In "grandchild child root" the search goes from 2 to 1 to 0. A child standing
            // no further left is not descended into.
            if (at >= 0 && at < position) position = at, further = child;
        }
        node = further;
    }
    return position;
}

int WordPlacement::seq_right_edge(const std::vector<int>& sequence, int parent, int skip) const {
    int position = Position(sequence, parent, true);
    if (position < 0) return -1;
    for (int node = parent, depth = 0; node >= 0 && depth < kGenNodesMax; ++depth) {
        int further = -1;
        for (std::uint8_t child : tree_.nodes[std::size_t(node)].child) {
            if (child == kNoSlot || child == skip) continue;
            const int at = Position(sequence, child, true);
            // An unplaced child gives -1 and can never exceed position, so it needs no test of its
            // own.
            if (at > position) position = at, further = child;
        }
        node = further;
    }
    return position;
}

bool WordPlacement::seq_insert_word(std::vector<int>& sequence, int position, int word) {
    if (sequence.size() >= std::size_t(kOutputMax)) return false;
    sequence.insert(sequence.begin() + position, word);
    return true;
}

int WordPlacement::PlaceChildren(std::vector<int>& sequence, int node, int depth) {
    if (depth > kGenNodesMax) return 1;
    const GenNode& n = tree_.nodes[std::size_t(node)];
    for (int k = 0; k < kGenChildSlots; ++k) {
        const std::uint8_t child = n.child[std::size_t(k)];
        if (child == kNoSlot) continue;
        // A child that is already there or was used by the program is not inserted, but the walk
        // still goes on into its children.
        if (Position(sequence, child, false) < 0 && !(placed_ && placed_(child))) {
            const std::string_view label = tree_.ArcName(n.arc[std::size_t(k)]);
            bool left = label == "parl";
            if (label != "parl" && label != "parr") {
                // The first ordering rule for the label decides; later ones are not looked at.
                // Without one the child goes right.
                for (const SequenceElement& e : grammar_.rules) {
                    if (e.flags == kSeqEnd) break;
                    if (IsOrderingRule(e.flags) && grammar_.Text(e.pattern) == label) {
                        left = e.flags == kOrderBefore;
                        break;
                    }
                }
            }
            const int edge =
                left ? seq_left_edge(sequence, node, child) : seq_right_edge(sequence, node, child);
            // This also happens below a child that `placed_` reported as used but whose word is
            // not in the sequence, once that child has a word to place.
            if (edge < 0) return 0;
            // The left edge is itself the insertion point, pushing the stretch right; on the right
            // the word goes one behind the edge. A second left child therefore lands before the
            // first.
            if (!seq_insert_word(sequence, left ? edge : edge + 1, tree_.nodes[child].word))
                return 0;
        }
        if (PlaceChildren(sequence, child, depth + 1) == 0) return 0;
    }
    return 1;
}

int WordPlacement::seq_place_all(std::vector<int>& sequence) {
    // A tree without a root has nothing to place, which counts as success.
    if (tree_.root < 0) return 1;
    return PlaceChildren(sequence, tree_.root, 0);
}

}  // namespace je
