/*
 * Finds nodes for a row of slots by recursion: MatchFrom decides whether the start node itself may
 * match, SearchForward walks on from it, and both hand a matching node to MatchNext, which goes
 * back to MatchFrom for the rest. A false return means backtracking, so the caller goes on with
 * its next candidate. A derived class supplies the slot count, the modes and the node test.
 * Captures may keep values from failed attempts, so they mean something just after a successful
 * match.
 */
#include "ej-engine/transfer/slot_search.h"

#include <algorithm>

#include "ej-engine/parse/category_classes.h"
#include "ej-engine/transfer/transfer_table_layout.h"

namespace ej {

namespace {

constexpr int kClauseClass = 4;

}  // namespace

void SlotSearch::ResizeCaptures(std::size_t count) {
    const std::size_t kept = std::min(captureCount_, count);
    if (count > kCapturesInPlace) {
        // Built apart from moreCaptures_, because Captures() may still point into that vector
        // while the old values are copied.
        std::vector<JapaneseTreeNode*> grown(count, nullptr);
        std::copy_n(Captures(), kept, grown.begin());
        moreCaptures_ = std::move(grown);
    } else {
        // Coming back from the heap, say from 10 captures to 6, the 6 kept ones must be copied
        // before the vector is cleared.
        if (captureCount_ > kCapturesInPlace)
            std::copy_n(moreCaptures_.begin(), kept, capturesInPlace_.begin());
        std::fill(capturesInPlace_.begin() + kept, capturesInPlace_.begin() + count, nullptr);
        moreCaptures_.clear();
    }
    // Set last: Captures() chooses between array and heap by this count, so an earlier change
    // would read the old values from the wrong place.
    captureCount_ = count;
}

void SlotSearch::ClearCaptures() {
    ResizeCaptures(SlotCount());
    std::fill_n(Captures(), captureCount_, nullptr);
}

void SlotSearch::SetCapture(std::size_t slot, JapaneseTreeNode* node) {
    if (captureCount_ != SlotCount()) ResizeCaptures(SlotCount());
    if (slot < captureCount_) Captures()[slot] = node;
}

bool SlotSearch::SteppedOver(const JapaneseTreeNode& node) const {
    static const auto gone = FindCategory("GONE"), closeQuote = FindCategory("CLOSEQ"),
                      openQuote = FindCategory("OPENQ"), skip = FindCategory("5SKIP");
    const auto is = [&](const std::optional<std::uint32_t>& category) {
        return category && node.category == *category;
    };
    // skipFlag_ is what the latest slot test left, even one made deeper in the recursion. A
    // category name that was not found matches no node.
    return is(gone) || is(closeQuote) || is(openQuote) || (skipFlag_ && is(skip));
}

bool SlotSearch::MatchSlotsFrom(JapaneseTreeNode* node, std::size_t slot, std::uint8_t anchoring) {
    return MatchFrom(node, slot, anchoring, true);
}

bool SlotSearch::MatchFrom(JapaneseTreeNode* p, std::size_t d, std::uint8_t anchoring,
                           bool mayMatchSelf) {
    namespace ts = transfer_layout::slot;
    if (d >= SlotCount()) return true;
    const std::uint8_t mode = SkipMode(d);
    // The start node is tested if the previous slot passed on 2 or this slot's own anchor mode is
    // 1.
    mayMatchSelf = mayMatchSelf && (anchoring == 2 || AnchorMode(d) == 1);
    if (p == root_ && !mayMatchSelf) return false;
    // Tries the slot with no node at all first, so an optional slot takes as few nodes as it can.
    if (mode == ts::kOptional && MatchFrom(p, d + 1, anchoring, true)) {
        SetCapture(d, nullptr);
        return true;
    }
    bool passedOver = false;
    if (mayMatchSelf) {
        if (TestWithFlag(*p, d) && MatchNext(p, d)) return true;
        if (!SteppedOver(*p)) {
            passedOver = true;
            // An adjacent slot may not pass a node that neither matched nor is stepped over.
            if (mode == ts::kAdjacent) return false;
        }
    }
    return SearchForward(p, d, passedOver);
}

bool SlotSearch::MatchNext(JapaneseTreeNode* matched, std::size_t d) {
    // A repeatable slot is tried again after each node it matched, never at
    // that node itself, and captures nothing.
    // The capture is set before the later slots are tried, so that their tests
    // may look back at it.
    const bool repeat = SkipMode(d) == transfer_layout::slot::kOptional;
    SetCapture(d, repeat ? nullptr : matched);
    return repeat ? MatchFrom(matched, d, 0, false)
                  : MatchFrom(matched, d + 1, AnchorMode(d), true);
}

bool SlotSearch::SearchForward(JapaneseTreeNode* p, std::size_t d, bool passedOver) {
    namespace ts = transfer_layout::slot;
    const std::uint8_t mode = SkipMode(d);
    const bool adjacent = mode == ts::kAdjacent || mode == ts::kOptional;
    const JapaneseTreeNode* pParent = p->Parent();
    int clauses = 0;
    bool failed = false;
    // The next node after x's subtree: its next sibling, else that of the
    // nearest ancestor that has one.
    auto after = [&](JapaneseTreeNode* x) -> JapaneseTreeNode* {
        while (x) {
            if (x->next) return x->next.get();
            JapaneseTreeNode* parent = x->Parent();
            if (!parent) return nullptr;
            // Climbing out of a clause uses up one entry counted on the way down. A clause entered
            // and left takes the count from 0 to 1 and back; leaving the clause the search began
            // in takes it to -1 and ends the search. The start node's own parent is exempt when
            // both have the same category.
            if (mode == ts::kSameClause && CategoryInClass(kClauseClass, parent->category) &&
                !(parent == pParent && parent->category == p->category) && --clauses < 0) {
                failed = true;
                return nullptr;
            }
            x = parent;
        }
        return nullptr;
    };
    for (JapaneseTreeNode* s = after(p); s && !failed;) {
        // Once the start node was passed over, a same-clause slot does not test nodes inside
        // clauses entered on the way.
        const bool mayTest = mode != ts::kSameClause || clauses == 0 || !passedOver;
        if (mayTest && TestWithFlag(*s, d) && MatchNext(s, d)) return true;
        if (SteppedOver(*s)) {
            // The whole subtree is skipped, and adjacency is not broken by it.
            s = after(s);
            continue;
        }
        if (s->firstChild) {
            if (mode == ts::kSameClause && CategoryInClass(kClauseClass, s->category)) ++clauses;
            s = s->firstChild.get();
            continue;
        }
        // An adjacent slot may try a node and its first children down to the leaf, but not go past
        // that leaf.
        if (adjacent) return false;
        s = after(s);
    }
    return false;
}

}  // namespace ej
