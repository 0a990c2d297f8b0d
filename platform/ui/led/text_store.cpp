/*
 * Keeps the text in chunks and the marker ranges in blocks, so that an edit rewrites little of
 * either. Replace drives a change: it lists the touched markers, runs the before-hooks, erases,
 * inserts, moves the markers and then runs the after-hooks. A marker carries the block and slot of
 * its range, and its offsets are read back through them, so code that moves a range must keep them
 * in step. Offsets in a block are relative to its shift, which lets a block behind the change move
 * with one addition.
 */
#include "platform/ui/led/text_store.h"

#include <algorithm>
#include <limits>

namespace Led {

namespace {

// Chunks are split when they grow past twice this and merged when empty, so
// an edit copies at most a few thousand code units.
constexpr std::size_t kChunkSize = 4096;
// Only the last block takes new markers, so earlier blocks can stay smaller after removals.
constexpr std::size_t kBlockSize = 256;

// Stored offsets can be negative: a marker added at 2 to a block whose shift is 5 is stored as -3.
// Offset arithmetic is therefore signed.
std::ptrdiff_t Signed(std::size_t value) { return static_cast<std::ptrdiff_t>(value); }

}  // namespace

// RemoveMarker calls no hook, so nothing virtual runs on the half-destroyed marker.
Marker::~Marker() {
    if (store_ != nullptr) store_->RemoveMarker(this);
}

std::size_t Marker::GetStart() const { return store_ ? store_->StartOf(this) : 0; }
std::size_t Marker::GetEnd() const { return store_ ? store_->EndOf(this) : 0; }

ChunkedArrayTextStore::ChunkedArrayTextStore() = default;

ChunkedArrayTextStore::~ChunkedArrayTextStore() {
    // A marker may outlive the store; with store_ cleared, its destructor does not call back into
    // it.
    for (auto& block : blocks_)
        for (auto& range : block.ranges) range.marker->store_ = nullptr;
}

std::size_t ChunkedArrayTextStore::StartOf(const Marker* marker) const {
    return static_cast<std::size_t>(RangeOf(marker).start + blocks_[marker->block_].shift);
}

std::size_t ChunkedArrayTextStore::EndOf(const Marker* marker) const {
    return static_cast<std::size_t>(RangeOf(marker).end + blocks_[marker->block_].shift);
}

// The bounds may be wider than the ranges, so true only means that the ranges have to be looked at
// one by one. An empty block's bounds mean nothing, hence the first test.
bool ChunkedArrayTextStore::MayTouch(const Block& block, std::size_t from, std::size_t to) {
    return !block.ranges.empty() && block.minStart + block.shift <= Signed(to) &&
           block.maxEnd + block.shift >= Signed(from);
}

std::pair<std::size_t, std::size_t> ChunkedArrayTextStore::Locate(std::size_t at) const {
    std::size_t chunkStart = 0;
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
        const std::size_t size = chunks_[i].text.size();
        // An offset on a boundary belongs to the later chunk: with two chunks of 4096, offset 4096
        // gives {1, 0}, while 8192, the end of the text, gives {1, 4096}.
        if (at < chunkStart + size || i + 1 == chunks_.size()) return {i, at - chunkStart};
        chunkStart += size;
    }
    // Without chunks there is no chunk 0 either, so callers must rule that case out before using
    // the index.
    return {0, 0};
}

void ChunkedArrayTextStore::CopyOut(std::size_t from, std::size_t count, char16_t* buffer) const {
    // Subtracting from length_ avoids a sum that could wrap. With 10 units of text, from 8 and
    // count 3 fail because 3 > 2.
    if (from > length_ || count > length_ - from)
        throw TextStoreRangeError("text store: copy passes the end of the text");
    if (count == 0) return;
    auto [chunk, inside] = Locate(from);
    while (count > 0) {
        const auto& text = chunks_[chunk].text;
        const std::size_t n = std::min(count, text.size() - inside);
        std::copy_n(text.data() + inside, n, buffer);
        buffer += n;
        count -= n;
        ++chunk;
        inside = 0;
    }
}

