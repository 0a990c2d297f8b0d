#include "je-engine/analysis/entry_page_cache.h"

namespace je {

std::span<const std::uint8_t> EntryPageCache::Find(const Key& key) const {
    const auto found = pages_.find(key);
    if (found == pages_.end()) return {};
    return found->second;
}

std::span<const std::uint8_t> EntryPageCache::Insert(const Key& key,
                                                     std::vector<std::uint8_t> bytes) {
    // Map nodes never move, so the span outlives later inserts.
    return pages_.insert_or_assign(key, std::move(bytes)).first->second;
}

void EntryAreaBlocks::Reset(std::span<std::uint8_t> room) {
    sized_ = true;
    // Without room every read is refused and the caller reads pages alone.
    room_ = room;
    size_ = room.size();
    state_.assign((size_ + kBlockBytes - 1) / kBlockBytes, kNotRead);
}

}  // namespace je
