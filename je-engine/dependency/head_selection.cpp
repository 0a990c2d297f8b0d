#include "je-engine/dependency/head_selection.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kConflict = 1000;

bool Inside(int x, int low, int high) { return x > low && x < high; }
bool Outside(int x, int low, int high) { return x < low || x > high; }

int Value(const HeadCandidate& c) { return c.score + c.pairScore; }

// What `candidate` still scores once `chosen` is in the selection.
int PairPenalty(const HeadCandidate& chosen, const HeadCandidate& candidate) {
    int penalty = 0;
    if (arc_crosses(chosen, candidate)) penalty += kConflict;
    const bool sameGroup = chosen.group >= 0 && chosen.group == candidate.group;
    if (sameGroup && chosen.firstList && candidate.firstList &&
        chosen.modifier == candidate.modifier)
        penalty += kConflict;
    if (sameGroup && (chosen.firstList || candidate.firstList)) penalty += kConflict;
    return penalty;
}

class Search {
  public:
    Search(const std::vector<HeadCandidate>& candidates, int modifiers)
        : candidates_(candidates), modifiers_(modifiers) {}

    std::vector<int> Run() {
        std::vector<int> open(candidates_.size());
        for (std::size_t i = 0; i < open.size(); ++i) open[i] = static_cast<int>(i);
        std::vector<int> chosen;
        Step(open, chosen, 0);
        return best_;
    }

  private:
    void Step(std::vector<int> open, std::vector<int>& chosen, int value) {
        if (steps_++ >= kSearchSteps) return;
        const int needed = modifiers_ - static_cast<int>(chosen.size());
        if (needed == 0) {
            if (value > bestValue_) {
                bestValue_ = value;
                best_ = chosen;
            }
            return;
        }
        std::stable_sort(open.begin(), open.end(), [&](int a, int b) {
            return Value(candidates_[std::size_t(a)]) > Value(candidates_[std::size_t(b)]);
        });
        for (std::size_t i = 0; i < open.size(); ++i) {
            if (steps_ >= kSearchSteps) return;
            if (static_cast<int>(open.size() - i) < needed) return;
            // Bound: the best values still open cannot reach the best total.
            int bound = value;
            for (std::size_t k = i; k < i + std::size_t(needed); ++k)
                bound += Value(candidates_[std::size_t(open[k])]);
            if (bestValue_ != kNone && bound < bestValue_) return;
            const HeadCandidate& next = candidates_[std::size_t(open[i])];
            std::vector<int> rest;
            for (std::size_t k = i + 1; k < open.size(); ++k) {
                const HeadCandidate& other = candidates_[std::size_t(open[k])];
                if (other.modifier == next.modifier) continue;
                // A conflict's 1000 takes any candidate below zero: it is dropped.
                if (PairPenalty(next, other) > 0) continue;
                rest.push_back(open[k]);
            }
            chosen.push_back(open[i]);
            Step(rest, chosen, value + Value(next));
            chosen.pop_back();
        }
    }

    static constexpr int kNone = std::numeric_limits<int>::min();
    const std::vector<HeadCandidate>& candidates_;
    int modifiers_;
    int steps_ = 0;
    int bestValue_ = kNone;
    std::vector<int> best_;
};

}  // namespace

bool arc_crosses(const HeadCandidate& a, const HeadCandidate& b) {
    if (a.headExempt || b.headExempt) return false;
    if (a.modifierPosition == 0 || a.headPosition == 0 || b.modifierPosition == 0 ||
        b.headPosition == 0)
        return false;
    const int aLow = std::min(a.modifierPosition, a.headPosition),
              aHigh = std::max(a.modifierPosition, a.headPosition);
    const int bLow = std::min(b.modifierPosition, b.headPosition),
              bHigh = std::max(b.modifierPosition, b.headPosition);
    if (aLow == bLow || aLow == bHigh || aHigh == bLow || aHigh == bHigh) return false;
    return (Inside(bLow, aLow, aHigh) && Outside(bHigh, aLow, aHigh)) ||
           (Inside(bHigh, aLow, aHigh) && Outside(bLow, aLow, aHigh));
}

std::vector<int> arc_set_search(const std::vector<HeadCandidate>& candidates, int modifiers) {
    if (modifiers <= 0) return {};
    return Search(candidates, modifiers).Run();
}
