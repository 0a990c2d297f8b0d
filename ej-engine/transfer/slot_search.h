// The forward search shared by the tree rules, the number words and the
// phrase patterns: slots (node patterns) are matched left to right in
// document order after a starting node, adjacent or with words between them,
// depth-first with backtracking; the first complete match wins.
#pragma once

#include <array>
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
        return slot < captureCount_ ? Captures()[slot] : nullptr;
    }

  protected:
    virtual std::size_t SlotCount() const = 0;
    virtual std::uint8_t SkipMode(std::size_t slot) const = 0;
    virtual std::uint8_t AnchorMode(std::size_t slot) const = 0;
    // Tests the slot's conditions at the node; may clear the skip flag.
    virtual bool TestSlot(JapaneseTreeNode& node, std::size_t slot) = 0;

    void SetCapture(std::size_t slot, JapaneseTreeNode* node);
    void ClearCaptures();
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

    // A search is made for each rule tried on each sentence: the captures of
    // a few slots are kept in place, more on the heap.
    static constexpr std::size_t kCapturesInPlace = 8;
    JapaneseTreeNode* const* Captures() const {
        return captureCount_ <= kCapturesInPlace ? capturesInPlace_.data() : moreCaptures_.data();
    }
    JapaneseTreeNode** Captures() {
        return captureCount_ <= kCapturesInPlace ? capturesInPlace_.data() : moreCaptures_.data();
    }
    // Keeps the captures below the count, the others empty.
    void ResizeCaptures(std::size_t count);

    std::size_t captureCount_ = 0;
    std::array<JapaneseTreeNode*, kCapturesInPlace> capturesInPlace_{};
    std::vector<JapaneseTreeNode*> moreCaptures_;
};

}  // namespace ej
