/*
 * Runs the packer and the unpacker against each other and against byte sequences written out by
 * hand, including the exact sizes at which each starts to refuse. The helpers Pack and Unpack
 * check the return code, so a call whose result is dropped still tests something.
 */
#include "je-engine/rules/packed_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Pack(const std::string& text, int expected = 0) {
    std::vector<std::uint8_t> out(kPackedTextLimit, 0xEE);
    EXPECT_EQ(sem_text_pack(text.c_str(), out.data()), expected) << text;
    // Empty text stores length 0, yet its two length bytes must stay for the comparison and for
    // unpacking.
    out.resize(std::max<std::size_t>(2, get_be16(out.data())));
    return out;
}

std::string Unpack(const std::vector<std::uint8_t>& packed, std::size_t limit, int expected) {
    std::vector<char> out(limit + 1, 'Z');
    EXPECT_EQ(sem_text_unpack(out.data(), packed.data(), packed.size(), limit), expected);
    return expected == 0 ? std::string(out.data()) : std::string();
}

}  // namespace

TEST(PackedText, PacksAndUnpacksSequences) {
    struct Case {
        std::string text;
        std::vector<std::uint8_t> packed;
    } cases[] = {
        {"", {0, 0}},
        {"][][][", {0, 6, 0x80, 2, ']', '['}},
        {"a][*.sem>\"b", {0, 6, 'a', 0x80, 0, 'b'}},
        {"*.sem>\"rui]/[", {0, 8, 0x80, 1, 0x80, 5, 0x80, 4}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Pack(c.text), c.packed) << c.text;
        EXPECT_EQ(Unpack(c.packed, 100, 0), c.text);
    }
}

// Two length bytes and 254 characters make exactly 256. "rui" packs to two bytes, so 252
// characters before it also give 256, and 253 give one too many. Unpacking needs room for the NUL:
// nine characters fill a limit of 10, ten do not.
TEST(PackedText, RefusesWhatDoesNotFit) {
    Pack(std::string(254, 'x'));
    Pack(std::string(255, 'x'), 1);
    Pack(std::string(252, 'x') + "rui");
    Pack(std::string(253, 'x') + "rui", 1);
    const auto nine = Pack("123456789");
    EXPECT_EQ(Unpack(nine, 10, 0), "123456789");
    Unpack(Pack("1234567890"), 10, -1);
    Unpack(Pack("12345678][]["), 10, -1);
}

TEST(PackedText, RefusesMalformedPackedForms) {
    const std::vector<std::vector<std::uint8_t>> bad = {
        {0, 9, 'a'},      // length beyond the data
        {0, 4, 0x80, 6},  // no such sequence
        {0, 3, 0x80},     // code without its number
        {0},              // cut length
    };
    for (const auto& packed : bad) Unpack(packed, 100, -1);
}

// 0x81 0x02 has the top bit set, so the flag is 1 and 0x0102 remains.
TEST(BigEndian, ReadsNumbersAndTheFlag) {
    const std::uint8_t bytes[] = {0x81, 0x02};
    EXPECT_EQ(get_be16(bytes), 0x8102);
    int flag = 0;
    EXPECT_EQ(get_be15_flag(bytes, &flag), 0x0102);
    EXPECT_EQ(flag, 1);
    const std::uint8_t plain[] = {0x01, 0x02};
    EXPECT_EQ(get_be15_flag(plain, &flag), 0x0102);
    EXPECT_EQ(flag, 0);
}
