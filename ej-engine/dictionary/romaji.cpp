/*
 * Converts Shift-JIS text between romaji and kana, with UTF-16 in between. Romaji is read from
 * left to right, trying pieces of three letters down to one against the syllable maps; kana is
 * written out character by character from a table. Both directions rest on that table, in which N
 * and Q stand for ん and っ, so that these two can be turned back without doubt. Characters that are
 * not recognized are handed on to the code page conversion.
 */
#include "ej-engine/dictionary/romaji.h"

#include <array>
#include <map>

#include "platform/win32/codepage.h"

namespace {

constexpr UINT kShiftJIS = 932;

// Romaji of the hiragana U+3041 to U+3093, in code order.
constexpr std::array<const char*, 83> kHiraganaRomaji = {
    "xa",  "a",  "xi", "i",  "xu", "u",  "xe", "e",   "xo", "o",  "ka",  "ga", "ki",  "gi",
    "ku",  "gu", "ke", "ge", "ko", "go", "sa", "za",  "si", "zi", "su",  "zu", "se",  "ze",
    "so",  "zo", "ta", "da", "ti", "di", "Q",  "tu",  "du", "te", "de",  "to", "do",  "na",
    "ni",  "nu", "ne", "no", "ha", "ba", "pa", "hi",  "bi", "pi", "hu",  "bu", "pu",  "he",
    "be",  "pe", "ho", "bo", "po", "ma", "mi", "mu",  "me", "mo", "xya", "ya", "xyu", "yu",
    "xyo", "yo", "ra", "ri", "ru", "re", "ro", "xwa", "wa", "wi", "we",  "wo", "N"};

constexpr char16_t kFirstHiragana = 0x3041;
// A katakana letter lies this far above its hiragana: カ U+30AB less 0x60 is か U+304B, entry 10 of
// the table, "ka".
constexpr char16_t kKatakanaOffset = 0x60;

const std::map<std::string, char16_t, std::less<>>& RomajiSyllables() {
    static const auto syllables = [] {
        std::map<std::string, char16_t, std::less<>> map;
        for (std::size_t i = 0; i < kHiraganaRomaji.size(); ++i)
            map.emplace(kHiraganaRomaji[i], char16_t(kFirstHiragana + i));
        // Further spellings beside the table's own: both "si" and "shi" give し.
        map.emplace("shi", u'し');
        map.emplace("ji", u'じ');
        map.emplace("chi", u'ち');
        map.emplace("tsu", u'つ');
        map.emplace("fu", u'ふ');
        map.emplace("xtu", u'っ');
        map.emplace("vu", u'ゔ');
        // RomajiToKana turns these two capitals into kana itself, before it looks up a syllable.
        map.erase("Q");
        map.erase("N");
        return map;
    }();
    return syllables;
}

// Palatal syllables: consonant + "y" + vowel, or the Hepburn spellings.
const std::map<std::string, std::u16string, std::less<>>& PalatalSyllables() {
    static const auto syllables = [] {
        std::map<std::string, std::u16string, std::less<>> map;
        const std::pair<const char*, char16_t> stems[] = {
            {"ky", u'き'}, {"gy", u'ぎ'}, {"sy", u'し'}, {"zy", u'じ'}, {"ty", u'ち'},
            {"dy", u'ぢ'}, {"ny", u'に'}, {"hy", u'ひ'}, {"by", u'び'}, {"py", u'ぴ'},
            {"my", u'み'}, {"ry", u'り'}, {"sh", u'し'}, {"j", u'じ'},  {"ch", u'ち'}};
        const std::pair<char, char16_t> vowels[] = {{'a', u'ゃ'}, {'u', u'ゅ'}, {'o', u'ょ'}};
        // "kya" gives きゃ and "sha" gives しゃ; "shi" is not made here but found among the plain
        // syllables.
        for (auto [stem, kana] : stems) {
            for (auto [vowel, small] : vowels)
                map.emplace(std::string(stem) + vowel, std::u16string{kana, small});
        }
        return map;
    }();
    return syllables;
}

bool IsVowel(char c) { return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o'; }
bool IsLowerLetter(char16_t c) { return c >= u'a' && c <= u'z'; }

}  // namespace

std::string RomajiToKana(std::string_view romaji, int) {
    const std::u16string text = MultiByteToWide(kShiftJIS, romaji);
    std::u16string out;
    std::size_t i = 0;
    // Gives fewer letters at the end of the text and none when a non-ASCII character is in the
    // way; the caller skips both cases by comparing sizes.
    auto narrow = [&](std::size_t from, std::size_t length) {
        std::string ascii;
        for (std::size_t k = from; k < from + length && k < text.size(); ++k) {
            if (text[k] >= 0x80) return std::string();
            ascii.push_back(static_cast<char>(text[k]));
        }
        return ascii;
    };
    while (i < text.size()) {
        const char16_t c = text[i];
        if (c == u'}' || c == u'-') {
            ++i;
            continue;
        }
        // Capital N is ん whatever follows: "Na" gives んあ, where "na" gives な.
        if (c == u'N') {
            out.push_back(u'ん');
            ++i;
            continue;
        }
        if (c == u'Q') {
            out.push_back(u'っ');
            ++i;
            continue;
        }
        if (IsLowerLetter(c)) {
            // A doubled consonant is a small tsu.
            if (c != u'n' && i + 1 < text.size() && text[i + 1] == c && !IsVowel(char(c))) {
                out.push_back(u'っ');
                // Only the first of the pair is used up, so in "kitte" the second t starts "te"
                // and the result is きって. A doubled n goes to the branch for n below: "konna" gives
                // こんな.
                ++i;
                continue;
            }
            bool matched = false;
            for (std::size_t length = 3; length >= 1 && !matched; --length) {
                const std::string piece = narrow(i, length);
                if (piece.size() != length) continue;
                if (auto it = PalatalSyllables().find(piece); it != PalatalSyllables().end()) {
                    out += it->second;
                    i += length;
                    matched = true;
                } else if (auto one = RomajiSyllables().find(piece);
                           one != RomajiSyllables().end()) {
                    out.push_back(one->second);
                    i += length;
                    matched = true;
                }
            }
            if (matched) continue;
            if (c == u'n') {
                // n before a consonant, an apostrophe or the end.
                out.push_back(u'ん');
                ++i;
                // The apostrophe only separates and is dropped: "kon'ya" gives こんや, while "konya"
                // gives こにゃ.
                if (i < text.size() && text[i] == u'\'') ++i;
                continue;
            }
        }
        // Whatever matched nothing is kept as it is, such as a kanji or a lone consonant.
        out.push_back(c);
        ++i;
    }
    return WideToMultiByte(kShiftJIS, out);
}

std::string KanaToRomaji(std::string_view kana) {
    const std::u16string text = MultiByteToWide(kShiftJIS, kana);
    std::string out;
    std::u16string other;
    auto flush = [&] {
        out += WideToMultiByte(kShiftJIS, other);
        other.clear();
    };
    for (char16_t c : text) {
        char16_t hiragana = c;
        // Covers the katakana U+30A1 to U+30F3; ヴ, at U+30F4, lies just past them and has its own
        // branch below.
        if (c >= kFirstHiragana + kKatakanaOffset && c < kFirstHiragana + kKatakanaOffset + 83)
            hiragana = char16_t(c - kKatakanaOffset);
        if (hiragana >= kFirstHiragana && hiragana < kFirstHiragana + 83) {
            // The other characters gathered so far go out first, so that the output keeps the
            // order of the input.
            flush();
            out += kHiraganaRomaji[hiragana - kFirstHiragana];
        } else if (c == u'ゔ' || c == u'ヴ') {
            flush();
            out += "vu";
        } else {
            other.push_back(c);
        }
    }
    // Characters after the last kana are still waiting in other.
    flush();
    return out;
}
