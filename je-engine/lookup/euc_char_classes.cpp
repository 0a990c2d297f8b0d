/*
 * Sorts two-byte EUC-JP characters by plain comparisons of their byte values, with small code
 * tables for the symbols that form no range. A text condition hands a test for one character to
 * Every, which cuts the text with Units and stops at the first character that fails.
 * euc_katakana_word and euc_text_kinds run their own loops instead, one because it takes the text
 * uncut, the other because it follows four conditions at once. No state outlives a call, so the
 * functions can be used in any order.
 */
#include "je-engine/lookup/euc_char_classes.h"

#include <algorithm>
#include <array>

namespace je {

namespace {

constexpr std::array<std::uint16_t, 16> kTextSymbols = {
    0xA1A5, 0xA1BF, 0xA1A7, 0xA1A8, 0xA1F6, 0xA1DC, 0xA1DD, 0xA1E1,
    0xA1F4, 0xA1AA, 0xA1F3, 0xA1F5, 0xA1C7, 0xA1C9, 0xA1C3, 0xA1B0};
// The same codes as kTextSymbols without 0xA1BF, 0xA1C7 and 0xA1C9, so every operator symbol is
// also a text symbol. A code added here alone would break that.
constexpr std::array<std::uint16_t, 13> kOperatorSymbols = {0xA1A5, 0xA1A7, 0xA1A8, 0xA1F6, 0xA1DC,
                                                            0xA1DD, 0xA1E1, 0xA1F4, 0xA1AA, 0xA1F3,
                                                            0xA1F5, 0xA1C3, 0xA1B0};
constexpr std::array<std::uint16_t, 13> kBulletSymbols = {0xA1BB, 0xA1A6, 0xA1F9, 0xA1FA, 0xA1FB,
                                                          0xA1FC, 0xA1FD, 0xA1FE, 0xA2A1, 0xA2A2,
                                                          0xA2A3, 0xA2A8, 0xADE4};
constexpr std::array<std::uint16_t, 3> kSignCharacters = {0xA1DD, 0xA1DE, 0xA1DC};
constexpr std::uint16_t kIdeographicSpace = 0xA1A1;
constexpr std::uint16_t kColon = 0xA1A7;
constexpr std::uint16_t kYear = 0xC7AF;

template <std::size_t N>
bool In(const std::array<std::uint16_t, N>& set, std::uint16_t code) {
    return std::find(set.begin(), set.end(), code) != set.end();
}

// Lead byte in the high half, as the tables above are written: 0xA1 and 0xBF give 0xA1BF.
std::uint16_t Code(std::uint8_t lead, std::uint8_t trail) {
    return static_cast<std::uint16_t>(lead << 8 | trail);
}

// The text up to its first NUL, in whole two-byte units.
std::string_view Units(std::string_view text) {
    // Word surfaces, a few bytes each: a plain loop beats a call to memchr.
    std::size_t end = 0;
    while (end < text.size() && text[end] != '\0') ++end;
    // Clearing the lowest bit rounds the length down to an even number: 5 bytes before the NUL
    // leave 4. Callers rely on this to read the byte after each even offset without a bounds
    // check.
    return text.substr(0, end & ~std::size_t{1});
}

// The test also receives the byte offset of the character, which is 0 only for the first. An empty
// text never reaches the test and gives true, so a caller that wants false there must check
// beforehand.
template <typename Test>
bool Every(std::string_view text, const Test& test) {
    text = Units(text);
    for (std::size_t at = 0; at < text.size(); at += 2) {
        if (!test(static_cast<std::uint8_t>(text[at]), static_cast<std::uint8_t>(text[at + 1]), at))
            return false;
    }
    return true;
}

// Letters, Greek letters, and "　" after the first character.
bool IsLatinUnit(std::uint8_t l, std::uint8_t t, std::size_t at) {
    // The two trail ranges are the 24 capital and the 24 small Greek letters; the codes between
    // them are not letters.
    const bool greek = l == 0xA6 && ((t >= 0xA1 && t <= 0xB8) || (t >= 0xC1 && t <= 0xD8));
    return euc_is_fullwidth_letter(l, t) || greek || (at > 0 && Code(l, t) == kIdeographicSpace);
}

// Symbols pass by lead byte alone, so the ideographic space is accepted even in first place,
// unlike in IsLatinUnit. Greek letters are not accepted.
bool IsAlnumUnit(std::uint8_t l, std::uint8_t t, std::size_t) {
    const bool row13 =
        l == 0xAD && ((t >= 0xA1 && t <= 0xBE) || (t >= 0xC0 && t <= 0xD6) || t >= 0xDF);
    return euc_is_fullwidth_digit(l, t) || euc_is_fullwidth_letter(l, t) || euc_is_symbol_lead(l) ||
           row13;
}

}  // namespace

bool euc_is_hiragana(std::uint8_t lead, std::uint8_t trail) {
    return lead == 0xA4 && trail >= 0xA1 && trail <= 0xF3;
}
bool euc_is_fullwidth_letter(std::uint8_t lead, std::uint8_t trail) {
    return lead == 0xA3 && ((trail >= 0xC1 && trail <= 0xDA) || (trail >= 0xE1 && trail <= 0xFA));
}
bool euc_is_kanji(std::uint8_t lead, std::uint8_t trail) {
    // From 0xB0 upwards the trail byte is not looked at; the two marks in row 0xA1 need an exact
    // trail.
    return lead >= 0xB0 || (lead == 0xA1 && (trail == 0xB9 || trail == 0xB5));
}
bool euc_is_text_symbol(std::uint8_t lead, std::uint8_t trail) {
    // Compares the bytes as they are: unlike the predicates that take a code, this one does not
    // force the top bits.
    return In(kTextSymbols, Code(lead, trail));
}
bool euc_is_numbered_symbol(std::uint16_t code) {
    // Lets a 7-bit code match as well: 0x2D21 becomes 0xADA1. The two ranges below adjoin, so
    // together they accept 0xADA1 to 0xADBE without a gap.
    code |= 0x8080;
    return (code >= 0xADB5 && code <= 0xADBE) || (code >= 0xADA1 && code <= 0xADB4);
}
bool euc_is_bullet_symbol(std::uint16_t code) { return In(kBulletSymbols, code | 0x8080); }
bool euc_is_operator_symbol(std::uint16_t code) { return In(kOperatorSymbols, code | 0x8080); }

bool euc_all_hiragana(std::string_view text) {
    return Every(text,
                 [](std::uint8_t l, std::uint8_t t, std::size_t) { return euc_is_hiragana(l, t); });
}
bool euc_all_kanji(std::string_view text) {
    return Every(text,
                 [](std::uint8_t l, std::uint8_t t, std::size_t) { return euc_is_kanji(l, t); });
}
bool euc_long_kanji(std::string_view text) {
    // The length is counted in raw bytes before Units drops an odd one. Three kanji are 6 bytes
    // and fail, while three kanji and one stray byte are 7 and pass, since the stray byte is never
    // tested.
    return text.substr(0, text.find('\0')).size() >= 7 && euc_all_kanji(text);
}
bool euc_all_latin(std::string_view text) { return Every(text, IsLatinUnit); }
bool euc_alnum_text(std::string_view text) { return Every(text, IsAlnumUnit); }
bool euc_katakana_word(std::string_view text) {
    // The text is not cut at a NUL here, so a NUL inside it fails as an unknown lead byte. The
    // even length keeps the read of text[i + 1] in range.
    if (text.empty() || text.size() % 2 != 0) return false;
    bool kana = false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        const auto trail = static_cast<std::uint8_t>(text[i + 1]);
        if (euc_is_katakana_lead(lead))
            kana = true;
        else if (lead != 0xA1 || (trail != 0xBC && trail != 0xA6))  // ー, ・
            return false;
    }
    // Marks and dots alone leave this false, so "ー・" is no word.
    return kana;
}
EucTextKinds euc_text_kinds(std::string_view text) {
    EucTextKinds kinds;
    text = Units(text);
    for (std::size_t at = 0; at < text.size(); at += 2) {
        const auto l = static_cast<std::uint8_t>(text[at]);
        const auto t = static_cast<std::uint8_t>(text[at + 1]);
        // Each flag can only go from true to false, so one failing character settles its condition
        // for the whole text. An empty text keeps all four true, as the separate functions do.
        kinds.latin = kinds.latin && IsLatinUnit(l, t, at);
        kinds.alnum = kinds.alnum && IsAlnumUnit(l, t, at);
        kinds.hiragana = kinds.hiragana && euc_is_hiragana(l, t);
        kinds.kanji = kinds.kanji && euc_is_kanji(l, t);
        // Once all four are false, no later character can change the result.
        if (!kinds.latin && !kinds.alnum && !kinds.hiragana && !kinds.kanji) break;
    }
    return kinds;
}
bool euc_symbol_text(std::string_view text) {
    return Every(
        text, [](std::uint8_t l, std::uint8_t t, std::size_t) { return euc_is_text_symbol(l, t); });
}
bool euc_digits_kana_symbols(std::string_view text) {
    return Every(text, [](std::uint8_t l, std::uint8_t t, std::size_t) {
        return euc_is_fullwidth_digit(l, t) || euc_is_katakana_lead(l) || euc_is_symbol_lead(l);
    });
}
bool euc_signed_number(std::string_view text) {
    const std::string_view units = Units(text);
    // Needed before units[0] is read, and because Every would accept an empty text.
    if (units.empty()) return false;
    const auto lead = static_cast<std::uint8_t>(units[0]);
    const auto trail = static_cast<std::uint8_t>(units[1]);
    // Only the first character is held to a digit or one of the three signs; after it any symbol
    // passes, so "−１２．" is accepted and "．１" is not.
    if (!euc_is_fullwidth_digit(lead, trail) && !In(kSignCharacters, Code(lead, trail)))
        return false;
    return Every(units, [](std::uint8_t l, std::uint8_t t, std::size_t) {
        return euc_is_fullwidth_digit(l, t) || euc_is_symbol_lead(l);
    });
}

