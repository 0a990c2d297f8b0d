/*
 * Checks the buffer at its limits: reading up to and past its capacity, and setting stretches on
 * an empty and on a ten-byte surface. Small lambdas stand for the input, so each expected byte
 * follows from how many were read.
 */
#include "je-engine/morphology/logical_surface_buffer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace je {
namespace {

TEST(LogicalSurfaceBuffer, KeepsFiveThousandBytesAndReportsTheOverflowOnce) {
    std::ostringstream log;
    LogicalSurfaceBuffer buffer(true, log);
    buffer.pysurface_reset();
    int next = 0;
    // Byte i is 'a' + i % 26, so the last one kept, 4999, is 'h' (4999 = 192 * 26 + 7).
    auto reader = [&next] { return 'a' + next++ % 26; };
    for (int i = 0; i < 5000; ++i) buffer.pysurface_charget(reader);
    EXPECT_EQ(buffer.Used(), 5000);
    EXPECT_FALSE(buffer.Overflowed());
    EXPECT_EQ(buffer.Surface()[4999], 'a' + 4999 % 26);
    // Later bytes are still returned, but not kept.
    EXPECT_EQ(buffer.pysurface_charget(reader), 'a' + 5000 % 26);
    EXPECT_EQ(buffer.pysurface_charget(reader), 'a' + 5001 % 26);
    EXPECT_TRUE(buffer.Overflowed());
    EXPECT_EQ(buffer.Used(), 5000);
    const std::string text = log.str();
    EXPECT_NE(text.find("pysurfacelen(=5000)"), std::string::npos);
    // One report names pysurfacelen once, so a second find would mean that the second read past
    // the limit reported again.
    EXPECT_EQ(text.find("pysurfacelen", text.find("pysurfacelen") + 1), std::string::npos);
    buffer.pysurface_reset();
    EXPECT_FALSE(buffer.Overflowed());
    EXPECT_EQ(buffer.Used(), 0);
}

TEST(LogicalSurfaceBuffer, ElementChecks) {
    LogicalSurfaceBuffer buffer;
    buffer.pysurface_reset();
    struct Case {
        int position, start, end, result;
    };
    // With nothing read, only the empty stretch 0 to 0 fits, and 249 is the last position.
    const Case empty[] = {{249, 0, 0, 0}, {250, 0, 0, 1}, {-1, 0, 0, 1},
                          {0, -1, 0, 2},  {0, 1, 1, 2},   {0, 0, 1, 2}};
    for (const auto& c : empty) {
        EXPECT_EQ(buffer.pysurface_set_element(c.position, c.start, c.end), c.result)
            << c.position << " " << c.start << " " << c.end;
    }
    for (int i = 0; i < 10; ++i) buffer.pysurface_charget([] { return 'x'; });
    // The two refused calls on position 3 come after the stored one, so the start of 4 read back
    // below also shows that they changed nothing.
    const Case filled[] = {{3, 4, 4, 0}, {3, 5, 4, 2}, {3, 0, 11, 2}, {7, 2, 10, 0}};
    for (const auto& c : filled) {
        EXPECT_EQ(buffer.pysurface_set_element(c.position, c.start, c.end), c.result);
    }
    EXPECT_EQ(buffer.ElementAt(3).start, 4);
    EXPECT_EQ(buffer.ElementAt(7).end, 10);
    // Position 8 was never set and still holds the -1 of the reset.
    EXPECT_EQ(buffer.ElementAt(8).start, -1);
}

}  // namespace
}  // namespace je
