// The target-word slots filled before generation: for each word number the
// chosen candidate line split into its fields, with the number of the
// choice.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "je-engine/rules/target_word_line.h"

namespace je {

inline constexpr int kTargetSlots = 190;
inline constexpr std::size_t kTargetLineMax = 600;

// The candidate chooser of a word: 0 leaves the slot, 1 and 3 choose by
// default (choices -1 and -2), 2 the candidate it writes into `number`.
using CandidateChooser = std::function<int(int word, int& number)>;

struct TargetWordSlot {
    TargetWordLineParts parts;
    std::int16_t choice = 0;  // candidate number, -1/-2 by default, -3 named by the caller
};

class TargetWordSlots {
  public:
    // `candidates` holds each word's candidate lines separated by LF.
    TargetWordSlots(const std::vector<std::string>& candidates, CandidateChooser chooser,
                    WordPropertySetter setProperty, int direction = 1)
        : candidates_(candidates),
          chooser_(std::move(chooser)),
          setProperty_(std::move(setProperty)),
          direction_(direction) {}

    // Fills the slots of words first..end-1: by the chooser with a negative
    // mode, else with line `mode` (words with fewer lines are left). The
    // result of the last word's step.
    int tw_select_range(int first, int end, int mode, bool flag);
    // The same for the word at each position of `order`, in position order.
    int tw_select_positions(const std::vector<int>& order, int first, int end, int mode, bool flag);
    int tw_candidate_count(int word) const;
    void target_slots_clear();

    const TargetWordSlot& Slot(int word) const { return slots_[std::size_t(word)]; }
    int SelectionEnd() const { return selectionEnd_; }

  private:
    void Fill(int word, const std::string& candidates, std::size_t from, std::int16_t choice,
              bool flag);

    const std::vector<std::string>& candidates_;
    CandidateChooser chooser_;
    WordPropertySetter setProperty_;
    int direction_;
    std::array<TargetWordSlot, kTargetSlots> slots_{};
    int selectionEnd_ = 0;
};

}  // namespace je
