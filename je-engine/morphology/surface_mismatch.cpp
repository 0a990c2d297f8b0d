/*
 * Fills an edit-distance table over the two-byte characters of two strings, then walks one
 * cheapest path back from the end and gathers a bit for each kind of difference met on it. Table
 * and walk must use the same costs, 0 for equal characters and 1 for a replacement or a lone
 * character, or the walk leaves the path. A separate function puts digit groups into a surface.
 */
#include "je-engine/morphology/surface_mismatch.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "je-engine/lookup/dictionary_key_compare.h"
#include "je-engine/lookup/euc_char.h"

namespace je {

namespace {

constexpr std::size_t kMaxAlignedChars = 41;
constexpr std::uint16_t kLongVowel = 0xA1BC;  // ー

constexpr int kKatakana = 1;
constexpr int kHiragana = 2;
// The bit values do not follow the digits written for them: bit 8 comes out as "3" and bit 4 as
// "4".
constexpr int kSymbolInPlace = 8;
constexpr int kSymbolAlone = 4;

std::vector<std::uint16_t> Chars(std::string_view text) {
    std::vector<std::uint16_t> chars;
    for (std::size_t at = 0; at + 1 < text.size() && chars.size() < kMaxAlignedChars; at += 2)
        chars.push_back(EucCode(text, at));
    return chars;
}

// The kana row of chars[i]; a long-vowel mark takes the row of the
// character before it.
int KanaFlag(const std::vector<std::uint16_t>& chars, std::size_t i) {
    std::uint16_t ch = chars[i];
    // Only one character back is read, so the second of two marks in a row finds row 0xA1 and Flag
    // takes it for a symbol.
    if (ch == kLongVowel && i > 0) ch = chars[i - 1];
    if (ch >> 8 == 0xA5) return kKatakana;
    if (ch >> 8 == 0xA4) return kHiragana;
    return 0;
}

int Flag(const std::vector<std::uint16_t>& chars, std::size_t i, int symbolFlag) {
    // Kana goes first: the long-vowel mark lies in row 0xA1 itself and would otherwise count as a
    // symbol.
    if (const int kana = KanaFlag(chars, i); kana != 0) return kana;
    const int row = chars[i] >> 8;
    return row == 0xA1 || row == 0xA2 ? symbolFlag : 0;
}

}  // namespace

std::string surface_mismatch_flags(std::string_view surface, std::string_view text) {
    if (surface == text) return {};
    const auto s = Chars(surface);
    const auto t = Chars(text);
    const std::size_t rows = s.size() + 1;
    const std::size_t cols = t.size() + 1;
    std::vector<int> cost(rows * cols);
    const auto at = [cols](std::size_t i, std::size_t j) { return i * cols + j; };
    for (std::size_t i = 0; i < rows; ++i) cost[at(i, 0)] = static_cast<int>(i);
    for (std::size_t j = 0; j < cols; ++j) cost[at(0, j)] = static_cast<int>(j);
    for (std::size_t i = 1; i < rows; ++i) {
        for (std::size_t j = 1; j < cols; ++j) {
            const int replace = cost[at(i - 1, j - 1)] + (s[i - 1] == t[j - 1] ? 0 : 1);
            cost[at(i, j)] = std::min({replace, cost[at(i - 1, j)] + 1, cost[at(i, j - 1)] + 1});
        }
    }
    int flags = 0;
    for (std::size_t i = s.size(), j = t.size(); i > 0 || j > 0;) {
        // Replacement is tried first, so ties go to the diagonal. For ＡＢ・ＣＤい against ＡＢＣＤう the
        // walk meets い/う, then the lone ・, which gives "fm24".
        if (i > 0 && j > 0 &&
            cost[at(i, j)] == cost[at(i - 1, j - 1)] + (s[i - 1] == t[j - 1] ? 0 : 1)) {
            if (s[i - 1] != t[j - 1]) flags |= Flag(s, i - 1, kSymbolInPlace);
            --i;
            --j;
        } else if (i > 0 && cost[at(i, j)] == cost[at(i - 1, j)] + 1) {
            flags |= Flag(s, --i, kSymbolAlone);
        } else {
            // Column 0 holds i, so with j at 0 the branch above is taken; j is above 0 here.
            flags |= Flag(t, --j, kSymbolAlone);
        }
    }
    std::string result = "fm";
    if (flags & kKatakana) result += '1';
    if (flags & kHiragana) result += '2';
    if (flags & kSymbolInPlace) result += '3';
    if (flags & kSymbolAlone) result += '4';
    return result;
}

std::string SurfaceWithDigits(std::string_view surface, std::string_view digitGroups) {
    std::string out;
    for (std::size_t at = 0; at + 1 < surface.size(); at += 2) {
        if (EucCode(surface, at) != kDigitPlaceholder || digitGroups.empty()) {
            out.append(surface.substr(at, 2));
            continue;
        }
        const std::size_t tab = digitGroups.find('\t');
        out.append(digitGroups.substr(0, tab));
        // Without a tab the whole rest was used up, and later placeholders stay as they are.
        digitGroups.remove_prefix(tab == std::string_view::npos ? digitGroups.size() : tab + 1);
    }
    return out;
}

}  // namespace je
