// The lexical chart: one cell for each span of consecutive tokens, holding the
// readings whose headword covers exactly that span. Cell (extra, last) holds
// the extra + 1 tokens that end at token last.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "ej-engine/dictionary/dictionary_model.h"

namespace ej {

using LexicalItemValue = FinePOS_EX;

inline constexpr std::uint8_t kLexicalSplit = 254;
// Item flags the lexical chart sets.
inline constexpr std::uint8_t kItemKeyBit = 0x04;
inline constexpr std::uint8_t kItemPreferredMark = 0x10;
inline constexpr std::uint8_t kItemUserPriority = 0x80;

// The part of a parse chart item the lexical chart fills; the parse stage
// owns the rest.
struct ChartItem {
    std::uint32_t left = 0;  // a lexical item: index of its reading in lexicalItems
    std::uint8_t split = 0;  // kLexicalSplit for a lexical item
    std::uint8_t flags = 0;
    // Filled by the parser.
    std::uint16_t category = 0;
    std::uint16_t features = 0;  // bundle offset in the cell's feature arena, 0 = none
    std::uint16_t right = 0;
    std::uint16_t rule = 0;
    float score = 0.0f;
};

// Cell flags.
enum LexicalCellFlag : std::uint16_t {
    kCellUpperInitial = 0x0001,
    kCellInnerCapital = 0x0002,
    kCellInitialCapital = 0x0004,
    kCellLowerCase = 0x0008,
    kCellCapitalSequence = 0x0010,
    kCellParsedAlone = 0x0020,
    kCellBuiltInside = 0x0040,
    kCellCoveredByPreferred = 0x0080,
    kCellBindsOutput = 0x0100,
    kCellClassFourOnly = 0x0200,
    kCellHasClassFour = 0x0400,
    kCellSettingStart = 0x0800,
    kCellSettingEnd = 0x1000,
    kCellAcrossHyphenEdge = 0x2000,
};

struct LexicalChartCell {
    // Slots grow 30 at a time and are trimmed once the chart is complete.
    static constexpr std::size_t kItemGrowth = 30;
    std::vector<ChartItem> items;
    std::unique_ptr<LexicalItemValue> preferredItem;
    std::uint16_t setPOSCode = 0;
    std::vector<LexicalItemValue> setPOSItems;
    std::uint16_t flags = 0;

    std::size_t ItemCount() const { return items.size(); }
    bool HasItems() const { return !items.empty(); }
};

// The sentence has too many tokens for a chart of all its spans; handled like
// running out of memory.
class LexicalChartTooLarge : public std::runtime_error {
  public:
    LexicalChartTooLarge() : std::runtime_error("sentence too long for the lexical chart") {}
};

class LexicalChart {
  public:
    // The most tokens a chart takes: its n(n + 1)/2 cells, half a million here, stay tens of
    // megabytes (at 4096 tokens they took more than a gigabyte), and no parse takes a sentence
    // this long anyway.
    static constexpr std::size_t kMaxTokens = 1024;

    LexicalChart() = default;
    explicit LexicalChart(std::size_t tokenCount);

    std::size_t TokenCount() const { return tokenCount_; }
    bool IsEmpty() const { return cells_.empty(); }
    LexicalChartCell& Cell(std::size_t extra, std::size_t last) {
        return cells_[extra + last * (last + 1) / 2];
    }
    const LexicalChartCell& Cell(std::size_t extra, std::size_t last) const {
        return cells_[extra + last * (last + 1) / 2];
    }
    std::vector<LexicalChartCell>& Cells() { return cells_; }

  private:
    std::size_t tokenCount_ = 0;
    std::vector<LexicalChartCell> cells_;
};

// Spans as (extra, last); start = last - extra.
struct Span {
    std::int64_t extra = 0;
    std::int64_t last = 0;
    std::int64_t Start() const { return last - extra; }
};
inline bool SameSpan(Span p, Span q) { return p.extra == q.extra && p.last == q.last; }
inline bool ContainsSpan(Span p, Span q) {
    return !SameSpan(p, q) && p.last >= q.last && p.Start() <= q.Start();
}
inline bool CrossesSpan(Span p, Span q) {
    return (p.Start() < q.Start() && q.Start() < p.last && p.last < q.last) ||
           (q.Start() < p.Start() && p.Start() < q.last && q.last < p.last);
}

std::unique_ptr<LexicalItemValue> HeldItem(const LexicalItemValue* source);

}  // namespace ej