std::u16string ChunkedArrayTextStore::GetText(std::size_t from, std::size_t to) const {
    to = std::min(to, length_);
    if (to <= from) return {};
    std::u16string text(to - from, u'\0');
    CopyOut(from, to - from, text.data());
    return text;
}

// Removes the range chunk by chunk while from stays put and to shrinks by what was cut. Erasing
// [2, 6) from "abcd" and "efgh" cuts "cd", which makes to 4, then cuts "ef", which makes to 2 and
// ends the loop.
void ChunkedArrayTextStore::EraseText(std::size_t from, std::size_t to) {
    std::size_t chunkStart = 0;
    for (std::size_t i = 0; i < chunks_.size() && from < to;) {
        auto& text = chunks_[i].text;
        const std::size_t chunkEnd = chunkStart + text.size();
        if (chunkEnd <= from) {
            chunkStart = chunkEnd;
            ++i;
            continue;
        }
        const std::size_t a = from - chunkStart;
        const std::size_t b = std::min(to, chunkEnd) - chunkStart;
        text.erase(a, b - a);
        to -= b - a;
        length_ -= b - a;
        // When a chunk goes, i and chunkStart stay, since the next chunk now begins at the same
        // offset. The last remaining chunk is kept even when empty.
        if (text.empty() && chunks_.size() > 1) {
            chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            chunkStart += text.size();
            ++i;
        }
    }
}

void ChunkedArrayTextStore::InsertText(std::size_t at, std::u16string_view inserted) {
    if (inserted.empty()) return;
    if (chunks_.empty()) chunks_.push_back({});
    auto [chunk, inside] = Locate(at);
    auto& text = chunks_[chunk].text;
    text.insert(inside, inserted);
    length_ += inserted.size();
    if (text.size() <= 2 * kChunkSize) return;
    // Cut the grown chunk into pieces of kChunkSize.
    std::u16string whole = std::move(text);
    std::vector<Chunk> pieces;
    // A chunk grown to 9000 units becomes pieces of 4096, 4096 and 808.
    for (std::size_t p = 0; p < whole.size(); p += kChunkSize)
        pieces.push_back({whole.substr(p, kChunkSize)});
    // The reference text dies with this chunk, which is why its content was moved out first.
    chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk));
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk),
                   std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
}

// Replacing [3, 5) by four units gives moved = 2: position 3 stays, 4 and 5 become 3, and 6
// becomes 8.
void ChunkedArrayTextStore::MoveMarkers(std::size_t from, std::size_t to, std::size_t inserted) {
    const std::ptrdiff_t moved = Signed(inserted) - (Signed(to) - Signed(from));
    const auto move = [from, to, moved](std::ptrdiff_t p) {
        if (p <= Signed(from)) return p;
        if (p <= Signed(to)) return Signed(from);
        return p + moved;
    };
    // The end position may reach one past the new text, never further.
    for (auto& block : blocks_) {
        if (block.ranges.empty()) continue;
        // The comparison is strict because a position equal to to falls back to from instead of
        // moving along.
        if (block.minStart + block.shift > Signed(to)) {
            block.shift += moved;  // wholly after the change
            continue;
        }
        if (block.maxEnd + block.shift <= Signed(from)) continue;  // wholly before it
        // The bounds are rebuilt from the moved ranges, which also makes them tight again after
        // removals.
        block.minStart = std::numeric_limits<std::ptrdiff_t>::max();
        block.maxEnd = std::numeric_limits<std::ptrdiff_t>::min();
        for (auto& range : block.ranges) {
            range.start = move(range.start + block.shift) - block.shift;
            range.end = move(range.end + block.shift) - block.shift;
            block.minStart = std::min(block.minStart, range.start);
            block.maxEnd = std::max(block.maxEnd, range.end);
        }
    }
}

