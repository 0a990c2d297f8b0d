#include "je-engine/analysis/entry_page_cache.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace je {
namespace {

constexpr std::size_t kBlock = EntryAreaBlocks::kBlockBytes;

// An area of two and a half blocks whose byte i is i mod 251; fill counts the
// blocks it reads and fails on `failing`.
struct AreaFixture {
    std::vector<std::uint8_t> area = [] {
        std::vector<std::uint8_t> bytes(2 * kBlock + kBlock / 2);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i % 251);
        return bytes;
    }();
    std::vector<std::size_t> filled;
    std::size_t failing = SIZE_MAX;
    std::vector<std::uint8_t> room = std::vector<std::uint8_t>(area.size());
    EntryAreaBlocks blocks;

    AreaFixture() { blocks.Reset(room); }
    std::span<const std::uint8_t> Read(std::size_t at, std::size_t size) {
        return blocks.Bytes(at, size, [this](std::size_t start, std::span<std::uint8_t> out) {
            filled.push_back(start);
            if (start == failing) return false;
            std::copy_n(area.begin() + static_cast<std::ptrdiff_t>(start), out.size(), out.data());
            return true;
        });
    }
    bool Holds(std::span<const std::uint8_t> read, std::size_t at) const {
        return std::equal(read.begin(), read.end(), area.begin() + static_cast<std::ptrdiff_t>(at));
    }
};

TEST(EntryAreaBlocks, ReadsEachBlockOnceAndServesAnyRangeInTheArea) {
    AreaFixture fixture;
    struct Case {
        std::size_t at;
        std::size_t size;
        std::vector<std::size_t> newBlocks;  // the blocks this read fills
    };
    const Case cases[] = {
        {256, 512, {0}},                           // within the first block
        {0, 256, {}},                              // the same block again
        {kBlock - 256, 512, {kBlock}},             // across a block's end
        {2 * kBlock, kBlock / 2, {2 * kBlock}},    // the last, shorter block
        {100, 2 * kBlock + kBlock / 2 - 100, {}},  // to the area's end, all in
    };
    for (const Case& c : cases) {
        fixture.filled.clear();
        const auto read = fixture.Read(c.at, c.size);
        ASSERT_EQ(read.size(), c.size) << c.at;
        EXPECT_TRUE(fixture.Holds(read, c.at)) << c.at;
        EXPECT_EQ(fixture.filled, c.newBlocks) << c.at;
    }
}

TEST(EntryAreaBlocks, NothingOutsideTheAreaOrInABlockThatCannotBeRead) {
    AreaFixture fixture;
    fixture.failing = kBlock;
    EXPECT_TRUE(fixture.Read(0, 0).empty());
    EXPECT_TRUE(fixture.Read(fixture.area.size(), 1).empty());
    EXPECT_TRUE(fixture.Read(2 * kBlock, kBlock).empty());  // runs past the end
    EXPECT_TRUE(fixture.Read(kBlock - 1, 2).empty());
    // A block that failed is not read again; the others still serve.
    fixture.filled.clear();
    EXPECT_TRUE(fixture.Read(kBlock + 10, 10).empty());
    EXPECT_TRUE(fixture.filled.empty());
    EXPECT_EQ(fixture.Read(10, 10).size(), 10u);
    fixture.blocks.Clear();
    EXPECT_FALSE(fixture.blocks.Sized());
}

}  // namespace
}  // namespace je