bool euc_clock_time(std::string_view text) {
    // A time begins with a digit: most words are turned away by their first byte.
    if (text.size() < 2 || !euc_is_fullwidth_digit(static_cast<std::uint8_t>(text[0]),
                                                   static_cast<std::uint8_t>(text[1])))
        return false;
    int digits = 0;
    int value = 0;
    int colons = 0;
    const bool scanned = Every(text, [&](std::uint8_t l, std::uint8_t t, std::size_t) {
        if (euc_is_fullwidth_digit(l, t)) {
            value = value * 10 + (t - 0xB0);
            // Bounds each group while it is read: a third digit or a value above 59 ends the scan.
            // The tighter limit for hours has to wait for the colon, when the group is complete.
            return ++digits <= 2 && value <= 59;
        }
        if (Code(l, t) != kColon) return false;
        // Judges the group that the colon closes. In "２５：００" the hour 25 passes the limit of 59
        // but fails here against 24. A middle group needs exactly two digits, and a third colon is
        // refused.
        const bool groupOk = colons == 0 ? digits >= 1 && value <= 24 : digits == 2;
        if (!groupOk || ++colons > 2) return false;
        digits = 0;
        value = 0;
        return true;
    });
    // The last group has no colon after it to check its length, so that happens here: "１２：５" ends
    // with one digit and fails, and "１２" fails for want of a colon.
    return scanned && colons > 0 && digits == 2;
}

