/*
 * Compares dictionary keys with entries in two-byte EUC-JP text, and makes alternative spellings
 * of a key. Compare is the entry point: it chooses plain byte order, DigitAware or Kana from the
 * two settings maskSwitch_ and mode_, which the comparison only reads. DigitAware and Kana walk
 * key and entry with separate indexes, because a placeholder or a skipped mark moves them by
 * different amounts. The number runs they collect, joined by tabs, have the form
 * expand_digit_template takes to fill a translation template. kana_variant and long_vowel_variant
 * stand apart and only return a respelled key.
 */
#include "je-engine/lookup/dictionary_key_compare.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace je {
namespace {

// EUC-JP codes with the lead byte in the high half, the form At returns, so that c >> 8 gives the
// row of a character.
constexpr std::uint16_t kComma = 0xA1A4;
constexpr std::uint16_t kPeriod = 0xA1A5;
constexpr std::uint16_t kMiddleDot = 0xA1A6;
constexpr std::uint16_t kLongVowel = 0xA1BC;
constexpr std::uint16_t kHorizontalBar = 0xA1BD;
constexpr std::uint16_t kHyphen = 0xA1BE;
constexpr std::uint16_t kMinus = 0xA1DD;
constexpr std::uint16_t kEquals = 0xA1E1;

// Needs i + 1 < text.size(), which is not checked here; the loops below test it before each call.
// The casts to unsigned keep bytes above 0x7F from being sign-extended into the other half.
std::uint16_t At(std::string_view text, std::size_t i) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(text[i]) << 8 |
                                      static_cast<std::uint8_t>(text[i + 1]));
}
bool IsDigit(std::uint16_t c) { return c >= 0xA3B0 && c <= 0xA3B9; }
bool IsKatakana(std::uint16_t c) { return (c >> 8) == 0xA5; }
// The minus sign is a mark here and also a separator below. Kana tests marks first, so after
// katakana a minus in the key is skipped whatever character follows it.
bool IsMark(std::uint16_t c) { return c == kLongVowel || c == kHorizontalBar || c == kMinus; }
bool IsSeparator(std::uint16_t c) {
    return c == kMiddleDot || c == kHyphen || c == kMinus || c == kEquals;
}
// Character classes 1 to 3 of the analysis: kanji (numerals among them),
// hiragana, katakana and their iteration and long-vowel marks.
bool IsWordCharacter(std::uint16_t c) {
    const int first = c >> 8;
    return first == 0xA4 || first == 0xA5 || first >= 0xB0 || c == 0xA1B3 || c == 0xA1B4 ||
           c == 0xA1B5 || c == 0xA1B6 || c == 0xA1B9 || c == 0xA1BB || c == kLongVowel;
}

void Put(std::string& out, std::uint16_t c) {
    out += static_cast<char>(c >> 8);
    out += static_cast<char>(c & 0xFF);
}
// Orders the rest of the key from i against the rest of the entry from j. An entry that is a
// prefix of the key counts as equal: key "abc" with entry "ab" gives 0, key "ab" with entry "abc"
// gives -1. Neither index may lie past the end of its text, or the unsigned subtraction wraps.
int ByteOrder(std::string_view key, std::size_t i, std::string_view entry, std::size_t j) {
    const std::size_t n = std::min(key.size() - i, entry.size() - j);
    const int c = std::memcmp(key.data() + i, entry.data() + j, n);
    if (c != 0) return c < 0 ? -1 : 1;
    return key.size() - i < entry.size() - j ? -1 : 0;
}

