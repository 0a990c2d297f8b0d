/*
 * Makes the links that lead to co-occurrence words score above their rivals, in two walks
 * backwards through the lattice. The first walk marks predecessor slots, the second turns those
 * marks into marks on forward links and shifts the scores of words that have both kinds. All
 * marking has to be finished before the first score changes, because one fork may lead to several
 * such words. Both walks share one visited list, cleared in between, so that no word is expanded
 * twice in a walk.
 */
#include "je-engine/ordering/cooccurrence_path_preference.h"

#include <algorithm>

#include "je-engine/base/wildcard.h"
#include "je-engine/ordering/arc_score.h"

namespace je {

namespace {

constexpr const char* kCooccurrencePos = "\xB6\xA6*";  // 共*

bool IsCooccurrenceWord(const OrderWord& word) {
    return wildcard_match(word.pos.c_str(), kCooccurrencePos) == 0;
}

// A signed value becomes a kind bit plus a magnitude capped at 15; 0 becomes the neutral byte
// without a kind.
std::uint8_t Encoded(int value) {
    if (value > 0) return static_cast<std::uint8_t>(kScoreHigher | std::min(value, 15));
    if (value < 0) return static_cast<std::uint8_t>(kScoreLower | std::min(-value, 15));
    return 0;
}

// The words of the list: up to the first after the start with no surface.
int WordCount(const OrderLattice& lattice) {
    // Word 0 is counted without a look at its surface. The final min brings the result back to 0
    // for an empty lattice.
    int count = 1;
    while (count < lattice.count() && !lattice.words[count].surface.empty()) ++count;
    return std::min(count, lattice.count());
}

}  // namespace

int LinkLevelValue(std::uint8_t level) {
    const int magnitude = level & kScoreLevel;
    switch (level & kScoreKind) {
        case kScoreHigher:
            return magnitude;
        case kScoreLower:
            return -magnitude;
        default:
            return 0;
    }
}

// Both bytes are decoded, added as signed numbers and encoded again, so the kind can flip: -3 plus
// 5 gives 2. 12 plus 5 stops at 15.
void link_level_add(std::uint8_t& level, std::uint8_t amount) {
    const int sum = std::clamp(LinkLevelValue(level) + LinkLevelValue(amount), -15, 15);
    level =
        static_cast<std::uint8_t>((level & (kScoreRuleMark | kScoreTemplateMark)) | Encoded(sum));
}

void path_mark_back(const OrderLattice& lattice, int w, PathMarks& marks,
                    std::vector<bool>& visited) {
    // A word seen before has had its whole backward side marked, even if that happened for another
    // co-occurrence word, so nothing is lost by returning.
    if (visited[w]) return;
    visited[w] = true;
    const std::vector<std::uint8_t>& pred = lattice.words[w].pred;
    for (std::size_t i = 0; i < pred.size() && i < marks[w].size(); ++i) {
        const int c = pred[i];
        // An index past the last word ends this word's list, and the slots behind it stay
        // unmarked.
        if (c >= lattice.count()) break;
        marks[w][i] = true;
        if (c != 0) path_mark_back(lattice, c, marks, visited);
    }
}

int link_levels_separate(OrderLattice& lattice, int c, const std::vector<bool>& kinds,
                         bool lowerOthers) {
    std::vector<std::uint8_t>& scores = lattice.words[c].scores;
    const std::size_t links = std::min(scores.size(), kinds.size());
    if (links == 0) return 1;
    const int first = LinkLevelValue(scores[0]);
    // When link 0 is of the other kind, an extreme starts at 0 and not at a real level. Levels {5,
    // 3} with only the second marked give loOn 0, hence a raise of 7 and not 4.
    int hiOn = kinds[0] ? first : 0;
    int loOn = hiOn;
    int hiOff = kinds[0] ? 0 : first;
    for (std::size_t i = 0; i < links; ++i) {
        const int value = LinkLevelValue(scores[i]);
        if (kinds[i]) {
            hiOn = std::max(hiOn, value);
            loOn = std::min(loOn, value);
        } else {
            hiOff = std::max(hiOff, value);
        }
    }
    if (hiOff < loOn) return 1;
    // The shift that puts the lowest marked link two above the highest unmarked one: marked 3
    // against unmarked 5 needs 4.
    int raise = hiOff - loOn + 2;
    int lower = 0;
    // Lowering cannot go below -15; a marked link that low is raised instead.
    if (lowerOthers && loOn - 2 >= -15) {
        lower = raise;
        raise = 0;
    } else if (15 - hiOff < hiOn - loOn + 2) {
        // The highest marked link goes exactly to 15 and the unmarked ones take the rest of the
        // shift, so saturation cannot squeeze the marked links together. Marked 10 and 14 against
        // 12: raise 1, lower 3, giving 11, 15 and 9.
        raise = 15 - hiOn;
        lower = hiOn + hiOff - loOn - 13;
    }
    // An amount past 15 goes in steps the level encoding can hold.
    const auto add = [](std::uint8_t& score, int amount) {
        for (; amount != 0; amount -= std::clamp(amount, -15, 15))
            link_level_add(score, Encoded(std::clamp(amount, -15, 15)));
    };
    for (std::size_t i = 0; i < links; ++i) add(scores[i], kinds[i] ? raise : -lower);
    return 1;
}

void path_levels_adjust(OrderLattice& lattice, int w, const PathMarks& marks,
                        std::vector<bool>& visited, bool lowerOthers) {
    const std::vector<std::uint8_t> pred = lattice.words[w].pred;
    for (const std::uint8_t c : pred) {
        if (c >= lattice.count() || visited[c]) continue;
        visited[c] = true;
        // A forward link of c is marked when the backward slot of the word
        // it leads to that points back to c is.
        const OrderWord& word = lattice.words[c];
        std::vector<bool> kinds(word.succ.size(), false);
        bool on = false;
        bool off = false;
        for (std::size_t i = 0; i < word.succ.size(); ++i) {
            const int next = word.succ[i];
            if (next >= lattice.count()) continue;
            const std::vector<std::uint8_t>& back = lattice.words[next].pred;
            const auto slot = std::find(back.begin(), back.end(), c);
            const std::size_t at = static_cast<std::size_t>(slot - back.begin());
            kinds[i] = slot != back.end() && at < marks[next].size() && marks[next][at];
            (kinds[i] ? on : off) = true;
        }
        // A word whose links are all of one kind has nothing to separate, but the walk still goes
        // on behind it.
        if (on && off) link_levels_separate(lattice, c, kinds, lowerOthers);
        if (c != 0) path_levels_adjust(lattice, c, marks, visited, lowerOthers);
    }
}

int kyoki_path_prefer(OrderLattice& lattice) {
    const int count = WordCount(lattice);
    PathMarks marks(lattice.count());
    for (int w = 0; w < lattice.count(); ++w) marks[w].assign(lattice.words[w].pred.size(), false);
    std::vector<bool> visited(lattice.count(), false);
    for (int w = 1; w < count; ++w)
        if (IsCooccurrenceWord(lattice.words[w])) path_mark_back(lattice, w, marks, visited);
    // In the second walk the flags mean that a word's scores have been adjusted; flags left from
    // the marking would make it skip those words.
    visited.assign(lattice.count(), false);
    for (int w = count - 1; w >= 1; --w)
        if (IsCooccurrenceWord(lattice.words[w]))
            path_levels_adjust(lattice, w, marks, visited, true);
    return 1;
}

int kyoki_order_step(OrderLattice& lattice) { return kyoki_path_prefer(lattice); }

}  // namespace je