void ChunkedArrayTextStore::Replace(std::size_t from, std::size_t to, std::u16string_view text) {
    if (to < from || to > length_)
        throw TextStoreRangeError("text store: replace outside the text");
    if (from == to && text.empty()) return;
    const UpdateInfo update{from, to, text};
    // Listed before any hook runs: a hook that adds markers does not hear of
    // the change it was told about.
    std::vector<Marker*> touched;
    for (const auto& block : blocks_) {
        if (!MayTouch(block, from, to)) continue;
        for (const auto& range : block.ranges)
            if (range.start + block.shift <= Signed(to) &&
                range.end + block.shift >= Signed(from) && !range.marker->preRemoved_)
                touched.push_back(range.marker);
    }
    // Hooks may add or remove owners, so the loops run over a copy.
    const std::vector<MarkerOwner*> owners = owners_;
    for (auto* owner : owners) owner->AboutToUpdateText(update);
    // An earlier hook may have removed or detached the marker. The pointer is still read here, so
    // a marker taken out by a hook must stay alive until the marker hooks are done.
    for (auto* marker : touched)
        if (marker->store_ == this && !marker->preRemoved_) marker->AboutToUpdateText(update);

    // Up to here the markers report offsets from before the change. They are moved before any
    // after-hook runs, so those hooks see the new ranges.
    EraseText(from, to);
    InsertText(from, text);
    MoveMarkers(from, to, text.size());

    for (auto* marker : touched)
        if (marker->store_ == this && !marker->preRemoved_) marker->DidUpdateText(update);
    // Only the pointer is compared, so an owner that was removed and destroyed meanwhile is
    // skipped without being touched.
    for (auto* owner : owners)
        if (std::find(owners_.begin(), owners_.end(), owner) != owners_.end())
            owner->DidUpdateText(update);
}

void ChunkedArrayTextStore::AddMarkerOwner(MarkerOwner* owner) {
    if (std::find(owners_.begin(), owners_.end(), owner) == owners_.end()) owners_.push_back(owner);
}

void ChunkedArrayTextStore::RemoveMarkerOwner(MarkerOwner* owner) { std::erase(owners_, owner); }

void ChunkedArrayTextStore::CheckOwned(const Marker* marker) const {
    if (marker == nullptr || marker->store_ != this)
        throw TextStoreRangeError("text store: marker is not in this store");
}

// The limit is GetEnd(), so with 10 units of text a range may end at 11.
void ChunkedArrayTextStore::CheckRange(std::size_t start, std::size_t end) const {
    if (end < start || end > GetEnd())
        throw TextStoreRangeError("text store: marker range outside the text");
}

void ChunkedArrayTextStore::AddMarker(Marker* marker, std::size_t start, std::size_t length,
                                      MarkerOwner* owner) {
    if (marker == nullptr || marker->store_ != nullptr)
        throw TextStoreRangeError("text store: marker already in a store");
    if (length > GetEnd()) throw TextStoreRangeError("text store: marker range outside the text");
    // If start + length wraps, the sum is smaller than start and is refused.
    CheckRange(start, start + length);
    if (blocks_.empty() || blocks_.back().ranges.size() >= kBlockSize) blocks_.emplace_back();
    Block& block = blocks_.back();
    const Range range{Signed(start) - block.shift, Signed(start + length) - block.shift, marker};
    // A new block's bounds are 0 and would stay too wide if the first range were merely merged
    // into them.
    if (block.ranges.empty()) {
        block.minStart = range.start;
        block.maxEnd = range.end;
    }
    block.ranges.push_back(range);
    block.minStart = std::min(block.minStart, range.start);
    block.maxEnd = std::max(block.maxEnd, range.end);
    ++markerCount_;
    marker->store_ = this;
    marker->owner_ = owner;
    marker->block_ = blocks_.size() - 1;
    marker->slot_ = block.ranges.size() - 1;
    marker->preRemoved_ = false;
}