// Whether the loose table forgives the key character k where the entry has e.
bool Forgiven(std::uint16_t e, std::uint16_t k) {
    // The table has a direction, so e and k must not be swapped. Equal characters give false,
    // which is why Kana tests for equality first.
    const int row = e >> 8;
    if ((row == 0xA4 || row == 0xA5) && (k >> 8) == row) {
        static constexpr std::array<std::uint8_t, 10> kSmall = {0xA1, 0xA3, 0xA5, 0xA7, 0xA9,
                                                                0xC3, 0xE3, 0xE5, 0xE7, 0xEE};
        const auto low = static_cast<std::uint8_t>(e);
        // Each small kana stands one code before its full-size form, so an entry with ッ (A5C3)
        // accepts a key with ツ (A5C4). The reverse, a small kana in the key for a large one in the
        // entry, is not forgiven. ヵ and ヶ lie away from カ and ケ and need the two lines that
        // follow.
        if (std::find(kSmall.begin(), kSmall.end(), low) != kSmall.end() && k == e + 1) return true;
        if (e == 0xA5F5 && k == 0xA5AB) return true;
        if (e == 0xA5F6 && k == 0xA5B1) return true;
        return false;
    }
    // Middle dot, hyphen, minus and equals stand for one another in both directions. The long
    // vowel goes one way: an entry with ー accepts a minus or a bar, but an entry with a minus does
    // not accept ー.
    switch (e) {
        case kMiddleDot:
            return k == kMinus || k == kEquals || k == kHyphen;
        case kLongVowel:
            return k == kMinus || k == kHorizontalBar;
        case kHyphen:
            return k == kMinus || k == kEquals || k == kMiddleDot;
        case kMinus:
            return k == kMiddleDot || k == kEquals || k == kHyphen;
        case kEquals:
            return k == kMiddleDot || k == kMinus || k == kHyphen;
        default:
            return false;
    }
}

}  // namespace

// The match is exact: an absent value and any other text, "on1" included, give 0.
int sokuon_mode_read(const std::optional<std::string>& value) {
    if (!value) return 0;
    if (*value == "ON1") return 1;
    if (*value == "ON2") return 2;
    if (*value == "ON3") return 3;
    return 0;
}

// Returns bytes, not characters, and 0 when the text does not start with a full-width digit. For
// １，２３４．５ the first digit gives 2, the comma group adds 8 and the fraction 4, so the result is 14.
std::size_t digit_group_length(std::string_view text) {
    auto digitsAt = [&](std::size_t i) {
        std::size_t n = 0;
        while (i + 1 < text.size() && IsDigit(At(text, i))) {
            i += 2;
            ++n;
        }
        return n;
    };
    const std::size_t first = digitsAt(0);
    if (first == 0) return 0;
    std::size_t end = 2 * first;
    // A comma joins only after a first run of one to three digits and before a run of exactly
    // three. １，２３ therefore ends after １, and １２３４，５６７ ends before its comma.
    if (first <= 3) {
        while (end + 1 < text.size() && At(text, end) == kComma) {
            const std::size_t group = digitsAt(end + 2);
            if (group != 3) break;
            end += 2 + 6;
        }
    }
    // The period belongs to the number only when a digit follows, so one that ends a sentence
    // stays outside.
    if (end + 1 < text.size() && At(text, end) == kPeriod) {
        const std::size_t fraction = digitsAt(end + 2);
        if (fraction > 0) end += 2 + 2 * fraction;
    }
    return end;
}