bool euc_short_year(std::string_view mark, std::string_view number, std::string_view next) {
    const auto code = [](std::string_view text, std::size_t at) {
        return Code(static_cast<std::uint8_t>(text[at]), static_cast<std::uint8_t>(text[at + 1]));
    };
    // The mark first: asked of every one-character word, it turns nearly all away.
    mark = Units(mark);
    if (mark.size() != 2) return false;
    const std::uint16_t m = code(mark, 0);
    if (m != 0xA1AD && m != 0xA1AE && m != 0xA1C6 && m != 0xA1C7) return false;
    number = Units(number);
    next = Units(next);
    // Four bytes are two full-width digits. The size test on next must precede the read of its
    // first character; whatever follows that character is ignored, so "年度" passes.
    if (number.size() != 4 || next.size() < 2 || code(next, 0) != kYear) return false;
    return Every(number, [](std::uint8_t l, std::uint8_t t, std::size_t) {
        return euc_is_fullwidth_digit(l, t);
    });
}

bool euc_number_value(std::string_view text, long long& value) {
    // Reset first, so an empty text yields 0 with a result of true. On failure the digits read so
    // far stay in value: "１２Ａ３" returns false and leaves 12.
    value = 0;
    return Every(text, [&](std::uint8_t l, std::uint8_t t, std::size_t) {
        if (!euc_is_fullwidth_digit(l, t)) return false;
        value = value * 10 + (t - 0xB0);
        return true;
    });
}

void euc_code_to_text(std::uint16_t code, char out[3]) {
    out[0] = static_cast<char>(code >> 8);
    out[1] = static_cast<char>(code & 0xFF);
    out[2] = '\0';
}

void euc_trim_spaces(std::string& text) {
    // The cast matters where char is signed, since 0xA1 would then be negative and never compare
    // equal.
    const auto space = [](char c) { return c == 0x21 || static_cast<std::uint8_t>(c) == 0xA1; };
    // Both bytes must match before either is removed, so a single remaining byte stays, while a
    // text made up of spaces alone becomes empty.
    while (text.size() > 1 && space(text[text.size() - 1]) && space(text[text.size() - 2]))
        text.resize(text.size() - 2);
}

}  // namespace je
