#include "je-engine/dictionary/scramble.h"

#include <gtest/gtest.h>

#include <vector>

namespace je {
namespace {

TEST(Scramble, AddAndSubUndoEachOther) {
    const ScrambleKey scramble = ScrambleKey::Default();
    std::vector<std::uint8_t> bytes(300);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    const auto original = bytes;
    scramble_key_add(scramble, bytes.data(), 300);
    EXPECT_NE(bytes, original);
    scramble_key_sub(scramble, bytes.data(), 300);
    EXPECT_EQ(bytes, original);
    scramble_table_sub(scramble, bytes.data(), 300);
    scramble_table_add(scramble, bytes.data(), 300);
    EXPECT_EQ(bytes, original);
}

TEST(Scramble, KeyRestartsEverySixteenBytesAndIgnoresEmptyLengths) {
    const ScrambleKey scramble = ScrambleKey::Default();
    std::vector<std::uint8_t> bytes(17, 0);
    scramble_key_add(scramble, bytes.data(), 17);
    EXPECT_EQ(bytes[0], scramble.key[0]);
    EXPECT_EQ(bytes[16], scramble.key[0]);
    std::vector<std::uint8_t> untouched(4, 9);
    scramble_key_add(scramble, untouched.data(), 0);
    scramble_table_add(scramble, untouched.data(), -3);
    EXPECT_EQ(untouched, std::vector<std::uint8_t>(4, 9));
}

TEST(Scramble, SettingTextRoundTripsAndBadTextIsRefused) {
    const ScrambleKey scramble = ScrambleKey::Default();
    EXPECT_EQ(ScrambleKey::FromHex(scramble.ToHex()), scramble);
    EXPECT_THROW(ScrambleKey::FromHex("00"), BadScrambleKeySetting);
    std::string bad = scramble.ToHex();
    bad[5] = 'g';
    EXPECT_THROW(ScrambleKey::FromHex(bad), BadScrambleKeySetting);
}

}  // namespace
}  // namespace je