void ChunkedArrayTextStore::AddMarkers(Marker* const* markers, std::size_t count, std::size_t start,
                                       std::size_t length, MarkerOwner* owner) {
    if (length > GetEnd()) throw TextStoreRangeError("text store: marker range outside the text");
    CheckRange(start, start + length);
    // Everything is checked before the first marker is added, including a marker listed twice, so
    // a failure leaves the store as it was.
    for (std::size_t i = 0; i < count; ++i)
        if (markers[i] == nullptr || markers[i]->store_ != nullptr ||
            std::find(markers, markers + i, markers[i]) != markers + i)
            throw TextStoreRangeError("text store: marker already in a store");
    for (std::size_t i = 0; i < count; ++i) AddMarker(markers[i], start, length, owner);
}

void ChunkedArrayTextStore::RemoveMarker(Marker* marker) {
    CheckOwned(marker);
    auto& ranges = blocks_[marker->block_].ranges;
    const std::size_t slot = marker->slot_;
    // The last range fills the gap, so removal costs no shifting, but the order inside the block
    // changes and the moved marker needs its new slot.
    if (slot + 1 != ranges.size()) {
        ranges[slot] = ranges.back();
        ranges[slot].marker->slot_ = slot;
    }
    ranges.pop_back();
    --markerCount_;
    // Emptied blocks at the end go, so that new markers fill blocks again.
    while (!blocks_.empty() && blocks_.back().ranges.empty()) blocks_.pop_back();
    marker->store_ = nullptr;
    marker->owner_ = nullptr;
    marker->preRemoved_ = false;
}

void ChunkedArrayTextStore::RemoveMarkers(Marker* const* markers, std::size_t count) {
    // A foreign marker stops the call before anything is removed. One listed twice passes this
    // check and is skipped the second time, when its store_ is already null.
    for (std::size_t i = 0; i < count; ++i) CheckOwned(markers[i]);
    for (std::size_t i = 0; i < count; ++i)
        if (markers[i]->store_ == this) RemoveMarker(markers[i]);
}

void ChunkedArrayTextStore::PreRemoveMarker(Marker* marker) {
    CheckOwned(marker);
    marker->preRemoved_ = true;
}

void ChunkedArrayTextStore::SetMarkerRange(Marker* marker, std::size_t start, std::size_t end) {
    CheckOwned(marker);
    CheckRange(start, end);
    Block& block = blocks_[marker->block_];
    Range& range = RangeOf(marker);
    range.start = Signed(start) - block.shift;
    range.end = Signed(end) - block.shift;
    // Bounds only widen here; the old range may have set them, and tightening would take a pass
    // over the block.
    block.minStart = std::min(block.minStart, range.start);
    block.maxEnd = std::max(block.maxEnd, range.end);
}

void ChunkedArrayTextStore::SetMarkerStart(Marker* marker, std::size_t start) {
    // Ownership must be checked before EndOf, which indexes the blocks with the marker's own
    // numbers.
    CheckOwned(marker);
    SetMarkerRange(marker, start, EndOf(marker));
}

void ChunkedArrayTextStore::SetMarkerEnd(Marker* marker, std::size_t end) {
    CheckOwned(marker);
    SetMarkerRange(marker, StartOf(marker), end);
}

// Pre-removed markers are included, unlike in the list Replace makes for its hooks.
std::vector<Marker*> ChunkedArrayTextStore::CollectAllMarkersInRange(
    std::size_t from, std::size_t to, const MarkerOwner* owner) const {
    std::vector<Marker*> found;
    for (const auto& block : blocks_) {
        if (!MayTouch(block, from, to)) continue;
        for (const auto& range : block.ranges)
            if (range.start + block.shift <= Signed(to) &&
                range.end + block.shift >= Signed(from) &&
                (owner == nullptr || range.marker->owner_ == owner))
                found.push_back(range.marker);
    }
    return found;
}

}  // namespace Led
