// Choosing one head per modifier so that the chosen arcs do not cross: the
// crossing test and a bounded branch-and-bound search over the candidates.
#pragma once

#include <cstdint>
#include <vector>

struct HeadCandidate {
    int modifier = 0;
    int head = 0;
    int modifierPosition = 0;  // word positions; 0 = none (never crosses)
    int headPosition = 0;
    int score = 0;
    int pairScore = 0;
    int group = -1;           // rule group, -1 none
    bool firstList = false;   // a predicate-like modifier
    bool headExempt = false;  // the head's `crsck` is "no"
};

// Whether two arcs cross: one end of one strictly inside the other's span
// and its other end strictly outside; shared ends and exempt heads never do.
bool arc_crosses(const HeadCandidate& a, const HeadCandidate& b);

inline constexpr int kSearchSteps = 5000;

// The best complete selection (one candidate per modifier of `modifiers`
// distinct modifiers) by the sum of score and pair score, as indices into
// `candidates`; the first of equal selections wins. Empty when none is found
// within the step limit.
std::vector<int> arc_set_search(const std::vector<HeadCandidate>& candidates, int modifiers);
