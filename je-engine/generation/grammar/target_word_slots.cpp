/*
 * Finds one line in a word's candidate text and has it split into that word's slot. The line
 * number comes from the caller's mode or, for a negative mode, from the chooser; both ways end in
 * Fill, which overwrites the slot. A word without the wanted line keeps what its slot held before,
 * so clear the slots first where old contents would mislead.
 */
#include "je-engine/generation/grammar/target_word_slots.h"

#include <algorithm>

namespace je {

namespace {
// Where line n (from 0) of LF-separated lines begins, npos past the last.
std::size_t LineStart(const std::string& text, int n) {
    std::size_t from = 0;
    for (int i = 0; i < n && from != std::string::npos; ++i) {
        from = text.find('\n', from);
        if (from != std::string::npos && ++from >= text.size()) from = std::string::npos;
    }
    return text.empty() ? std::string::npos : from;
}
}  // namespace

void TargetWordSlots::Fill(int word, const std::string& candidates, std::size_t from,
                           std::int16_t choice, bool flag) {
    // A failed find yields npos, the largest value, so min simply ignores it.
    std::size_t end =
        std::min({candidates.find('\n', from), candidates.size(), from + kTargetLineMax});
    // The other direction's lines end at their first blank.
    if (direction_ == 0) end = std::min(end, candidates.find(' ', from));
    // The index is not checked here; tw_select_range keeps it within the slots.
    TargetWordSlot& slot = slots_[std::size_t(word)];
    slot.parts = {};
    tw_line_split(candidates.substr(from, end - from), slot.parts, word, flag, setProperty_);
    slot.choice = choice;
}

int TargetWordSlots::tw_select_range(int first, int end, int mode, bool flag) {
    int result = 0;
    first = std::max(first, 0);
    // The range is cut to the slots and the candidate texts, so callers may pass an end beyond
    // both.
    const int last = std::min({end, kTargetSlots, int(candidates_.size())});
    for (int word = first; word < last; ++word) {
        const std::string& text = candidates_[std::size_t(word)];
        if (mode < 0) {
            int number = 0;
            result = chooser_ ? chooser_(word, number) : 0;
            if (result == 0) continue;
            const std::int16_t choice = result == 1 ? -1 : result == 3 ? -2 : std::int16_t(number);
            const std::size_t from = LineStart(text, result == 2 ? number : 0);
            if (from == std::string::npos) continue;
            Fill(word, text, from, choice, flag);
        } else {
            result = 0;
            const std::size_t from = LineStart(text, mode);
            if (from == std::string::npos) continue;
            Fill(word, text, from, -3, flag);
        }
    }
    // Keeps the caller's end, not the clamped one; the range 3 to 1 is empty and gives 3.
    selectionEnd_ = end > first ? end : first;
    return result;
}

int TargetWordSlots::tw_select_positions(const std::vector<int>& order, int first, int end,
                                         int mode, bool flag) {
    int result = 0;
    // Each step is a range of one word, so SelectionEnd() afterwards follows the last word visited
    // and not the position in `order`.
    for (int p = std::max(first, 0); p < end && p < int(order.size()); ++p)
        result = tw_select_range(order[std::size_t(p)], order[std::size_t(p)] + 1, mode, flag);
    return result;
}

int TargetWordSlots::tw_candidate_count(int word) const {
    if (word < 0 || std::size_t(word) >= candidates_.size()) return 0;
    return count_lines(candidates_[std::size_t(word)]);
}

void TargetWordSlots::target_slots_clear() {
    // The choice keeps its old number, so after a clear it says nothing about the emptied text.
    for (TargetWordSlot& s : slots_)
        s.parts.word.clear(), s.parts.pos.clear(), s.parts.features.clear();
}

}  // namespace je
