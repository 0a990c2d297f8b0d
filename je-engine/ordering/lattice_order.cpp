/*
 * Turns the morphology's lattice into the one the ordering rules score, then finds the cheapest
 * path through it. Word indexes are the same in both lattices, so a path found here can be looked
 * up in the source lattice. The rules' scores must be on the arcs before the path is sought, since
 * they lower its cost.
 */
#include "je-engine/ordering/lattice_order.h"

#include <algorithm>
#include <limits>

#include "je-engine/morphology/unknown_categories.h"
#include "je-engine/ordering/arc_score.h"

namespace je {

int MorphologyWordCost(const SourceWord& word) {
    if (IsUnknownCategory(word.category)) return 30;
    // What is left without the ending must have length 1; in EUC-JP the kanji begin at lead byte
    // 0xB0, so a lone kana stays at 10. A lone kanji with an ending other than the base form costs
    // 14 + 10 = 24.
    const bool loneKanji =
        word.length - word.ending_length == 1 && static_cast<std::uint8_t>(word.surface[0]) >= 0xB0;
    const bool ending = word.ending_length > 0 && !FieldIs(word.conj, "base");
    return (loneKanji ? 14 : 10) + (ending ? 10 : 0);
}

OrderLattice OrderLatticeFrom(const SourceWordLattice& lattice, PropArea* area) {
    OrderLattice out;
    out.area = area;
    out.words.resize(static_cast<std::size_t>(lattice.count()));
    for (int w = 0; w < lattice.count(); ++w) {
        const SourceWord& word = lattice[w];
        OrderWord& to = out.words[static_cast<std::size_t>(w)];
        const bool live = word.Live() || w == 0 || w == lattice.end();
        // A dead word keeps its unfilled slot, because removing it would shift the indexes that
        // links and callers use.
        if (!live) continue;
        to.surface = word.surface;
        to.start = word.start;
        to.length = word.length;
        to.pos.assign(word.pos, strnlen(word.pos, sizeof word.pos));
        to.katsuyo.assign(word.conj, strnlen(word.conj, sizeof word.conj));
        to.props = word.props;
    }
    for (int w = 0; w < lattice.count(); ++w) {
        const SourceWord& word = lattice[w];
        if (!(word.Live() || w == 0)) continue;
        for (int k = 0; k < word.succ.size(); ++k) {
            const int s = word.succ[k];
            // The end is accepted even when not live; other links to dead words are dropped, so no
            // path can enter an unfilled slot.
            if (s >= lattice.count() || !(lattice[s].Live() || s == lattice.end())) continue;
            out.Link(w, s);
        }
    }
    // The end record has no text, as the rules expect of it.
    if (lattice.end() < lattice.count()) out.words[lattice.end()].surface.clear();
    return out;
}

std::vector<int> PreferredPath(const OrderLattice& lattice, int end,
                               const std::function<int(int)>& wordCost, int weight) {
    const int count = lattice.count();
    if (end <= 0 || end >= count) return {};
    // A quarter of the maximum leaves headroom for adding costs without overflow.
    constexpr long kUnreached = std::numeric_limits<long>::max() / 4;
    std::vector<long> best(static_cast<std::size_t>(count), kUnreached);
    std::vector<int> from(static_cast<std::size_t>(count), -1);
    // Words by start: a link always leads to a later start, but for the
    // end, which is taken last.
    std::vector<int> order;
    for (int w = 1; w < count; ++w)
        if (w != end && lattice.words[static_cast<std::size_t>(w)].length > 0) order.push_back(w);
    // Start order settles a word's cost before its own links are followed, so one pass suffices
    // even when preferences make a step negative.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return lattice.words[static_cast<std::size_t>(a)].start <
               lattice.words[static_cast<std::size_t>(b)].start;
    });
    best[0] = 0;
    const auto reach = [&](int w) {
        if (best[static_cast<std::size_t>(w)] >= kUnreached) return;
        const OrderWord& word = lattice.words[static_cast<std::size_t>(w)];
        for (std::size_t k = 0; k < word.succ.size(); ++k) {
            const int s = word.succ[k];
            const long own = s == end ? 0 : wordCost(s);
            // With weight 3, a word of cost 10 entered by an arc of preference 2 adds 10 - 6 = 4.
            const long cost = best[static_cast<std::size_t>(w)] + own -
                              static_cast<long>(weight) * ArcPreference(word.scores[k]);
            // The strict comparison keeps the first path found when costs tie.
            if (cost < best[static_cast<std::size_t>(s)]) {
                best[static_cast<std::size_t>(s)] = cost;
                from[static_cast<std::size_t>(s)] = w;
            }
        }
    };
    reach(0);
    for (const int w : order) reach(w);
    std::vector<int> path;
    if (best[static_cast<std::size_t>(end)] >= kUnreached) return path;
    // Walking back stops at word 0, so neither the start nor the end is in the result; a direct
    // link from start to end gives an empty path.
    for (int v = from[static_cast<std::size_t>(end)]; v > 0; v = from[static_cast<std::size_t>(v)])
        path.push_back(v);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace je
