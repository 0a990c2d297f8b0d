// The forward search shared by the tree rules, the number words and the
// phrase patterns: slots (node patterns) are matched left to right in
// document order after a starting node, adjacent or with words between them,
// depth-first with backtracking; the first complete match wins.
#pragma once

#include <cstdint>
#include <vector>

#include "ej-engine/transfer/japanese_tree.h"

namespace ej {

class SlotSearch {
  public:
    explicit SlotSearch(const JapaneseTreeNode& root) : root_(&root) {}
    virtual ~SlotSearch() = default;

    // True when slots from `slot` on match after (or at) the node; fills the captures.
    bool MatchSlotsFrom(JapaneseTreeNode* node, std::size_t slot, std::uint8_t anchoring);
    JapaneseTreeNode* Capture(std::size_t slot) const {
        return slot < captures_.size() ? captures_[slot] : nullptr;
    }

  protected:
    virtual std::size_t SlotCount() const = 0;
    virtual std::uint8_t SkipMode(std::size_t slot) const = 0;
    virtual std::uint8_t AnchorMode(std::size_t slot) const = 0;
    // Tests the slot's conditions at the node; may clear the skip flag.
    virtual bool TestSlot(JapaneseTreeNode& node, std::size_t slot) = 0;

    void SetCapture(std::size_t slot, JapaneseTreeNode* node);
    void ClearCaptures() { captures_.assign(SlotCount(), nullptr); }
    // Set before each slot test; a "5SKIP" node is stepped over only while it is.
    bool skipFlag_ = true;
    const JapaneseTreeNode* root_;

  private:
    bool TestWithFlag(JapaneseTreeNode& node, std::size_t slot) {
        skipFlag_ = true;
        return TestSlot(node, slot);
    }
    // "GONE", "CLOSEQ", "OPENQ", and "5SKIP" while the skip flag is set.
    bool SteppedOver(const JapaneseTreeNode& node) const;
    bool MatchFrom(JapaneseTreeNode* node, std::size_t slot, std::uint8_t anchoring,
                   bool mayMatchSelf);
    // After the slot matched the node: the rest of the slots (or the slot again
    // when it repeats); captures the node on success.
    bool MatchNext(JapaneseTreeNode* matched, std::size_t slot);
    bool SearchForward(JapaneseTreeNode* from, std::size_t slot, bool passedOver);

    std::vector<JapaneseTreeNode*> captures_;
};

}  // namespace ej