// Replaces in one pass over the key, without looking again at what it has written. `marks`, which
// may be null, gets one byte for each output character: 1 where one character replaced two, -1
// then 0 where two replaced one, else 0. ティー gives チー with 1, 0; バス gives ヴァス with -1, 0, 0. The
// number of output characters plus the sum of the marks is thus the number of key characters.
std::string kana_variant(std::string_view key, std::string* marks) {
    struct Pair {
        std::uint16_t from[2];
        std::uint16_t to[2];
    };
    // The first fitting row wins, so two-character sources must stay above the single ones. With デ
    // -> ディ tried first, ディ would become ディィ instead of デ.
    static constexpr Pair kPairs[] = {
        {{0xA5C6, 0xA5A3}, {0xA5C1, 0}},  // ティ -> チ
        {{0xA5C7, 0xA5A3}, {0xA5C7, 0}},  // ディ -> デ
        {{0xA5F4, 0xA5A1}, {0xA5D0, 0}},  // ヴァ -> バ
        {{0xA5F4, 0xA5A3}, {0xA5D3, 0}},  // ヴィ -> ビ
        {{0xA5F4, 0xA5A7}, {0xA5D9, 0}},  // ヴェ -> ベ
        {{0xA5F4, 0xA5A9}, {0xA5DC, 0}},  // ヴォ -> ボ
        {{0xA5D5, 0xA5A9}, {0xA5DB, 0}},  // フォ -> ホ
        {{0xA5B8, 0}, {0xA5C2, 0}},       // ジ -> ヂ
        {{0xA5C2, 0}, {0xA5B8, 0}},       // ヂ -> ジ
        {{0xA5C1, 0}, {0xA5C6, 0xA5A3}},  // チ -> ティ
        {{0xA5C7, 0}, {0xA5C7, 0xA5A3}},  // デ -> ディ
        {{0xA5D0, 0}, {0xA5F4, 0xA5A1}},  // バ -> ヴァ
        {{0xA5D3, 0}, {0xA5F4, 0xA5A3}},  // ビ -> ヴィ
        {{0xA5D6, 0}, {0xA5F4, 0}},       // ブ -> ヴ
        {{0xA5F4, 0}, {0xA5D6, 0}},       // ヴ -> ブ
        {{0xA5D9, 0}, {0xA5F4, 0xA5A7}},  // ベ -> ヴェ
        {{0xA5DC, 0}, {0xA5F4, 0xA5A9}},  // ボ -> ヴォ
        {{0xA5DB, 0}, {0xA5D5, 0xA5A9}},  // ホ -> フォ
    };
    std::string out;
    std::string positions;
    for (std::size_t i = 0; i + 1 < key.size();) {
        const std::uint16_t c = At(key, i);
        // Zero at the end of the key can match no two-character row, since those have a nonzero
        // second code.
        const std::uint16_t next = i + 3 < key.size() ? At(key, i + 2) : 0;
        bool replaced = false;
        for (const Pair& pair : kPairs) {
            const bool two = pair.from[1] != 0;
            if (pair.from[0] != c || (two && pair.from[1] != next)) continue;
            Put(out, pair.to[0]);
            if (pair.to[1] != 0) {
                Put(out, pair.to[1]);
                positions += static_cast<char>(-1);
                positions += '\0';
            } else {
                positions += static_cast<char>(two ? 1 : 0);
            }
            i += two ? 4 : 2;
            replaced = true;
            break;
        }
        if (!replaced) {
            Put(out, c);
            positions += '\0';
            i += 2;
        }
    }
    if (marks) *marks = positions;
    return out;
}

// Looks only at the first two characters. Where the second is a vowel that lengthens the first, it
// is overwritten by ー, so ケイ gives ケー and コウ gives コー. In every other case, a key shorter than two
// characters included, the key comes back unchanged; the length in bytes never changes.
std::string long_vowel_variant(std::string_view key) {
    if (key.size() < 4 || !IsKatakana(At(key, 0)) || !IsKatakana(At(key, 2))) {
        return std::string(key);
    }
    const auto first = static_cast<std::uint8_t>(At(key, 0));
    const auto second = static_cast<std::uint8_t>(At(key, 2));
    auto in = [](std::uint8_t c, std::initializer_list<std::uint8_t> set) {
        return std::find(set.begin(), set.end(), c) != set.end();
    };
    bool continues = false;
    // ッ and ヮ take no long vowel, and codes above ヶ (F6) are no kana to lengthen.
    if (first == 0xC3 || first == 0xEE || first > 0xF6) {
        continues = false;
    } else if (in(first, {0xA1, 0xA3, 0xA5})) {
        continues = second == first;
    } else if (first == 0xA7) {
        continues = in(second, {0xA7, 0xA4});
    } else if (first == 0xA9) {
        continues = in(second, {0xA9, 0xA6});
    } else if (in(first,
                  {0xA4, 0xAD, 0xAE, 0xB7, 0xB8, 0xC1, 0xC2, 0xCB, 0xD2, 0xD3, 0xD4, 0xDF, 0xEA})) {
        continues = in(second, {0xA4, 0xA3});
    } else if (in(first, {0xA6, 0xAF, 0xB0, 0xB9, 0xBA, 0xC4, 0xC5, 0xCC, 0xD5, 0xD6, 0xD7, 0xE0,
                          0xE5, 0xE6, 0xEB})) {
        continues = in(second, {0xA6, 0xA5});
    } else if (in(first,
                  {0xA8, 0xB1, 0xB2, 0xBB, 0xBC, 0xC6, 0xC7, 0xCD, 0xD8, 0xD9, 0xDA, 0xE1, 0xEC})) {
        continues = in(second, {0xA4, 0xA3, 0xA7, 0xA8});
    } else if (in(first, {0xAA, 0xB3, 0xB4, 0xBD, 0xBE, 0xC8, 0xC9, 0xCE, 0xDB, 0xDC, 0xDD, 0xE2,
                          0xE8, 0xED})) {
        continues = in(second, {0xA6, 0xA5, 0xAA, 0xA9});
    } else if (first == 0xE3) {
        continues = in(second, {0xA1, 0xA6});
    } else if (first == 0xE7) {
        continues = in(second, {0xA9, 0xA6});
    } else {
        continues = in(second, {0xA2, 0xA1});
    }
    std::string out(key);
    if (continues) {
        out[2] = static_cast<char>(kLongVowel >> 8);
        out[3] = static_cast<char>(kLongVowel & 0xFF);
    }
    return out;
}

