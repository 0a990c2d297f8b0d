// The text kit's store: UTF-16 text with markers kept up to date as the text
// changes, and owners told before and after every change.
//
// Contract (what the edit fields and the sentence database stand on):
// - Offsets count UTF-16 code units. The store's end position is
//   GetLength() + 1: a marker may reach one past the text (a document's last
//   sentence does), never further.
// - Replace (from, to, text) replaces [from, to). A position p moves as
//   follows: p <= from stays; from < p <= to becomes from; p > to moves by
//   (inserted count - (to - from)). So text inserted at a marker's start goes
//   into that marker, text inserted at its end does not, and an empty
//   marker at the insertion point stays empty in front of the new text.
// - Hooks, in this order: every registered owner's AboutToUpdateText, then
//   AboutToUpdateText of every marker touching [from, to] (start <= to and
//   end >= from, so a marker ending where the change starts is one); an
//   exception from any of these stops the change and leaves the text as it
//   was. After the change: DidUpdateText of those markers, then of every
//   owner. Both see the replaced range (in offsets before the change) and the
//   inserted text. Hooks must not change the text themselves.
// - PreRemoveMarker detaches a marker from further hooks; the marker stays
//   in the store (its range still follows the text) until RemoveMarker(s).
//   A marker removed during an update gets no further hook; deleting one is
//   safe from an owner's DidUpdateText, which runs after all marker hooks.
// - The store owns neither markers nor owners. A marker destroyed while in a
//   store leaves it; an owner must be removed before it is destroyed.
// - Cost: an edit is linear in the chunk count and in the number of marker
//   blocks (markers in the order they were added, a few hundred to a block),
//   plus the markers of the blocks the change reaches into; blocks wholly
//   after it move at once. Markers added in text order (sentences appended
//   or split from the front) keep blocks narrow.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Led {

class ChunkedArrayTextStore;
class Marker;

// Outside input that does not fit the store: offsets beyond it, a marker of
// another store or one added twice.
class TextStoreRangeError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

struct UpdateInfo {
    std::size_t replaceFrom = 0;  // offsets before the change
    std::size_t replaceTo = 0;
    std::u16string_view textInserted;
};

class MarkerOwner {
  public:
    virtual ~MarkerOwner() = default;
    virtual void AboutToUpdateText(const UpdateInfo& /*update*/) {}
    virtual void DidUpdateText(const UpdateInfo& /*update*/) noexcept {}
    virtual ChunkedArrayTextStore* PeekAtTextStore() const = 0;
};

class Marker {
  public:
    Marker() = default;
    Marker(const Marker&) = delete;
    Marker& operator=(const Marker&) = delete;
    // Leaves its store when still in one.
    virtual ~Marker();

    // Valid while the marker is in a store.
    std::size_t GetStart() const;
    std::size_t GetEnd() const;
    std::size_t GetLength() const { return GetEnd() - GetStart(); }
    MarkerOwner* GetOwner() const { return owner_; }
    bool IsInStore() const { return store_ != nullptr; }
    bool IsPreRemoved() const { return preRemoved_; }

    virtual void AboutToUpdateText(const UpdateInfo& /*update*/) {}
    virtual void DidUpdateText(const UpdateInfo& /*update*/) noexcept {}

  private:
    friend class ChunkedArrayTextStore;
    ChunkedArrayTextStore* store_ = nullptr;
    MarkerOwner* owner_ = nullptr;
    std::size_t block_ = 0;  // where the store keeps its range
    std::size_t slot_ = 0;
    bool preRemoved_ = false;
};

class ChunkedArrayTextStore {
  public:
    ChunkedArrayTextStore();
    ChunkedArrayTextStore(const ChunkedArrayTextStore&) = delete;
    ChunkedArrayTextStore& operator=(const ChunkedArrayTextStore&) = delete;
    // Markers still added are left pointing nowhere (IsInStore false).
    ~ChunkedArrayTextStore();

