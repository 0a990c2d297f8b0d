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

void EntryAreaBlocks::Reset(std::size_t size) {
    sized_ = true;
    size_ = size;
    // Not value-initialised: the pages stay unmapped until a block is read.
    bytes_.reset(size == 0 ? nullptr : new std::uint8_t[size]);
    state_.assign((size + kBlockBytes - 1) / kBlockBytes, kNotRead);
}

}  // namespace je
