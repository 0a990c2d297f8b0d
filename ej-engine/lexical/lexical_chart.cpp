/*
 * Builds the chart of a sentence, a triangle with one cell for each run of adjacent tokens, and
 * provides the operations that fill, search and clear it. A cell is addressed by the number of
 * tokens beyond its first and by the index of its last token. The readings lie in the session's
 * lexicalItems, and a lexical chart item refers to its reading by index. InitLexicalChart resets
 * both, sets the pruning values and runs the passes in order.
 */
#include "ej-engine/lexical/lexical_chart.h"

#include <algorithm>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/lexical/lexical_chart_builder.h"
#include "ej-engine/lexical/reading_properties.h"

namespace ej {

namespace {

constexpr int kPruneRows = 12;
constexpr int kPruneColumns = 11;

// Rows stand for sentence length in steps of five tokens and columns for speed in steps of ten.
// SetPruneParameters uses the same row and column for kLimit and kMargin, so the two must keep the
// same shape.
constexpr std::uint16_t kLimit[kPruneRows][kPruneColumns] = {
    {0, 19, 18, 17, 16, 12, 9, 9, 7, 4, 1}, {0, 18, 17, 16, 15, 12, 9, 9, 6, 3, 1},
    {0, 17, 16, 15, 14, 12, 9, 8, 5, 3, 1}, {0, 16, 15, 14, 13, 12, 9, 7, 4, 2, 1},
    {0, 15, 14, 13, 12, 14, 9, 6, 3, 2, 1}, {0, 14, 13, 12, 12, 12, 9, 6, 3, 2, 1},
    {0, 13, 12, 11, 10, 9, 7, 5, 3, 2, 1},  {0, 13, 11, 10, 9, 9, 6, 4, 2, 2, 1},
    {0, 13, 10, 9, 8, 7, 6, 3, 2, 2, 1},    {0, 13, 10, 8, 7, 9, 6, 3, 2, 2, 1},
    {0, 13, 10, 8, 7, 7, 5, 3, 2, 2, 1},    {0, 10, 8, 6, 6, 6, 4, 2, 2, 2, 1},
};

constexpr float kMargin[kPruneRows][kPruneColumns] = {
    {0, 6.0f, 5.7f, 5.4f, 5.4f, 5.4f, 5.4f, 3.0f, 2.0f, 1.5f, 0},
    {0, 5.7f, 5.3f, 5.0f, 4.7f, 3.7f, 3.7f, 3.0f, 1.9f, 1.3f, 0},
    {0, 5.3f, 5.0f, 4.7f, 4.3f, 3.0f, 3.0f, 2.7f, 1.7f, 1.3f, 0},
    {0, 5.0f, 4.7f, 4.3f, 4.0f, 2.76f, 2.2f, 2.2f, 1.5f, 1.1f, 0},
    {0, 4.7f, 4.3f, 4.0f, 3.7f, 1.37f, 1.37f, 1.37f, 1.3f, 1.1f, 0},
    {0, 4.3f, 4.0f, 3.7f, 3.3f, 1.72f, 1.72f, 1.7f, 1.3f, 1.1f, 0},
    {0, 4.0f, 3.7f, 3.3f, 3.0f, 2.7f, 1.8f, 1.7f, 1.3f, 1.1f, 0},
    {0, 4.0f, 3.3f, 3.0f, 2.7f, 1.42f, 1.42f, 1.42f, 1.1f, 1.1f, 0},
    {0, 4.0f, 3.0f, 2.7f, 2.3f, 1.81f, 1.8f, 1.3f, 1.1f, 1.1f, 0},
    {0, 4.0f, 3.0f, 2.3f, 2.3f, 1.07f, 1.07f, 1.07f, 1.07f, 1.0f, 0},
    {0, 4.0f, 3.0f, 2.3f, 2.3f, 1.07f, 1.07f, 1.07f, 1.07f, 1.0f, 0},
    {0, 3.0f, 2.3f, 1.8f, 1.8f, 1.07f, 1.07f, 1.07f, 1.07f, 1.0f, 0},
};

constexpr float kBase[kPruneRows] = {3.0f,  3.0f,  3.0f,  1.91f, 2.53f, 3.41f,
                                     2.34f, 1.71f, 1.66f, 1.57f, 1.31f, 0.3f};

constexpr std::uint16_t kCategorySettingStart = 55;
constexpr std::uint16_t kCategorySettingEnd = 56;

}  // namespace

// Four tokens need 4 + 3 + 2 + 1 = 10 cells. The length is checked before the cells are allocated
// because their number grows with its square.
LexicalChart::LexicalChart(std::size_t tokenCount) : tokenCount_(tokenCount) {
    if (tokenCount > kMaxTokens) throw LexicalChartTooLarge();
    cells_.resize(tokenCount * (tokenCount + 1) / 2);
}

// The caller owns the copy, which does not depend on the source staying in place; a null source
// gives a null result.
std::unique_ptr<LexicalItemValue> HeldItem(const LexicalItemValue* source) {
    return source ? std::make_unique<LexicalItemValue>(*source) : nullptr;
}

// Classes 2 and 5 can each be switched off in the session and then count as 0, which
// AddLexicalItem gives no mark. Other classes pass through unchanged.
int LexicalChartBuilder::GatedClass(const LexicalItemValue& reading) const {
    const int p = GetPriorityClass(reading);
    if ((p == 2 && !session_.honorPriority1) || (p == 5 && !session_.honorPriority2)) return 0;
    return p;
}

std::uint32_t LexicalChartBuilder::InitLexicalChart(std::uint32_t,
                                                    const Dictionary_EX& mainDictionary,
                                                    const Dictionary_EX& tempDictA,
                                                    const Dictionary_EX& tempDictB) {
    // The item list and the chart are reset together because chart items hold indexes into the
    // list.
    session_.lexicalItems.clear();
    session_.chart = LexicalChart(TokenCount());
    SetPruneParameters();
    const std::uint32_t unknown = LookupMultiwordTokens(mainDictionary, tempDictA, tempDictB);
    CollectHyphenSequences();
    ProcessCompoundCandidates(tempDictA);
    ApplyInTextSettings(tempDictA);
    ApplyUserPOSSettings(tempDictA);
    PreferLearnedReadings();
    if (session_.flags & kSingleBestMode) ForceClassFourReadings();
    CountDomains();
    FilterByDomain();
    // Spare room is given back only after the passes above, as AddLexicalItem reserves several
    // places at a time.
    for (LexicalChartCell& cell : session_.chart.Cells()) ShrinkCellItems(cell);
    MarkSingleTokenCells();
    // This is the count from the dictionary lookup alone; the later passes do not change it.
    return unknown;
}

// For 23 tokens at speed 10 the row is 23 / 5 = 4 and the column (10 + 5) / 10 = 1, which gives a
// limit of 15, a margin of 4.7 and a threshold of 2.53 + 4 = 6.53. Sentences of 55 tokens or more
// share the last row. Column 0, for speeds below 5, has limit and margin 0 and a threshold too
// high to matter in practice.
void LexicalChartBuilder::SetPruneParameters() {
    const int row = static_cast<int>(std::min<std::size_t>(TokenCount() / 5, kPruneRows - 1));
    const int column = std::min((session_.speed + 5) / 10, kPruneColumns - 1);
    session_.pruneItemLimit = kLimit[row][column];
    session_.pruneMargin = session_.pruneItemLimit != 0 ? kMargin[row][column] : 0.0f;
    const float base = kBase[row];
    if (column == 0)
        session_.pruneThreshold = 3.0e38f;
    else if (column < 5)
        session_.pruneThreshold = base + static_cast<float>(5 - column);
    else if (column > 8)
        session_.pruneThreshold = base * 0.5f;
    else
        session_.pruneThreshold = base;
}

// Puts a reading of the tokens start to start + extra into the chart. The argument must not refer
// into session_.lexicalItems, since push_back may move that list and the reading is used again
// afterwards.
void LexicalChartBuilder::AddLexicalItem(const LexicalItemValue& reading, std::size_t start,
                                         std::size_t extra, bool markCell) {
    LexicalChartCell& cell = Cell(extra, start + extra);
    if (markCell) cell.flags |= kCellCapitalSequence;
    // Reserving by a fixed step replaces the vector's own growth, which would leave more unused
    // room in large cells.
    if (cell.items.size() == cell.items.capacity())
        cell.items.reserve(cell.items.size() + LexicalChartCell::kItemGrowth);
    ChartItem item;
    item.split = kLexicalSplit;
    session_.lexicalItems.push_back(reading);
    // The index is taken after push_back, so it is that of the reading just added. An index stays
    // good when the list moves, where a pointer would not.
    item.left = static_cast<std::uint32_t>(session_.lexicalItems.size() - 1);
    const std::uint16_t category = CategoryCode(reading);
    if (category == kCategorySettingStart) cell.flags |= kCellSettingStart;
    if (category == kCategorySettingEnd) cell.flags |= kCellSettingEnd;
    if (IsFlagged(reading)) item.flags |= kItemKeyBit;
    // Class 4 marks the cell as well as the item, so a cell can be asked for such a reading
    // without going through its items.
    switch (GatedClass(reading)) {
        case 4:
            cell.flags |= kCellHasClassFour;
            item.flags |= kItemPreferredMark;
            break;
        case 1:
            item.flags |= kItemPreferredMark;
            break;
        case 2:
        case 5:
            item.flags |= kItemUserPriority;
            break;
    }
    cell.items.push_back(item);
}

void LexicalChartBuilder::MarkSingleTokenCells() {
    for (std::size_t i = 0; i < TokenCount(); ++i) {
        const WordLookupResult& record = session_.tokenRecords[i];
        LexicalChartCell& cell = Cell(0, i);
        // Only the first byte is tested. The cast keeps a Shift-JIS lead byte from becoming a
        // negative number where char is signed.
        if (!record.text.empty() && IsAsciiUpper(static_cast<unsigned char>(record.text[0])))
            cell.flags |= kCellUpperInitial;
        if (record.Has(kInnerCapital)) cell.flags |= kCellInnerCapital;
        if (record.Has(kInitialCapital)) cell.flags |= kCellInitialCapital;
        if (record.Has(kLowerCase)) cell.flags |= kCellLowerCase;
    }
}

void LexicalChartBuilder::ShrinkCellItems(LexicalChartCell& cell) {
    if (cell.items.capacity() > cell.items.size()) cell.items.shrink_to_fit();
}

// The items behind the removed one move up, so a loop over the cell must not step on after a
// removal. The reading stays in lexicalItems, which keeps the indexes held by other items right.
void LexicalChartBuilder::RemoveCellItem(LexicalChartCell& cell, std::size_t index) {
    cell.items.erase(cell.items.begin() + static_cast<std::ptrdiff_t>(index));
}

// Visits the cells that overlap the span and stand in one of the requested relations to it,
// shortest first and then from left to right. A cell is visited once even if several relations
// hold. A nonzero result from the visitor ends the search and is returned; 0 means that no visit
// gave one.
int LexicalChartBuilder::ForEachRelatedCell(std::size_t extra, std::size_t last, bool containing,
                                            bool crossing, bool contained, bool same,
                                            const CellVisitor& visit) {
    const std::size_t n = TokenCount();
    const Span span{static_cast<std::int64_t>(extra), static_cast<std::int64_t>(last)};
    for (std::size_t e = 0; e < n; ++e) {
        // A cell that ends before the span starts, or starts after the span ends, cannot be
        // related to it and is passed over. In a sentence of five tokens, for the span 1..2 and e
        // = 1, l runs from 1 to 3, giving the cells 0..1, 1..2 and 2..3.
        const std::size_t from = std::max(e, last >= extra ? last - extra : 0);
        const std::size_t to = std::min(e + last, n - 1);
        for (std::size_t l = from; l <= to && l - e <= last; ++l) {
            const Span cell{static_cast<std::int64_t>(e), static_cast<std::int64_t>(l)};
            if ((containing && ContainsSpan(cell, span)) || (crossing && CrossesSpan(cell, span)) ||
                (contained && ContainsSpan(span, cell)) || (same && SameSpan(cell, span))) {
                if (const int result = visit(e, l)) return result;
            }
        }
    }
    return 0;
}

void LexicalChartBuilder::ClearRelatedCells(std::size_t extra, std::size_t last, bool containing,
                                            bool crossing, bool contained, bool same) {
    ForEachRelatedCell(extra, last, containing, crossing, contained, same,
                       [this](std::size_t e, std::size_t l) {
                           ClearCell(e, l);
                           // Zero keeps the search going, so that every matching cell is cleared.
                           return 0;
                       });
}

// The cell's flags stay set and its readings remain in lexicalItems; only the chart's references
// to them go.
void LexicalChartBuilder::ClearCell(std::size_t extra, std::size_t last) {
    LexicalChartCell& cell = Cell(extra, last);
    cell.preferredItem.reset();
    cell.items.clear();
}

// Just this one bit is taken away; the items and other flags of the cells are kept.
void LexicalChartBuilder::ClearBuiltMarks() {
    for (LexicalChartCell& cell : session_.chart.Cells()) cell.flags &= ~kCellBuiltInside;
}

}  // namespace ej
