/*
 * Classifies two-byte EUC characters, given as lead byte times 256 plus trail byte, and matches
 * EUC text against wildcard patterns. The classifiers work on single character codes, while
 * WildcardMatch walks raw bytes and uses CharBytes to keep two-byte characters whole.
 */
#include "je-engine/analysis/euc_char.h"

#include "je-engine/analysis/euc_char_classes.h"

namespace je {

bool IsKatakanaChar(std::uint16_t ch) {
    return euc_is_katakana_lead(static_cast<std::uint8_t>(ch >> 8));
}

int char_class(std::uint16_t ch, const KanjiNumeralTest& isKanjiNumeral) {
    switch (ch) {
        case 0xA1A6:  // ・
        case 0xA1DD:  // −
            return kClassSeparatorDot;
        case 0xA1A2:  // 、
        case 0xA1A4:  // ，
            return kClassComma;
        case 0xA1A5:  // ．
        case 0xA1A7:  // ：
            return kClassStop;
        default:
            break;
    }
    // This must precede the row tests, which would class any numeral from row 0xB0 on as plain
    // kanji; an empty test skips the step.
    if (isKanjiNumeral && isKanjiNumeral(ch)) return kClassKanjiNumeral;
    const int row = ch >> 8;
    if (row == 0xA4 || row >= 0xB0 || ch == 0xA1B3 || ch == 0xA1B4 || ch == 0xA1B9)
        return kClassKanji;  // hiragana, kanji, ゝ ゞ 々
    if (row == 0xA5 || ch == 0xA1B1 || ch == 0xA1B2 || ch == 0xA1BC)
        return kClassKatakana;  // katakana, ヽ ヾ ー
    if (ch >= 0xA3B0 && ch <= 0xA3B9) return kClassDigit;
    // Digits were taken above, so the rest of row 0xA3 counts as letters: 0xA3B5 is a digit,
    // 0xA3C1 a letter.
    if (row == 0xA3) return kClassLetter;
    return kClassOther;
}

bool CannotBeginWord(std::uint16_t ch) {
    switch (ch) {
        case 0xA4A1:
        case 0xA4A3:
        case 0xA4A5:
        case 0xA4A7:
        case 0xA4A9:  // ぁぃぅぇぉ
        case 0xA4C3:
        case 0xA4E3:
        case 0xA4E5:
        case 0xA4E7:
        case 0xA4EE:  // っゃゅょゎ
        case 0xA4F2:
        case 0xA4F3:  // をん
        case 0xA1B1:
        case 0xA1B2:
        case 0xA1B3:
        case 0xA1B4:
        case 0xA1BC:  // ヽヾゝゞー
            return true;
        default:
            return false;
    }
}

namespace {

// A high byte at the very end counts as one byte, so stepping by this length never passes the end
// of the text.
std::size_t CharBytes(std::string_view text, std::size_t at) {
    return static_cast<std::uint8_t>(text[at]) >= 0x80 && at + 1 < text.size() ? 2 : 1;
}

}  // namespace

bool WildcardMatch(std::string_view text, std::string_view pattern) {
    // Character by character; on a mismatch the last '*' takes one more
    // character, since an earlier '*' can never do better than that one.
    constexpr std::size_t kNoStar = std::string_view::npos;
    std::size_t t = 0;
    std::size_t p = 0;
    std::size_t starPattern = kNoStar;
    std::size_t starText = 0;
    for (;;) {
        if (p < pattern.size() && pattern[p] == '*') {
            // An empty run is tried first: the pattern goes on after the star while the text stays
            // where it is.
            starPattern = ++p;
            starText = t;
            continue;
        }
        if (p < pattern.size() && t < text.size()) {
            const std::size_t textChar = CharBytes(text, t);
            if (pattern[p] == '?') {
                t += textChar;
                ++p;
                continue;
            }
            // Equal lengths are checked first, so pattern[p + 1] is read only when the pattern
            // holds a second byte there.
            if (CharBytes(pattern, p) == textChar && pattern[p] == text[t] &&
                (textChar == 1 || pattern[p + 1] == text[t + 1])) {
                t += textChar;
                p += textChar;
                continue;
            }
        } else if (p == pattern.size() && t == text.size()) {
            return true;
        }
        // With "*ab" on "aab", the try at 0 fails on the second character, the star takes one "a",
        // and the try at 1 matches.
        if (starPattern == kNoStar || starText >= text.size()) return false;
        starText += CharBytes(text, starText);
        t = starText;
        p = starPattern;
    }
}

}  // namespace je
