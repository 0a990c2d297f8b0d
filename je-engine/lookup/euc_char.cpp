/*
 * Tests EUC-JP characters by lead byte, class or fixed list, and matches text against a pattern
 * whose kind was settled at construction, so that simple patterns need only byte comparisons.
 */
#include "je-engine/lookup/euc_char.h"

#include "je-engine/lookup/euc_char_classes.h"

namespace je {

bool IsKatakanaChar(std::uint16_t ch) {
    // The trail byte is dropped, so "ー" (A1BC) gets the same answer as "、" (A1A2).
    return euc_is_katakana_lead(static_cast<std::uint8_t>(ch >> 8));
}

int char_class(std::uint16_t ch, const KanjiNumeralTest& isKanjiNumeral) {
    // Calling an empty std::function throws, so the wrapper checks it first and answers false.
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

bool WildcardPattern::Matches(std::string_view text) const {
    switch (kind_) {
        case Kind::Exact:
            // Sizes are compared first because SameBytes does not check where the text ends.
            return text.size() == pattern_.size() && SameBytes(text.data(), text.size(), 0);
        case Kind::Prefix:
            return text.size() >= prefix_ && SameBytes(text.data(), prefix_, 0);
        case Kind::Suffix:
            return SuffixMatches(text.data(), text.size());
        case Kind::Wildcard:
            break;
    }
    return WildcardMatches(text, pattern_);
}

}  // namespace je
