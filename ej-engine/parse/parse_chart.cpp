/*
 * Manages the storage of a parse chart: feature bundles in one growing array per cell, and item
 * arrays and group lists carved from shared blocks. Cells hold spans into those blocks, so the
 * clearing methods empty the cells as well as releasing the arena; a span kept elsewhere would see
 * its memory reused.
 */
#include "ej-engine/parse/parse_chart.h"

#include <algorithm>

#include "ej-engine/lexical/hit_limit_exception.h"

namespace ej {

std::uint16_t CellFeatureArena::Store(BundleView bundle) {
    // The test comes before the append, so the last bundle may run past the limit, but its start
    // still fits in 16 bits.
    if (BytesInUse() > kLimit) throw HitLimitException("feature bundles of a cell");
    if (words_.empty()) words_.push_back(0);
    const auto offset = static_cast<std::uint16_t>(words_.size() * 2);
    // Growth may move the words, so views taken earlier must not be used after a Store.
    words_.insert(words_.end(), bundle.begin(), bundle.end());
    return offset;
}

BundleView CellFeatureArena::Bundle(const FeatureTables& tables, std::uint16_t offset) const {
    const std::size_t at = offset / 2;
    if (offset == 0 || at >= words_.size()) return {};
    const std::size_t length = std::min(BundleLength(tables, words_[at]), words_.size() - at);
    return BundleView(words_).subspan(at, length);
}

std::span<std::uint16_t> CellFeatureArena::MutableWords(std::uint16_t offset, std::size_t count) {
    const std::size_t at = offset / 2;
    if (offset == 0 || at >= words_.size()) return {};
    return std::span<std::uint16_t>(words_).subspan(at, std::min(count, words_.size() - at));
}

void* BlockArena::Allocate(std::size_t bytes) {
    const std::size_t rounded = (bytes + 3) & ~std::size_t{3};
    if (rounded > kLargestRequest) throw HitLimitException("arena request too large");
    // When the request does not fit, the rest of the current block is left unused.
    if (kLargestRequest - used_ < rounded) {
        if (free_.empty()) {
            // Not cleared: every array is constructed where it is handed out.
            blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(kBlockSize));
        } else {
            blocks_.push_back(std::move(free_.back()));
            free_.pop_back();
        }
        used_ = 0;
    }
    void* at = blocks_.back().get() + used_;
    used_ += rounded;
    return at;
}

void BlockArena::Release() {
    for (auto& block : blocks_) free_.push_back(std::move(block));
    blocks_.clear();
    used_ = kLargestRequest;
}

// Token t ends t + 1 spans, which adds up to n(n + 1) / 2 cells: 15 for 5 tokens.
ParseChart::ParseChart(std::size_t tokenCount)
    : tokenCount_(tokenCount), cells_(tokenCount * (tokenCount + 1) / 2) {}

void ParseChart::Clear() {
    for (ParseCell& cell : cells_) cell = ParseCell();
    arena_.Release();
}

void ParseChart::ClearItems() {
    for (ParseCell& cell : cells_) {
        cell.items = {};
        cell.groups = {};
        // These are just views; the words they show are in features, which stays, as does the
        // parsed flag.
        cell.bundles = {};
        cell.usable = {};
        cell.usableStarts = {};
    }
    arena_.Release();
}

void ParseChart::Reset(std::size_t tokenCount) {
    tokenCount_ = tokenCount;
    cells_.assign(tokenCount * (tokenCount + 1) / 2, ParseCell());
    arena_.Release();
}

}  // namespace ej
