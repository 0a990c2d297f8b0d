#include "je-engine/lookup/area_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace je {
namespace {

// Sizes about the 2 MB page: every byte of the room is there, writable, and
// starts at zero; a move leaves the old holder empty.
TEST(AreaMemory, GivesTheWholeRoomZeroedAndMovesIt) {
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    for (const std::size_t size : {std::size_t{1}, kHuge - 1, kHuge, kHuge + 1, 5 * kHuge / 2}) {
        AreaMemory memory(size);
        ASSERT_NE(memory.data(), nullptr) << size;
        ASSERT_EQ(memory.size(), size);
        const std::size_t ends[] = {0, size / 2, size - 1};
        for (const std::size_t at : ends) EXPECT_EQ(memory.data()[at], 0) << size << " " << at;
        for (const std::size_t at : ends) memory.data()[at] = 0xA5;
        AreaMemory moved = std::move(memory);
        EXPECT_EQ(memory.data(), nullptr);
        EXPECT_EQ(memory.size(), 0u);
        EXPECT_EQ(moved.data()[size - 1], 0xA5);
        moved = AreaMemory(kHuge);
        EXPECT_EQ(moved.size(), kHuge);
    }
    EXPECT_EQ(AreaMemory(0).data(), nullptr);
    EXPECT_EQ(AreaMemory(SIZE_MAX).data(), nullptr);
}

// Keeping the first bytes keeps what they hold; the room past them is
// given back, and keeping no more than that, or more, changes nothing.
TEST(AreaMemory, KeepsItsFirstBytes) {
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    for (const std::size_t kept : {std::size_t{1}, std::size_t{4097}, kHuge, kHuge + 5}) {
        AreaMemory memory(3 * kHuge);
        for (std::size_t at = 0; at < kept; at += 511) memory.data()[at] = 0x5A;
        memory.data()[kept - 1] = 0x3C;
        memory.Keep(kept);
        ASSERT_EQ(memory.size(), kept);
        memory.Keep(kept + 1);
        ASSERT_EQ(memory.size(), kept);
        for (std::size_t at = 0; at + 1 < kept; at += 511) EXPECT_EQ(memory.data()[at], 0x5A);
        EXPECT_EQ(memory.data()[kept - 1], 0x3C);
        // Room kept stays writable.
        memory.data()[kept - 1] = 1;
    }
    AreaMemory memory(kHuge);
    memory.Keep(0);
    EXPECT_EQ(memory.data(), nullptr);
    EXPECT_EQ(memory.size(), 0u);
}

}  // namespace
}  // namespace je
