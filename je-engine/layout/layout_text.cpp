/*
 * Steps over, classes and encodes the characters of EUC text.
 */
#include "je-engine/layout/layout_text.h"

namespace je::layout {

std::size_t PreviousCharStart(std::string_view text, std::size_t at) {
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < at;) {
        start = pos;
        const Char c = CharAt(text, pos);
        pos += static_cast<std::size_t>(c.bytes);
    }
    return start;
}

// The kana tests come first because their codes also lie below 0x3000; the long-vowel mark 0x213C
// would otherwise be class 1.
int CharClass(int code) {
    if (IsHiragana(code)) return 2;
    if (IsKatakana(code)) return 4;
    if (code < 0x3000) return 1;
    return 8;
}

std::string EucOf(int code) {
    if (code < 0x100) return std::string(1, static_cast<char>(code));
    return {static_cast<char>((code >> 8) | 0x80), static_cast<char>((code & 0xFF) | 0x80)};
}

}  // namespace je::layout