// The entry decides when the walk ends: once it is used up, any rest of the key is ignored and the
// result stays as KeyComparison starts it. A key that ends first gives -1.
KeyComparison KeyComparer::DigitAware(std::string_view key, std::string_view entry) const {
    KeyComparison out;
    bool digitMatched = false;
    std::size_t i = 0;
    std::size_t j = 0;
    while (j + 1 < entry.size()) {
        if (i + 1 >= key.size()) {
            out.result = -1;
            return out;
        }
        const std::uint16_t k = At(key, i);
        const std::uint16_t e = At(entry, j);
        if (k == e) {
            digitMatched = digitMatched || IsDigit(k);
        } else if (maskSwitch_ && e == kDigitPlaceholder && IsDigit(k)) {
            // One placeholder takes the whole number, commas and fraction included. The key １，２３４
            // is 10 bytes, so extraCharacters grows by 5 - 1 = 4. After a completed walk the key
            // has used as many characters as the entry has, plus extraCharacters.
            const std::size_t group = digit_group_length(key.substr(i));
            if (!out.digitGroups.empty()) out.digitGroups += '\t';
            out.digitGroups.append(key.substr(i, group));
            out.extraCharacters += static_cast<int>(group / 2) - 1;
            i += group;
            j += 2;
            continue;
        } else if (!maskSwitch_) {
            out.result = ByteOrder(key, i, entry, j);
            return out;
        } else if (digitMatched) {
            // After an equal digit, a mismatch is -1 whatever the byte order says: key １９ against
            // entry １８ gives -1, though ９ sorts after ８.
            out.result = -1;
            return out;
        } else if (IsDigit(k)) {
            // A key digit sorts after entry characters of rows below A3 and before all others,
            // digits included: key ５ against entry ３ gives -1.
            out.result = static_cast<std::uint8_t>(entry[j]) < 0xA3 ? 1 : -1;
            return out;
        } else {
            out.result = ByteOrder(key, i, entry, j);
            return out;
        }
        i += 2;
        j += 2;
    }
    return out;
}

