#include "je-engine/lookup/area_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <utility>

namespace je {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t size, std::size_t unit) { return (size + unit - 1) / unit * unit; }

// The mapped length of room of `size` bytes: the tail past the last whole
// huge page stays in small pages, so as not to commit up to 2 MB more than
// is touched.
std::size_t MappedLength(std::size_t size) {
    return RoundUp(size, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
}

}  // namespace

std::uint8_t* AreaMemory::Take(std::size_t size) {
    if (size == 0 || size > SIZE_MAX - 2 * kHugePage) return nullptr;
    // On a huge-page boundary: the kernel backs only whole aligned 2 MB
    // stretches with huge pages. The slack of the alignment goes back at once.
    const std::size_t length = MappedLength(size);
    void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    auto* base = static_cast<std::uint8_t*>(mapped);
    auto* aligned =
        reinterpret_cast<std::uint8_t*>(RoundUp(reinterpret_cast<std::uintptr_t>(base), kHugePage));
    if (aligned != base) munmap(base, static_cast<std::size_t>(aligned - base));
    if (const std::size_t tail = kHugePage - static_cast<std::size_t>(aligned - base); tail != 0) {
        munmap(aligned + length, tail);
    }
    // Advice only: without it the room is the same, in small pages.
    madvise(aligned, length, MADV_HUGEPAGE);
    return aligned;
}

void AreaMemory::Give(std::uint8_t* data, std::size_t size) noexcept {
    if (data) munmap(data, MappedLength(size));
}

void AreaMemory::Keep(std::size_t size) noexcept {
    if (size >= size_) return;
    const std::size_t kept = MappedLength(size);
    if (const std::size_t mapped = MappedLength(size_); kept < mapped) {
        munmap(data_ + kept, mapped - kept);
    }
    size_ = size;
    if (size == 0) data_ = nullptr;
}

AreaMemory::AreaMemory(std::size_t size) : data_(Take(size)), size_(data_ ? size : 0) {}

AreaMemory::AreaMemory(AreaMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

AreaMemory& AreaMemory::operator=(AreaMemory&& other) noexcept {
    if (this != &other) {
        Give(data_, size_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

AreaMemory::~AreaMemory() { Give(data_, size_); }

}  // namespace je
