// The property the cutter keeps over any input, for its tests and its fuzz
// target: the cutting ends, and every character the reader decodes from the
// input reaches exactly one sentence handed out, in order and in its
// converted form (a tag marker as its control character), except the blanks
// and line markers the reader drops.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/base/engine_modes.h"
#include "je-engine/translation/sentence_cutter.h"

namespace je::cutting_property {

struct Decoded {
    std::int32_t offset = 0;
    std::uint16_t ch = 0;
};

inline InputByteReader BytesOf(std::string_view input, std::size_t& at) {
    return [input, &at]() -> int {
        return at < input.size() ? static_cast<std::uint8_t>(input[at++]) : kInputEnd;
    };
}

// The characters of the input as the reader decodes them, all lines read.
inline std::vector<Decoded> DecodeAll(MorphAnalyzer& analyzer,
                                      const TranslationDictionaries& dictionaries,
                                      std::string_view input) {
    LogicalSurfaceBuffer surface;
    BconState state;
    const JapaneseSurfaceChanges none(nullptr);
    std::size_t at = 0;
    SentenceReader reader(analyzer, dictionaries, surface, state, BytesOf(input, at), none);
    std::vector<Decoded> decoded;
    std::int32_t before = 0;
    for (;;) {
        std::uint16_t ch = 0;
        int kind = 0;
        const int result = reader.read_input_char(ch, kind);
        if (result == -1 && reader.AtInputEnd()) break;
        if (result < -1) break;
        if (result == 0) decoded.push_back({reader.LastOffset(), ch});
        if (++before > 1 << 20) break;  // the reader always takes a byte: never reached
    }
    return decoded;
}

inline bool IsDropped(std::uint16_t ch, int codeSet) {
    if (ch == 0xA1A1) return true;  // a blank at a line start or after "？"
    if (codeSet == 1) return ch == 0xA2B6 || ch == 0xA2B7;
    return ch == 0xADA3 || ch == 0xA2F9 || ch == 0xA2FA || ch == 0xADA4;
}

inline std::uint16_t Converted(std::uint16_t ch, int codeSet) {
    static constexpr std::uint16_t kMarkers[2][6] = {
        {0xA2F4, 0xA2F6, 0xA2E7, 0xA2E8, 0xA2F7, 0xA2F8},
        {0xA2B2, 0xA2B3, 0xA2B0, 0xA2B1, 0xA2B4, 0xA2B5},
    };
    for (int i = 0; i < 6; ++i) {
        if (kMarkers[codeSet][i] == ch) return static_cast<std::uint16_t>(i + 1);
    }
    return ch;
}

// An empty text when the property holds; else what broke it.
inline std::string Check(MorphAnalyzer& analyzer, const TranslationDictionaries& dictionaries,
                         std::string_view input, std::uint8_t flags, std::uint8_t argument) {
    const int codeSet = get_control_char_code();
    const std::vector<Decoded> decoded = DecodeAll(analyzer, dictionaries, input);
    LogicalSurfaceBuffer surface;
    std::size_t at = 0;
    CutterSettings settings;  // no settings at all
    SentenceCutter cutter(analyzer, dictionaries, surface, BytesOf(input, at), settings);
    std::size_t next = 0;  // the next decoded character a sentence must hold
    std::uint8_t first = kReadNewInput & 0x01;
    // Every call hands out at least one character or ends.
    const std::size_t limit = decoded.size() + 2;
    for (std::size_t calls = 0;; ++calls) {
        if (calls > limit) return "the cutting does not end";
        const int result = cutter.bcon_next_sentence(kCutContinuation | flags | first, argument);
        first = 0;
        if (result == 1) break;
        if (result != 0) return "error " + std::to_string(result);
        const auto sentence = cutter.Sentence();
        if (sentence.empty()) return "an empty sentence";
        const BconText& text = cutter.State().text;
        for (std::size_t i = 0; i < sentence.size(); ++i) {
            const std::int32_t offset = text.offsets[i];
            while (next < decoded.size() && decoded[next].offset != offset) {
                if (!IsDropped(decoded[next].ch, codeSet))
                    return "character at " + std::to_string(decoded[next].offset) + " lost";
                ++next;
            }
            if (next == decoded.size())
                return "character at " + std::to_string(offset) + " handed out twice or made up";
            if (Converted(decoded[next].ch, codeSet) != sentence[i])
                return "character at " + std::to_string(offset) + " changed";
            ++next;
        }
    }
    for (; next < decoded.size(); ++next) {
        if (!IsDropped(decoded[next].ch, codeSet))
            return "character at " + std::to_string(decoded[next].offset) + " never handed out";
    }
    return {};
}

}  // namespace je::cutting_property