// Walks like DigitAware, but may also step over marks on either side. `previous` is the last key
// character that was matched; skipped marks and digit groups leave it alone, so several marks in a
// row after one katakana can all be skipped.
KeyComparison KeyComparer::Kana(std::string_view key, std::string_view entry, bool marks) const {
    KeyComparison out;
    std::size_t i = 0;
    std::size_t j = 0;
    std::uint16_t previous = 0;
    const bool restrictDots = mode_ == 2;
    int entryLetters = 0;
    int entryDots = 0;
    for (std::size_t n = 0; n + 1 < entry.size(); n += 2) {
        ++(At(entry, n) == kMiddleDot ? entryDots : entryLetters);
    }
    while (j + 1 < entry.size()) {
        if (i + 1 >= key.size()) {
            out.result = -1;
            return out;
        }
        const std::uint16_t k = At(key, i);
        const std::uint16_t e = At(entry, j);
        if (k == e) {
            previous = k;
            i += 2;
            j += 2;
            continue;
        }
        if (maskSwitch_ && e == kDigitPlaceholder && IsDigit(k)) {
            const std::size_t group = digit_group_length(key.substr(i));
            if (!out.digitGroups.empty()) out.digitGroups += '\t';
            out.digitGroups.append(key.substr(i, group));
            out.extraCharacters += static_cast<int>(group / 2) - 1;
            i += group;
            j += 2;
            continue;
        }
        if (marks && IsKatakana(previous)) {
            // An extra mark in the key is skipped and counted: key コーヒー against entry コヒー ends
            // with extraCharacters 1. A ー facing another mark in the entry is not skipped.
            if (IsMark(k) && !(k == kLongVowel && IsMark(e))) {
                ++out.extraCharacters;
                i += 2;
                continue;
            }
            // The opposite case takes one off: key コヒー against entry コーヒー ends with
            // extraCharacters -1.
            if (IsMark(e) && !IsMark(k)) {
                --out.extraCharacters;
                j += 2;
                continue;
            }
            // A separator in the key is dropped only between katakana. In mode 2 a middle dot also
            // needs an entry with more than three other characters or more than one dot, so ア・イ
            // does not match アイ there.
            const bool nextKatakana = i + 3 < key.size() && IsKatakana(At(key, i + 2));
            if (IsSeparator(k) && nextKatakana &&
                (k != kMiddleDot || !restrictDots || entryLetters > 3 || entryDots > 1)) {
                ++out.extraCharacters;
                i += 2;
                continue;
            }
            // The value lies outside the -1, 0 and 1 of the other exits, so a caller that tests
            // for exactly 1 would miss it. This stands before the Forgiven test, whose middle-dot
            // case therefore counts only with `marks` off or after a character that is not
            // katakana.
            if (e == kMiddleDot) {
                out.result = 22;
                return out;
            }
        }
        if ((e >> 8) == (k >> 8)) {
            allowance = 2;
            if (Forgiven(e, k)) {
                previous = k;
                i += 2;
                j += 2;
                continue;
            }
        }
        // The two characters here differ, so this is never 0; the order comes from the first
        // unforgiven place, not from the start of the texts.
        out.result = ByteOrder(key, i, entry, j);
        return out;
    }
    return out;
}

// An empty entry returns a fresh KeyComparison before anything is read. Loose comparison has no
// effect in mode 0, which goes the strict way.
KeyComparison KeyComparer::Compare(std::string_view key, std::string_view entry, bool loose,
                                   std::uint16_t first) const {
    if (entry.empty()) return {};
    if (!loose || mode_ == 0) {
        // This tests bytes, not characters, so a trail byte also counts: ィ is A5 A3 and sends its
        // entry to DigitAware.
        const bool digits = maskSwitch_ && std::any_of(entry.begin(), entry.end(), [](char c) {
                                return static_cast<std::uint8_t>(c) == 0xA3;
                            });
        if (digits) return DigitAware(key, entry);
        KeyComparison out;
        out.result = ByteOrder(key, 0, entry, 0);
        if (out.result == 0 && key.size() < entry.size()) out.result = -1;
        return out;
    }
    // The marks are forgiven only around words of kana and kanji; a short
    // katakana entry is compared by the kana table alone.
    bool wordCharacters = IsWordCharacter(first);
    for (std::size_t i = 0; i + 1 < entry.size() && !wordCharacters; i += 2) {
        wordCharacters = IsWordCharacter(At(entry, i));
    }
    const bool marks = (entry.size() > 4 || !IsKatakana(first)) && wordCharacters;
    // Mode 1 still has the placeholder and the Forgiven table but skips no marks.
    return Kana(key, entry, marks && mode_ >= 2);
}

