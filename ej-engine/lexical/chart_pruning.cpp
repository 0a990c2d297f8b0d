// Pruning by entry priority: the user's preferred readings (class 5) make
// their spans exclusive, and in single-best mode so do readings of class 4.
#include <cmath>

#include "ej-engine/lexical/lexical_chart_builder.h"
#include "ej-engine/lexical/reading_properties.h"

namespace ej {

// Ranks the class-5 readings held by the cells and applies the best span first, emptying the spans
// related to it, until no candidate is left. The candidates live in bestEnds, which holds for each
// start token the end of its best preferred span, or -1. Applied spans are flagged as covered, and
// both the later choice of ends and the class-4 pass skip flagged cells. The class-4 pass then
// forces a span unless another marked span crosses it. Throughout, a cell is addressed by its
// extra tokens and its last token, so its start is the difference.
int LexicalChartBuilder::CompareHeldReadings(const LexicalItemValue* a,
                                             const LexicalItemValue* b) const {
    if (!b) return a ? 1 : 0;
    if (!a) return -1;
    const int ca = GatedClass(*a);
    const int cb = GatedClass(*b);
    auto weights = [&] {
        const float difference = session_.DictionaryWeight(DictionaryNumberOf(*b)) -
                                 session_.DictionaryWeight(DictionaryNumberOf(*a));
        // Positive when a's dictionary has the lower weight. Truncation turns differences below 1
        // into a tie: 0.5 against 0 gives 0, while 5 against 0 gives 5.
        return static_cast<int>(std::trunc(difference));
    };
    if (ca == 5) return cb == 5 ? weights() : 1;
    if (ca == 2) return cb == 5 ? -1 : weights();
    return -1;
}

void LexicalChartBuilder::FindBestPreferredEnds(std::vector<std::int64_t>& bestEnds) {
    const std::size_t n = TokenCount();
    bestEnds.assign(n, -1);
    for (std::size_t e = 0; e < n; ++e) {
        for (std::size_t l = e; l < n; ++l) {
            const LexicalChartCell& cell = Cell(e, l);
            if (!cell.preferredItem || GatedClass(*cell.preferredItem) != 5) continue;
            const std::size_t s = l - e;
            if (bestEnds[s] < 0) {
                bestEnds[s] = static_cast<std::int64_t>(l);
                continue;
            }
            const std::size_t current = static_cast<std::size_t>(bestEnds[s]);
            const int result = CompareHeldReadings(cell.preferredItem.get(),
                                                   Cell(current - s, current).preferredItem.get());
            // Spans are visited from short to long, so on a tie the longer one replaces the
            // shorter.
            if (result > 0 || (result == 0 && l > current))
                bestEnds[s] = static_cast<std::int64_t>(l);
        }
    }
}

std::int64_t LexicalChartBuilder::PickBestPreferredStart(
    const std::vector<std::int64_t>& bestEnds) {
    std::int64_t kept = -1;
    for (std::size_t s = 0; s < bestEnds.size(); ++s) {
        if (bestEnds[s] < 0) continue;
        if (kept < 0) {
            kept = static_cast<std::int64_t>(s);
            continue;
        }
        const std::size_t keptStart = static_cast<std::size_t>(kept);
        const std::size_t keptEnd = static_cast<std::size_t>(bestEnds[keptStart]);
        const std::size_t end = static_cast<std::size_t>(bestEnds[s]);
        // A strict comparison: among equal spans the leftmost start is kept.
        if (CompareHeldReadings(Cell(end - s, end).preferredItem.get(),
                                Cell(keptEnd - keptStart, keptEnd).preferredItem.get()) > 0)
            kept = static_cast<std::int64_t>(s);
    }
    return kept;
}

void LexicalChartBuilder::UpdatePreferredEnds(std::vector<std::int64_t>& bestEnds,
                                              std::int64_t start, std::int64_t last) {
    for (std::int64_t i = 0; i <= last && i < static_cast<std::int64_t>(bestEnds.size()); ++i) {
        // Drops each candidate that reaches into the applied span or starts within it. With 1 to 3
        // applied, a candidate from 0 to 2 goes, and start 0 may then fall back to an end before
        // token 1.
        if (bestEnds[i] >= start) bestEnds[i] = -1;
        if (i >= start) continue;
        const LexicalItemValue* kept = nullptr;
        for (std::int64_t l = i; l < start; ++l) {
            const LexicalChartCell& cell = Cell(l - i, l);
            // A span already applied keeps its preferred reading; choosing it
            // again would apply it again after every later span, without end.
            if (cell.flags & kCellCoveredByPreferred) continue;
            if (!cell.preferredItem || GatedClass(*cell.preferredItem) != 5) continue;
            // The first candidate beats the null kept, and an equal one replaces it, so ties again
            // go to the later end.
            if (CompareHeldReadings(cell.preferredItem.get(), kept) >= 0) {
                kept = cell.preferredItem.get();
                bestEnds[i] = l;
            }
        }
    }
}

// Without a sameWordClass function just the preferred reading stays. A cell that holds no
// preferred item is left as it is.
void LexicalChartBuilder::KeepPreferredReadingOnly(std::size_t extra, std::size_t last) {
    LexicalChartCell& cell = Cell(extra, last);
    if (!cell.preferredItem) return;
    const LexicalItemValue preferred = *cell.preferredItem;
    const auto sameWordClass = session_.settings.sameWordClass;
    std::erase_if(cell.items, [&](const ChartItem& item) {
        const LexicalItemValue& reading = ItemReading(item);
        return !SameFinePOS(reading, preferred) &&
               !(sameWordClass && sameWordClass(preferred, reading));
    });
}

void LexicalChartBuilder::MarkPreferredCoverage(std::size_t extra, std::size_t last) {
    ForEachRelatedCell(extra, last, false, false, true, true, [this](std::size_t e, std::size_t l) {
        Cell(e, l).flags |= kCellCoveredByPreferred;
        return 0;
    });
}

void LexicalChartBuilder::PreferLearnedReadings() {
    std::vector<std::int64_t> bestEnds;
    FindBestPreferredEnds(bestEnds);
    for (std::int64_t s = PickBestPreferredStart(bestEnds); s >= 0;
         s = PickBestPreferredStart(bestEnds)) {
        const std::int64_t e = bestEnds[static_cast<std::size_t>(s)];
        const std::size_t extra = static_cast<std::size_t>(e - s);
        ClearRelatedCells(extra, static_cast<std::size_t>(e), true, true, true);
        // Sets bestEnds[s] to -1 and never refills it in this call, so the loop moves on. Spans
        // applied earlier are kept out by the flag that MarkPreferredCoverage set in their own
        // round.
        UpdatePreferredEnds(bestEnds, s, e);
        KeepPreferredReadingOnly(extra, static_cast<std::size_t>(e));
        MarkPreferredCoverage(extra, static_cast<std::size_t>(e));
    }
}

// Crossing means overlapping with neither span holding the other. For tokens 1 to 2 of four, the
// cells 0 to 1 and 2 to 3 count; 1 to 3 shares the start, so it does not.
bool LexicalChartBuilder::SpanCrossedByFlagged(std::size_t extra, std::size_t last,
                                               std::uint16_t mask) {
    const std::size_t n = TokenCount();
    const std::size_t start = last - extra;
    // Cells that start before the span and end inside it (before its last token).
    for (std::size_t l = start; l < last; ++l) {
        for (std::size_t s = 0; s < start; ++s) {
            if (Cell(l - s, l).flags & mask) return true;
        }
    }
    // Cells that start inside it (after its first token) and end after it.
    for (std::size_t l = last + 1; l < n; ++l) {
        for (std::size_t s = start + 1; s <= last; ++s) {
            if (Cell(l - s, l).flags & mask) return true;
        }
    }
    return false;
}

std::size_t LexicalChartBuilder::ForceSpan(std::size_t extra, std::size_t last) {
    // Leaves the chart unchanged when crossed. Two crossing class-4 spans therefore block each
    // other.
    if (SpanCrossedByFlagged(extra, last, kCellParsedAlone | kCellHasClassFour)) return 1;
    const std::size_t start = last - extra;
    for (std::size_t e = 0; e < extra; ++e) {
        // Empties the shorter cells lying wholly inside the span. Their flags stay, so they can
        // still block a crossing span.
        for (std::size_t l = start + e; l <= last; ++l) Cell(e, l).items.clear();
    }
    LexicalChartCell& cell = Cell(extra, last);
    cell.flags |= kCellClassFourOnly;
    std::erase_if(cell.items,
                  [&](const ChartItem& item) { return GatedClass(ItemReading(item)) != 4; });
    return cell.items.size();
}

void LexicalChartBuilder::ForceClassFourReadings() {
    const std::size_t n = TokenCount();
    // b counts extra tokens, so longer spans come first; once one is forced, the shorter cells
    // inside it are empty and get skipped below.
    for (std::size_t b = n; b-- > 0;) {
        for (std::size_t e = b; e < n; ++e) {
            const LexicalChartCell& cell = Cell(b, e);
            if ((cell.flags & kCellCoveredByPreferred) || cell.items.empty()) continue;
            const bool hasClassFour = std::any_of(
                cell.items.begin(), cell.items.end(),
                [&](const ChartItem& item) { return GatedClass(ItemReading(item)) == 4; });
            if (hasClassFour) ForceSpan(b, e);
        }
    }
}

}  // namespace ej
