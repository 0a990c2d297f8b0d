// Room for large tables straight from the kernel, in 2 MB pages where it
// grants them.
#pragma once

#include <cstddef>
#include <cstdint>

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

  private:
    // Null when refused; Give takes back what Take gave, with the same size.
    static std::uint8_t* Take(std::size_t size);
    static void Give(std::uint8_t* data, std::size_t size) noexcept;

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace je
