#include "ej-engine/dictionary/recycled_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace ej {

namespace {

// Blocks in use are never handed out again, whatever their size, and a block
// keeps what was written into it until it is given back.
TEST(RecycledBlocks, ABlockInUseIsNeverHandedOutAgain) {
    for (int round = 0; round < 3; ++round) {
        std::vector<std::pair<void*, std::size_t>> taken;
        for (std::size_t size : {1, 16, 17, 40, 128, 129, 1000}) {
            for (int i = 0; i < 50; ++i) {
                void* block = recycled_blocks::Take(size);
                std::memset(block, static_cast<int>(taken.size() % 251), size);
                taken.emplace_back(block, size);
            }
        }
        std::set<void*> distinct;
        for (std::size_t i = 0; i < taken.size(); ++i) {
            const auto [block, size] = taken[i];
            EXPECT_TRUE(distinct.insert(block).second);
            const auto* bytes = static_cast<const unsigned char*>(block);
            EXPECT_TRUE(
                std::all_of(bytes, bytes + size, [&](unsigned char b) { return b == i % 251; }));
        }
        for (const auto& [block, size] : taken) recycled_blocks::Give(block, size);
    }
}

struct Small : RecycledObject {
    virtual ~Small() = default;
    int value = 1;
};
struct Larger final : Small {
    char more[100] = {};
};

// Objects freed on another thread than the one that made them, and by
// threads that then end.
TEST(RecycledBlocks, ObjectsMayBeFreedOnAnotherThread) {
    std::vector<Small*> made;
    std::thread maker([&] {
        for (int i = 0; i < 100; ++i) made.push_back(i % 2 ? new Larger : new Small);
    });
    maker.join();
    std::thread freer([&] {
        for (Small* object : made) {
            EXPECT_EQ(object->value, 1);
            delete object;
        }
        for (int i = 0; i < 100; ++i) delete new Larger;
    });
    freer.join();
    std::unique_ptr<Small> again(new Small);
    EXPECT_EQ(again->value, 1);
}

}  // namespace

}  // namespace ej
