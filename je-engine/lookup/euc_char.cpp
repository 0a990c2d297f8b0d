#include "je-engine/lookup/euc_char.h"

#include "je-engine/lookup/euc_char_classes.h"

namespace je {

bool IsKatakanaChar(std::uint16_t ch) {
    return euc_is_katakana_lead(static_cast<std::uint8_t>(ch >> 8));
}

int char_class(std::uint16_t ch, const KanjiNumeralTest& isKanjiNumeral) {
    return CharClassOf(
        ch, [&isKanjiNumeral](std::uint16_t c) { return isKanjiNumeral && isKanjiNumeral(c); });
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
            if (CharBytes(pattern, p) == textChar && pattern[p] == text[t] &&
                (textChar == 1 || pattern[p + 1] == text[t + 1])) {
                t += textChar;
                p += textChar;
                continue;
            }
        } else if (p == pattern.size() && t == text.size()) {
            return true;
        }
        if (starPattern == kNoStar || starText >= text.size()) return false;
        starText += CharBytes(text, starText);
        t = starText;
        p = starPattern;
    }
}

bool WildcardPattern::Matches(std::string_view text) const {
    switch (kind_) {
        case Kind::Exact:
            return text.size() == pattern_.size() && SameBytes(text.data(), text.size(), 0);
        case Kind::Prefix:
            return text.size() >= prefix_ && SameBytes(text.data(), prefix_, 0);
        case Kind::Suffix:
            return SuffixMatches(text.data(), text.size());
        case Kind::Wildcard:
            break;
    }
    return WildcardMatch(text, pattern_);
}

}  // namespace je
