#include "je-engine/analysis/entry_page_cache.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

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

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t size, std::size_t unit) { return (size + unit - 1) / unit * unit; }

}  // namespace

AreaMemory::AreaMemory(std::size_t size) {
    if (size == 0 || size > SIZE_MAX - 2 * kHugePage) return;
    // On a huge-page boundary: the kernel backs only whole aligned 2 MB
    // stretches with huge pages. The area's tail past the last of them stays
    // in small pages, so as not to commit up to 2 MB more than is read. The
    // slack of the alignment goes back at once.
    const std::size_t length = RoundUp(size, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
    void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) return;
    auto* base = static_cast<std::uint8_t*>(mapped);
    auto* aligned = reinterpret_cast<std::uint8_t*>(
        RoundUp(reinterpret_cast<std::uintptr_t>(base), kHugePage));
    if (aligned != base) munmap(base, static_cast<std::size_t>(aligned - base));
    if (const std::size_t tail = kHugePage - static_cast<std::size_t>(aligned - base); tail != 0) {
        munmap(aligned + length, tail);
    }
    // Advice only: without it the room is the same, in small pages.
    madvise(aligned, length, MADV_HUGEPAGE);
    data_ = aligned;
    size_ = size;
    mapped_ = length;
}

AreaMemory::AreaMemory(AreaMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

AreaMemory& AreaMemory::operator=(AreaMemory&& other) noexcept {
    if (this != &other) {
        if (data_) munmap(data_, mapped_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

AreaMemory::~AreaMemory() {
    if (data_) munmap(data_, mapped_);
}

void EntryAreaBlocks::Reset(std::size_t size) {
    sized_ = true;
    // Without room every read is refused and the caller reads pages alone.
    bytes_ = AreaMemory(size);
    size_ = bytes_.size();
    state_.assign((size_ + kBlockBytes - 1) / kBlockBytes, kNotRead);
}

}  // namespace je
