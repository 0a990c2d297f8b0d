#include "ej-engine/dictionary/recycled_blocks.h"

#include <array>
#include <cstdint>

namespace ej {

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 8;  // blocks of up to 128 bytes
constexpr std::uint16_t kMaxKept = 32;

struct FreeBlock {
    FreeBlock* next;
};

// Trivially destructible, so that blocks freed while the thread's other
// objects are destroyed still find it; they then go to the heap.
struct KeptBlocks {
    std::array<FreeBlock*, kClasses> heads;
    std::array<std::uint16_t, kClasses> counts;
    bool closed;
};
thread_local KeptBlocks kept{};

// Hands the kept blocks back to the heap when the thread ends.
struct Closer {
    ~Closer() {
        kept.closed = true;
        for (std::size_t c = 0; c < kClasses; ++c) {
            while (FreeBlock* block = kept.heads[c]) {
                kept.heads[c] = block->next;
                ::operator delete(block);
            }
            kept.counts[c] = 0;
        }
    }
};
thread_local Closer closer;

// The class of a size, or kClasses when blocks of that size are not kept.
std::size_t ClassOf(std::size_t size) {
    return size == 0 || size > kClasses * kGrain ? kClasses : (size - 1) / kGrain;
}

}  // namespace

namespace recycled_blocks {

void* Take(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c == kClasses) return ::operator new(size);
    if (FreeBlock* block = kept.heads[c]) {
        kept.heads[c] = block->next;
        --kept.counts[c];
        return block;
    }
    // Touching the closer registers its destructor for this thread.
    (void)&closer;
    return ::operator new((c + 1) * kGrain);
}

void Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(size);
    if (c == kClasses) {
        ::operator delete(block);
        return;
    }
    if (kept.closed || kept.counts[c] >= kMaxKept) {
        ::operator delete(block);
        return;
    }
    // A thread that only frees, or takes only kept blocks, must still hand them back when it ends.
    (void)&closer;
    auto* free = static_cast<FreeBlock*>(block);
    free->next = kept.heads[c];
    kept.heads[c] = free;
    ++kept.counts[c];
}

}  // namespace recycled_blocks

}  // namespace ej
