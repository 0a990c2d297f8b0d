// The records of the parse chart: the group list of a cell's final items, the
// cell's feature arena, the block arena that final item arrays and group lists
// are carved from, and the parse cells that sit beside the lexical chart's
// cells (same coordinates). Everything here belongs to one session's parse.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "ej-engine/lexical/lexical_chart.h"
#include "ej-engine/parse/feature_bundle.h"

namespace ej {

// ChartItem flags beyond those the lexical chart sets.
inline constexpr std::uint8_t kItemUnusable = 0x01;
inline constexpr std::uint8_t kItemMoreFollow = 0x02;
inline constexpr std::uint8_t kItemCompatible = 0x40;
inline constexpr std::uint8_t kItemPenalised = 0x80;
inline constexpr std::uint8_t kUnarySplit = 255;
inline constexpr std::uint16_t kNoRule = 0xFFFF;
inline constexpr std::uint16_t kNoItem = 0xFFFF;
inline constexpr std::uint16_t kRulePenalisedMark = 0x8000;

inline std::uint16_t ItemKey(const ChartItem& item) {
    return static_cast<std::uint16_t>(item.category * 2 + ((item.flags & kItemKeyBit) ? 1 : 0));
}

struct ItemGroup {
    static constexpr std::uint16_t kEndKey = 0xFFFF;
    std::uint16_t key = 0;
    std::uint16_t count = 0;
    std::uint16_t unionBundle = 0;  // offset in the cell's feature arena
    std::uint8_t active = 0;        // bit 0: rules may use the group
    std::uint8_t pad = 0;
};

// A cell's feature bundles, appended and addressed by byte offset; offset 0
// means no bundle, so the first bundle is stored at offset 2.
class CellFeatureArena {
  public:
    static constexpr std::size_t kLimit = 64999;

    std::uint16_t Store(BundleView bundle);
    BundleView Bundle(const FeatureTables& tables, std::uint16_t offset) const;
    // The same for a bundle whose length its header gave when it was stored.
    BundleView Bundle(std::uint16_t offset, std::size_t length) const {
        const std::size_t at = offset / 2;
        if (offset == 0 || at >= words_.size()) return {};
        return BundleView(words_).subspan(at, std::min(length, words_.size() - at));
    }
    std::span<std::uint16_t> MutableWords(std::uint16_t offset, std::size_t count);
    std::size_t BytesInUse() const { return words_.size() * 2; }
    void Clear() { words_.clear(); }

  private:
    std::vector<std::uint16_t> words_;
};

// Blocks of 262136 bytes; requests are carved from the newest block, and
// released blocks are kept for reuse.
class BlockArena {
  public:
    static constexpr std::size_t kBlockSize = 262136;
    static constexpr std::size_t kLargestRequest = 262128;

    void* Allocate(std::size_t bytes);
    template <class T>
    std::span<T> AllocateArray(std::size_t count) {
        T* first = static_cast<T*>(Allocate(count * sizeof(T)));
        for (std::size_t i = 0; i < count; ++i) new (first + i) T();
        return {first, count};
    }
    void Release();

  private:
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::vector<std::unique_ptr<std::byte[]>> free_;
    std::size_t used_ = kLargestRequest;  // of the newest block; full when there is none
};

struct ParseCell {
    std::span<ChartItem> items;
    std::span<ItemGroup> groups;  // closed by a group with key 0xFFFF; empty when no items
    CellFeatureArena features;
    // The bundle of each item, read once when the parser closes the cell: every
    // later cell that splits over this one reads them again and again.
    std::vector<BundleView> bundles;
    // The items rules may use, by their place in their group, group after
    // group: group g's are usable[usableStarts[g], usableStarts[g + 1]).
    // Most items of a group are later derivations of a node, never daughters.
    std::vector<std::uint16_t> usable;
    std::vector<std::uint32_t> usableStarts;
    bool parsed = false;
};

// The parse cells of one sentence, indexed like the lexical chart.
class ParseChart {
  public:
    explicit ParseChart(std::size_t tokenCount);

    std::size_t TokenCount() const { return tokenCount_; }
    // The place of the cell of the span ending at token `last` with `extra`
    // tokens before it, as the forest's caches number cells too.
    static constexpr std::size_t CellIndex(std::size_t extra, std::size_t last) {
        return extra + last * (last + 1) / 2;
    }
    ParseCell& Cell(std::size_t extra, std::size_t last) { return cells_[CellIndex(extra, last)]; }
    const ParseCell& Cell(std::size_t extra, std::size_t last) const {
        return cells_[CellIndex(extra, last)];
    }
    BlockArena& Arena() { return arena_; }
    // Empties every cell and the arena.
    void Clear();
    // Empties the item arrays and group lists of every cell and the arena;
    // feature bundles stay, since forest nodes refer to them.
    void ClearItems();
    // A chart for a new sentence; the arena keeps its blocks for reuse.
    void Reset(std::size_t tokenCount);

  private:
    std::size_t tokenCount_;
    std::vector<ParseCell> cells_;
    BlockArena arena_;
};

}  // namespace ej
