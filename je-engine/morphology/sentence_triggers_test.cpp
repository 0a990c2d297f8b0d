/*
 * Checks FindSentenceTriggers, which works on blocks of eight lanes, against OneAtATime, a plain
 * loop that asks the same questions of one character after another. Both results go through Bits,
 * so a failed comparison prints one digit for each trigger. The first test takes short texts with
 * hand-written answers, which pins down the loop as well as the block version. The second takes
 * random texts and compares the two with each other.
 */
#include "je-engine/morphology/sentence_triggers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;

// The digits follow the order of the fields in SentenceTriggers, and the expected strings below
// rely on it. １〜３ raises digit, wave and alnum, the places 1, 4 and 5, hence "1001100000".
std::string Bits(const SentenceTriggers& t) {
    std::string bits;
    for (const bool b : {t.digit, t.katakana, t.middleDot, t.wave, t.alnum, t.marker, t.openParen,
                         t.openBracket, t.apostrophe, t.doubledSymbol})
        bits += b ? '1' : '0';
    return bits;
}

// What each character says, one at a time, as the rules stand.
SentenceTriggers OneAtATime(std::string_view chars) {
    SentenceTriggers t;
    // Nothing comes before the first character: 0 serves, since a symbol's code has the lead byte
    // 0xA1 and so cannot equal it.
    std::uint16_t previous = 0;
    for (std::size_t at = 0; at + 1 < chars.size(); at += 2) {
        const auto lead = static_cast<std::uint8_t>(chars[at]);
        const auto code =
            static_cast<std::uint16_t>(lead << 8 | static_cast<std::uint8_t>(chars[at + 1]));
        t.digit |= code >= 0xA3B0 && code <= 0xA3B9;
        t.katakana |= lead == 0xA5;
        t.middleDot |= code == 0xA1A6;
        t.wave |= code == 0xA1C1;
        t.alnum |= lead == 0xA3 || lead == 0xA6;
        t.marker |= lead < 0xA0;
        t.openParen |= code == 0xA1CA;
        for (const std::uint16_t open : {0xA1CA, 0xA1CC, 0xA1CE, 0xA1D0, 0xA1D2, 0xA1DA})
            t.openBracket |= code == open;
        t.apostrophe |= code == 0xA1AD || code == 0xA1C6 || code == 0xA1C7;
        t.doubledSymbol |= lead == 0xA1 && code == previous;
        previous = code;
    }
    return t;
}

TEST(SentenceTriggers, EachTriggerHasItsCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        // digit, katakana, ・, 〜, alnum, marker, （, brackets, apostrophe, doubled
        {"漢字だけの文です。", "0000000000"},
        {"１２３", "1000100000"},
        {"ａｂｃ", "0000100000"},
        {"αβ", "0000100000"},
        {"カタカナ", "0100000000"},
        {"ア・イ", "0110000000"},
        {"１〜３", "1001100000"},
        {"（注）", "0000001100"},
        {"【注】", "0000000100"},
        {"［ａ］", "0000100100"},
        {"ｄｏｎ’ｔ", "0000100010"},
        {"ーー", "0000000001"},
        {"──", "0000000000"},  // row 0xA8 is no symbol row
        {"、、", "0000000001"},
        {"、。、", "0000000000"},
    };
    for (const auto& [text, bits] : cases) {
        const std::string euc = Euc(text);
        EXPECT_EQ(Bits(FindSentenceTriggers(euc)), bits) << text;
        EXPECT_EQ(Bits(OneAtATime(euc)), bits) << text;
    }
    // A marker byte below 0xA0, and a last odd byte that is no character.
    EXPECT_EQ(Bits(FindSentenceTriggers(std::string("\x01\x02") + Euc("本"))), "0000010000");
    // Three bytes make one character (3 / 2 = 1), so the 0x01 at the end raises no marker, though
    // as a lead byte it would.
    EXPECT_EQ(Bits(FindSentenceTriggers(Euc("本") + "\x01")), "0000000000");
    EXPECT_EQ(Bits(FindSentenceTriggers("")), "0000000000");
}

TEST(SentenceTriggers, ABlockAnswersAsOneCharacterAtATime) {
    // Texts of every length around the blocks, over characters that raise
    // each trigger and their neighbours that do not, doubled symbols falling
    // across blocks too.
    const std::uint16_t alphabet[] = {0xA1A6, 0xA1A5, 0xA1C1, 0xA1C0, 0xA1CA, 0xA1CB, 0xA1DA,
                                      0xA1AD, 0xA1C7, 0xA1A2, 0xA3B0, 0xA3B9, 0xA3BA, 0xA3C1,
                                      0xA5A2, 0xA6A1, 0xA4A2, 0xB0A1, 0x8EB1, 0x0102, 0xA2A1};
    // A fixed seed gives the same texts at each run, so a failing length and trial can be met
    // again.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(alphabet) - 1);
    // From no block to five full ones. At length 9 the second block has one character and seven
    // filler lanes; when that character repeats the one before it, the pair lies across the two
    // blocks.
    for (int length = 0; length <= 40; ++length) {
        for (int trial = 0; trial < 200; ++trial) {
            std::string text;
            for (int i = 0; i < length; ++i) {
                // Mostly one character again, so that symbols double.
                const std::uint16_t ch =
                    i > 0 && random() % 3 == 0
                        ? static_cast<std::uint16_t>(
                              static_cast<std::uint8_t>(text[text.size() - 2]) << 8 |
                              static_cast<std::uint8_t>(text.back()))
                        : alphabet[pick(random)];
                text += static_cast<char>(ch >> 8);
                text += static_cast<char>(ch & 0xFF);
            }
            ASSERT_EQ(Bits(FindSentenceTriggers(text)), Bits(OneAtATime(text)))
                << "length " << length << " trial " << trial;
        }
    }
}

}  // namespace
}  // namespace je
