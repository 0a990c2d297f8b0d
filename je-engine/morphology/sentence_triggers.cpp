#include "je-engine/morphology/sentence_triggers.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace je {

namespace {

// Eight characters at a time, each as its code (lead byte high) in a lane:
// every character is asked the same few questions, so they are asked of a
// whole block at once, without a branch on the rows, which change from one
// character to the next as no predictor knows.
using Codes = std::uint16_t __attribute__((vector_size(16)));
using Masks = std::int16_t __attribute__((vector_size(16)));
constexpr std::ptrdiff_t kLanes = sizeof(Codes) / sizeof(std::uint16_t);

enum TriggerBit : std::int16_t {
    kDigitBit = 1 << 0,
    kKatakanaBit = 1 << 1,
    kMiddleDotBit = 1 << 2,
    kWaveBit = 1 << 3,
    kAlnumBit = 1 << 4,
    kMarkerBit = 1 << 5,
    kOpenParenBit = 1 << 6,
    kOpenBracketBit = 1 << 7,
    kApostropheBit = 1 << 8,
    kDoubledSymbolBit = 1 << 9,
};

// A kanji: no question holds of it (it fills the lanes outside the text).
constexpr std::uint16_t kFiller = 0xB0B0;

// The codes of the eight characters from character `first` (which may lie
// before the text) of a text of `count` characters.
Codes LoadCodes(const char* chars, std::ptrdiff_t count, std::ptrdiff_t first) {
    Codes bytes;
    if (first >= 0 && first + kLanes <= count) {
        std::memcpy(&bytes, chars + 2 * first, sizeof bytes);
    } else {
        bytes = Codes{} + kFiller;
        for (std::ptrdiff_t lane = 0; lane < kLanes; ++lane) {
            if (first + lane >= 0 && first + lane < count)
                std::memcpy(reinterpret_cast<char*>(&bytes) + 2 * lane, chars + 2 * (first + lane),
                            2);
        }
    }
    // Stored lead byte first: the lanes read it low on a little-endian machine.
    if constexpr (std::endian::native == std::endian::little) return bytes << 8 | bytes >> 8;
    return bytes;
}

Masks Bit(Masks holds, TriggerBit bit) { return holds & static_cast<std::int16_t>(bit); }

}  // namespace

SentenceTriggers FindSentenceTriggers(std::string_view text) {
    const auto count = static_cast<std::ptrdiff_t>(text.size() / 2);
    Masks found{};
    for (std::ptrdiff_t first = 0; first < count; first += kLanes) {
        const Codes code = LoadCodes(text.data(), count, first);
        // The character before each: a symbol twice in a row doubles.
        const Codes before = LoadCodes(text.data(), count, first - 1);
        const Codes row = code >> 8;
        const Masks symbol = row == 0xA1;
        const Masks bracket = code == 0xA1CA || code == 0xA1CC || code == 0xA1CE ||
                              code == 0xA1D0 || code == 0xA1D2 || code == 0xA1DA;  // （〔［｛〈【
        found |= Bit(code >= 0xA3B0 && code <= 0xA3B9, kDigitBit) | Bit(row == 0xA5, kKatakanaBit) |
                 Bit(code == 0xA1A6, kMiddleDotBit) |  // ・
                 Bit(code == 0xA1C1, kWaveBit) |       // 〜
                 Bit(row == 0xA3 || row == 0xA6, kAlnumBit) | Bit(row < 0xA0, kMarkerBit) |
                 Bit(code == 0xA1CA, kOpenParenBit) | Bit(bracket, kOpenBracketBit) |
                 Bit(code == 0xA1AD || code == 0xA1C6 || code == 0xA1C7, kApostropheBit) |  // ´‘’
                 Bit(symbol && code == before, kDoubledSymbolBit);
    }
    std::int16_t bits = 0;
    for (std::ptrdiff_t lane = 0; lane < kLanes; ++lane) bits |= found[lane];
    SentenceTriggers triggers;
    triggers.digit = (bits & kDigitBit) != 0;
    triggers.katakana = (bits & kKatakanaBit) != 0;
    triggers.middleDot = (bits & kMiddleDotBit) != 0;
    triggers.wave = (bits & kWaveBit) != 0;
    triggers.alnum = (bits & kAlnumBit) != 0;
    triggers.marker = (bits & kMarkerBit) != 0;
    triggers.openParen = (bits & kOpenParenBit) != 0;
    triggers.openBracket = (bits & kOpenBracketBit) != 0;
    triggers.apostrophe = (bits & kApostropheBit) != 0;
    triggers.doubledSymbol = (bits & kDoubledSymbolBit) != 0;
    return triggers;
}

}  // namespace je