    std::size_t GetLength() const { return length_; }
    std::size_t GetEnd() const { return length_ + 1; }

    // Copies [from, from + count) into buffer; throws TextStoreRangeError when
    // the range passes the text.
    void CopyOut(std::size_t from, std::size_t count, char16_t* buffer) const;
    // [from, to) clipped to the text; empty when to <= from.
    std::u16string GetText(std::size_t from, std::size_t to) const;
    std::u16string GetText() const { return GetText(0, length_); }

    // Throws TextStoreRangeError when to < from or to passes the text; any
    // exception from a before-hook passes on with nothing changed.
    void Replace(std::size_t from, std::size_t to, std::u16string_view text);
    void Replace(std::size_t from, std::size_t to, const char16_t* text, std::size_t count) {
        Replace(from, to, std::u16string_view(text, count));
    }

    void AddMarkerOwner(MarkerOwner* owner);
    void RemoveMarkerOwner(MarkerOwner* owner);
    const std::vector<MarkerOwner*>& GetMarkerOwners() const { return owners_; }

    // [start, start + length) with start + length <= GetEnd().
    void AddMarker(Marker* marker, std::size_t start, std::size_t length, MarkerOwner* owner);
    // All at the same range; none is added when one cannot be.
    void AddMarkers(Marker* const* markers, std::size_t count, std::size_t start,
                    std::size_t length, MarkerOwner* owner);
    void RemoveMarker(Marker* marker);
    void RemoveMarkers(Marker* const* markers, std::size_t count);
    void PreRemoveMarker(Marker* marker);
    void SetMarkerRange(Marker* marker, std::size_t start, std::size_t end);
    void SetMarkerStart(Marker* marker, std::size_t start);
    void SetMarkerEnd(Marker* marker, std::size_t end);
    std::size_t MarkerCount() const { return markerCount_; }
    // Markers overlapping [from, to] (touching counts), of the owner when one
    // is given, in no set order.
    std::vector<Marker*> CollectAllMarkersInRange(std::size_t from, std::size_t to,
                                                  const MarkerOwner* owner = nullptr) const;

  private:
    friend class Marker;
    // Offsets relative to the block's shift: the true offset is the stored
    // one plus `shift`.
    struct Range {
        std::ptrdiff_t start;
        std::ptrdiff_t end;
        Marker* marker;
    };
    struct Block {
        std::vector<Range> ranges;
        std::ptrdiff_t shift = 0;
        // Bounds of the stored starts and ends (not tight after removals).
        std::ptrdiff_t minStart = 0;
        std::ptrdiff_t maxEnd = 0;
    };
    struct Chunk {
        std::u16string text;
    };
    // The chunk holding offset `at` and the offset inside it (the last chunk
    // for the end of the text).
    std::pair<std::size_t, std::size_t> Locate(std::size_t at) const;
    void EraseText(std::size_t from, std::size_t to);
    void InsertText(std::size_t at, std::u16string_view text);
    void MoveMarkers(std::size_t from, std::size_t to, std::size_t inserted);
    // Whether the block may hold a marker touching [from, to].
    static bool MayTouch(const Block& block, std::size_t from, std::size_t to);
    Range& RangeOf(const Marker* marker) { return blocks_[marker->block_].ranges[marker->slot_]; }
    const Range& RangeOf(const Marker* marker) const {
        return blocks_[marker->block_].ranges[marker->slot_];
    }
    std::size_t StartOf(const Marker* marker) const;
    std::size_t EndOf(const Marker* marker) const;
    void CheckOwned(const Marker* marker) const;
    void CheckRange(std::size_t start, std::size_t end) const;

    std::vector<Chunk> chunks_;
    std::size_t length_ = 0;
    std::vector<Block> blocks_;
    std::size_t markerCount_ = 0;
    std::vector<MarkerOwner*> owners_;
};

}  // namespace Led
