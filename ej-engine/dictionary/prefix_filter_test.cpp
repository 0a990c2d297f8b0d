#include "ej-engine/dictionary/prefix_filter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace ej {
namespace {

// Stored blocks read in place when aligned, copied when not: either way the
// same answers as the filter they were taken from.
TEST(PrefixFilter, StoredBytesGiveTheSameFilterAlignedOrNot) {
    PrefixFilter made(1000);
    for (std::uint64_t i = 0; i < 1000; ++i) made.Set(i * 0x9E3779B97F4A7C15ull);
    const std::string bytes = made.Bytes();
    ASSERT_EQ(bytes.size(), made.BlockCount() * PrefixFilter::kBlockSize);

    struct alignas(PrefixFilter::kBlockSize) Room {
        unsigned char bytes[4096 + PrefixFilter::kBlockSize];
    };
    std::vector<Room> room(bytes.size() / sizeof(Room) + 2);
    auto* aligned = room.front().bytes;
    for (const std::size_t shift : {std::size_t{0}, std::size_t{1}}) {
        SCOPED_TRACE(shift);
        std::memcpy(aligned + shift, bytes.data(), bytes.size());
        const PrefixFilter stored = PrefixFilter::Stored({aligned + shift, bytes.size()});
        EXPECT_EQ(stored, made);
        EXPECT_EQ(stored.Bytes(), bytes);
        for (std::uint64_t i = 0; i < 1000; ++i)
            EXPECT_TRUE(stored.Has(i * 0x9E3779B97F4A7C15ull)) << i;
    }
}

}  // namespace
}  // namespace ej
