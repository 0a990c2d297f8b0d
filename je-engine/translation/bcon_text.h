// The sentence cutter's buffer, shared with the sentence reader: the current
// sentence (and after a split the rest of it) as EUC-JP character codes, with
// an attribute word and the source offset of every character.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace je {

// The caller's tag markers become these control characters in the buffer;
// each odd one opens a span, the next even one closes it.
constexpr std::uint16_t kControlOpenSharp = 0x01;
constexpr std::uint16_t kControlCloseSharp = 0x02;
constexpr std::uint16_t kControlOpenProportion = 0x03;
constexpr std::uint16_t kControlCloseProportion = 0x04;
constexpr std::uint16_t kControlOpenUntranslated = 0x05;   // †
constexpr std::uint16_t kControlCloseUntranslated = 0x06;  // ‡

inline bool IsControlChar(std::uint16_t ch) { return ch >= 0x01 && ch <= 0x06; }
inline bool OpensSpan(std::uint16_t ch) { return IsControlChar(ch) && (ch & 1) != 0; }
inline bool ClosesSpan(std::uint16_t ch) { return IsControlChar(ch) && (ch & 1) == 0; }

// Character attributes, the analysis' own bits (SentenceBuffer flags).
constexpr std::uint16_t kAttrCutEnd = 0x0010;        // a temporary end put in for a cut
constexpr std::uint16_t kAttrLabel = 0x0040;         // a leading label or heading
constexpr std::uint16_t kAttrUntranslated = 0x0800;  // inside a †…‡ span, or a heading

struct BconText {
    static constexpr int kChars = 250;
    // The reader ends a sentence when it holds this many characters.
    static constexpr int kReaderLimit = 249;

    std::array<std::uint16_t, kChars + 1> chars{};  // 0-terminated
    std::array<std::uint16_t, kChars> attrs{};
    std::array<std::int32_t, kChars> offsets{};

    int Length() const {
        int n = 0;
        while (n < kChars && chars[static_cast<std::size_t>(n)] != 0) ++n;
        return n;
    }
    void Clear() {
        chars.fill(0);
        attrs.fill(0);
        offsets.fill(0);
    }
    // Drops the first n characters; the rest moves to the front.
    void RemoveFront(int n);
};

// What the cutter and the reader share besides the buffer.
struct BconState {
    BconText text;
    int sentenceLength = 0;  // characters of the sentence handed to the translation
    int requestedCut = 0;    // where the reader ends a sentence in cut mode; 0 at its first end
    // The extra delimiter of BCON_DELIM: none, or a character (0: an empty
    // text, which ends nothing).
    std::optional<std::uint16_t> delimiter;
    bool patent = false;  // DOCU_KIND is "patent"
};

}  // namespace je
