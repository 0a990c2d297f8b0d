// Room for large tables straight from the kernel, in 2 MB pages where it
// grants them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace je {

// Room of a given size, in 2 MB pages where the kernel grants them (all but
// the tail past the last whole one): a table that is read or filled across
// most of its room takes one fault for each 2 MB in place of one for each
// 4 KB. Nothing is committed until touched. Empty (no data) when the room is
// refused.
class AreaMemory {
  public:
    AreaMemory() = default;
    explicit AreaMemory(std::size_t size);
    AreaMemory(AreaMemory&& other) noexcept;
    AreaMemory& operator=(AreaMemory&& other) noexcept;
    ~AreaMemory();

    std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    // Gives back the room past its first `size` bytes (no more than it has).
    void Keep(std::size_t size) noexcept;

    // The same room held by the caller, for an allocator: null when refused;
    // Give takes back what Take gave, with the same size.
    static std::uint8_t* Take(std::size_t size);
    static void Give(std::uint8_t* data, std::size_t size) noexcept;

  private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// A vector's room as AreaMemory: for a table reserved once at its largest
// and filled as it is used, so that the pages it reaches come in 2 MB at a
// time. Each allocation is a mapping of its own, so not for small or
// growing vectors.
template <typename T>
struct AreaAllocator {
    using value_type = T;
    AreaAllocator() = default;
    template <typename U>
    AreaAllocator(const AreaAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        std::uint8_t* room = AreaMemory::Take(count * sizeof(T));
        if (room == nullptr) throw std::bad_alloc();
        return reinterpret_cast<T*>(room);
    }
    void deallocate(T* data, std::size_t count) noexcept {
        AreaMemory::Give(reinterpret_cast<std::uint8_t*>(data), count * sizeof(T));
    }
    template <typename U>
    bool operator==(const AreaAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace je
