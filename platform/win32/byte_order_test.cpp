/*
 * Checks the loads and stores of byte_order while compiling and while running. The static
 * assertions read string literals, so a wrong byte order stops the build. The first test works
 * through raw pointers at eight offsets, and its stores overlap one another on purpose. The second
 * uses the bounds-checked span overloads on one six-byte vector whose contents carry over from
 * check to check.
 */
#include "platform/win32/byte_order.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

using namespace byte_order;

// Signed char buffers must not sign-extend bytes of 0x80 and above.
static_assert(LoadLittle32("\x81\xFF\x03\x90") == 0x9003FF81u);
static_assert(LoadBig16("\x81\x40") == 0x8140u);
// The bytes are 0xC0200000 lowest first: sign set, exponent 128, fraction 0.25, so -1.25 * 2.
static_assert(LoadLittleFloat32("\x00\x00\x20\xC0") == -2.5f);

TEST(ByteOrder, ValuesSurviveBothOrdersAtEveryAlignment) {
    for (std::size_t offset = 0; offset < 8; ++offset) {
        std::array<std::uint8_t, 16> bytes{};
        StoreLittle64(bytes.data() + offset, 0x8877665544332211u);
        EXPECT_EQ(bytes[offset], 0x11);
        EXPECT_EQ(LoadLittle64(bytes.data() + offset), 0x8877665544332211u);
        EXPECT_EQ(LoadLittle16(bytes.data() + offset), 0x2211u);
        StoreBig32(bytes.data() + offset, 0xA1B2C3D4u);
        EXPECT_EQ(bytes[offset], 0xA1);
        EXPECT_EQ(LoadBig32(bytes.data() + offset), 0xA1B2C3D4u);
        EXPECT_EQ(LoadLittle32(bytes.data() + offset), 0xD4C3B2A1u);
        // Three bytes only: the byte after them is left alone.
        StoreLittle24(bytes.data() + offset, 0xFFABCDEFu);
        // The 0xD4 on top is the last byte of the big-endian store above.
        EXPECT_EQ(LoadLittle32(bytes.data() + offset), 0xD4ABCDEFu);
        EXPECT_EQ(LoadLittle24(bytes.data() + offset), 0xABCDEFu);
        StoreLittleFloat32(bytes.data() + offset, 0.1f);
        EXPECT_EQ(LoadLittle32(bytes.data() + offset), 0x3DCCCCCDu);
        EXPECT_EQ(LoadLittleFloat32(bytes.data() + offset), 0.1f);
    }
}

TEST(ByteOrder, ValuesAtAnOffsetStayInsideTheirBuffer) {
    std::vector<std::uint8_t> bytes(6);
    StoreLittle32(bytes, 2, 0x8140A1B2u);
    EXPECT_EQ(LoadLittle32(bytes, 2), 0x8140A1B2u);
    // Bytes 2 to 5 hold B2 A1 40 81, so offset 4 gives 0x8140 one way and 0x4081 the other.
    EXPECT_EQ(LoadLittle16(bytes, 4), 0x8140u);
    EXPECT_EQ(LoadBig16(bytes, 4), 0x4081u);
    StoreLittle16(bytes, 0, 0x1234u);
    EXPECT_EQ(bytes[0], 0x34);
    // One byte past the end, far past it, and at the largest offset.
    for (const std::size_t at : {std::size_t{3}, std::size_t{9}, SIZE_MAX}) {
        EXPECT_THROW(LoadLittle32(bytes, at), std::out_of_range) << at;
        EXPECT_THROW(StoreLittle32(bytes, at, 0), std::out_of_range) << at;
    }
    for (const std::size_t at : {std::size_t{5}, std::size_t{9}, SIZE_MAX}) {
        EXPECT_THROW(LoadLittle16(bytes, at), std::out_of_range) << at;
        EXPECT_THROW(LoadBig16(bytes, at), std::out_of_range) << at;
        EXPECT_THROW(StoreLittle16(bytes, at, 0), std::out_of_range) << at;
    }
    EXPECT_EQ(LoadLittle32(bytes, 2), 0x8140A1B2u);  // nothing written by a refused store
    std::array<std::uint32_t, 1> run{};
    LoadLittle32Run(bytes, 2, run);
    EXPECT_EQ(run[0], 0x8140A1B2u);
    std::array<std::uint32_t, 2> longer{};
    // Two values need eight bytes and six are there: the count is refused before the offset is
    // looked at.
    EXPECT_THROW(LoadLittle32Run(bytes, 0, longer), std::out_of_range);
}

}  // namespace