// Appends the filled template to at most `count` and never more than 19 bytes of `text`. With
// groups １２ and ３, "<2m.> <1th>" becomes "Mar. 12th".
std::string expand_digit_template(std::size_t count, std::string_view templateText,
                                  std::string_view text, std::string_view digitGroups) {
    constexpr std::size_t kMaxPrefix = 19;
    static constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};
    // Finds the n-th tab-separated group, counted from 1, and turns its digits, commas and periods
    // into ASCII. Without such a group it returns none, which is kept apart from an empty text.
    auto group = [&](int n) -> std::optional<std::string> {
        std::size_t start = 0;
        for (int i = 1; i < n; ++i) {
            start = digitGroups.find('\t', start);
            if (start == std::string_view::npos) return std::nullopt;
            ++start;
        }
        if (n < 1 || start > digitGroups.size() || digitGroups.empty()) return std::nullopt;
        const std::size_t end = std::min(digitGroups.find('\t', start), digitGroups.size());
        std::string ascii;
        const std::string_view full = digitGroups.substr(start, end - start);
        for (std::size_t i = 0; i + 1 < full.size(); i += 2) {
            const std::uint16_t c = At(full, i);
            if (IsDigit(c))
                ascii += static_cast<char>('0' + (c - 0xA3B0));
            else if (c == kComma)
                ascii += ',';
            else if (c == kPeriod)
                ascii += '.';
        }
        return ascii;
    };
    std::string out(text.substr(0, std::min(count, kMaxPrefix)));
    for (std::size_t i = 0; i < templateText.size(); ++i) {
        const char c = templateText[i];
        // A backslash makes the next character literal, so "\<" gives a plain "<". One at the very
        // end is copied itself.
        if (c == '\\' && i + 1 < templateText.size()) {
            out += templateText[++i];
            continue;
        }
        if (c != '<') {
            out += c;
            continue;
        }
        const std::size_t close = templateText.find('>', i);
        std::size_t p = i + 1;
        int number = 0;
        while (p < templateText.size() && templateText[p] >= '0' && templateText[p] <= '9')
            number = number * 10 + (templateText[p++] - '0');
        // Without a number or a closing ">" the "<" is ordinary text, and the scan goes on with
        // the character after it.
        if (close == std::string_view::npos || p == i + 1) {
            out += c;
            continue;
        }
        const std::string_view format = templateText.substr(p, close - p);
        const auto value = group(number);
        // A tag whose group does not exist is copied whole, brackets included.
        if (!value) {
            out.append(templateText.substr(i, close - i + 1));
            i = close;
            continue;
        }
        const int n = std::atoi(value->c_str());
        // A number outside 1 to 12 is no month and comes out as plain digits in the last branch.
        if (!format.empty() && (format[0] == 'm' || format[0] == 'M') && n >= 1 && n <= 12) {
            std::string name = kMonths[n - 1];
            const char second = format.size() > 1 ? format[1] : '\0';
            if (second == '.') {
                // "May" is already the full name, so it takes no period.
                name = name.substr(0, 3) + (n == 5 ? "" : ".");
            } else if (second == 's' || second == 'S') {
                name = name.substr(0, 3);
            }
            if (format[0] == 'M') {
                for (auto& ch : name)
                    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            }
            out += name;
        } else if (format == "th" || format == "TH") {
            // 11, 12 and 13 take "th" in every hundred: 112 gives 12 here and becomes 112th, while
            // 21 becomes 21st.
            const int tens = n % 100;
            const char* suffix = "th";
            if (tens < 11 || tens > 13) {
                suffix = n % 10 == 1 ? "st" : n % 10 == 2 ? "nd" : n % 10 == 3 ? "rd" : "th";
            }
            std::string s = suffix;
            if (format == "TH") {
                for (auto& ch : s)
                    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            }
            out += *value + s;
        } else {
            out += *value;
        }
        i = close;
    }
    return out;
}

}  // namespace je
