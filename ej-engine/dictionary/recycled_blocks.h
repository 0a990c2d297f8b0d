// Small blocks that a thread frees and soon takes again, such as the entry
// objects and iterators a lookup hands out, are kept by the thread for its
// next ones instead of going back to the heap each time. A thread keeps a few
// dozen blocks of each size at most; a block may be freed on another thread
// than the one that took it.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace ej {

namespace recycled_blocks {

void* Take(std::size_t size);
void Give(void* block, std::size_t size) noexcept;

// An allocator over them, for std::allocate_shared.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(Take(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { Give(block, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace recycled_blocks

// A base that makes a class's objects recycled blocks.
class RecycledObject {
  public:
    static void* operator new(std::size_t size) { return recycled_blocks::Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        recycled_blocks::Give(block, size);
    }
};

}  // namespace ej
