/*
 * Turns Japanese text into the form the dictionaries store. DictionaryTextToCode cuts the text
 * into runs of one kind and encodes each run by its kind. DictionaryFormToCode first strips the
 * ending that the conjugation class prescribes, encodes the rest through DictionaryTextToCode and
 * appends the stem's last letters in code.
 */
#include "ej-engine/japanese-forms/dictionary_code.h"

#include <array>

#include "ej-engine/japanese-forms/japanese_code.h"
#include "platform/win32/codepage.h"

namespace ej {

namespace {

// Runs of text that the code holds differently.
enum class Run { Ascii, Hiragana, Other };

// The hiragana range stops at ん, so the long vowel mark ー counts as Other and stays Shift-JIS.
// Both halves of a surrogate pair are Other too, so a pair is not split between runs.
Run RunOf(char16_t c) {
    if (c < 0x80) return Run::Ascii;
    return c >= u'ぁ' && c <= u'ん' ? Run::Hiragana : Run::Other;
}

struct StemRule {
    std::string_view className;
    std::u16string_view ending;  // removed from the dictionary form
    std::string_view stemEnd;    // appended in code
};

// Class names are compared whole and occur once, so the order is free. The same ending can leave
// different stems: 勉強する becomes 勉強su as Vsu but 勉強s as Vsus.
constexpr std::array<StemRule, 17> kStemRules = {{
    {"VV", u"る", ""},
    {"Vku", u"る", ""},
    {"Vsu", u"する", "su"},
    {"Vsus", u"する", "s"},
    {"Vsuse", u"する", "su"},
    {"Vzu", u"ずる", "zu"},
    {"VCk", u"く", "k"},
    {"VCik", u"く", "k"},
    {"VCg", u"ぐ", "g"},
    {"VCs", u"す", "s"},
    {"VCt", u"つ", "t"},
    {"VCn", u"ぬ", "n"},
    {"VCb", u"ぶ", "b"},
    {"VCm", u"む", "m"},
    {"VCr", u"る", "r"},
    {"VCw", u"う", "w"},
    {"ADJ", u"い", ""},
}};

}  // namespace

std::string DictionaryTextToCode(std::u16string_view text) {
    std::string code;
    for (std::size_t i = 0; i < text.size();) {
        const Run run = RunOf(text[i]);
        // Extends the run as far as it goes, so that kana spelled together reach SjisToCode in one
        // call. CDプレーヤー gives two runs, {CD} and the katakana in Shift-JIS.
        std::size_t end = i + 1;
        while (end < text.size() && RunOf(text[end]) == run) ++end;
        const std::string sjis =
            WideToMultiByte(kShiftJISCodePage, text.substr(i, end - i), InvalidText::Strict);
        switch (run) {
            case Run::Ascii:
                // ASCII would read as romanised kana: keep it as foreign text.
                code += '{' + sjis + '}';
                break;
            case Run::Hiragana:
                code += SjisToCode(sjis, true);
                break;
            case Run::Other:
                // Katakana and kanji stay Shift-JIS.
                code += sjis;
                break;
        }
        i = end;
    }
    return code;
}

std::optional<std::string> DictionaryFormToCode(std::u16string_view text,
                                                std::string_view className) {
    for (const StemRule& rule : kStemRules) {
        // VCww has no row and borrows that of VCw: 問う becomes 問w for both.
        if (rule.className != className && !(className == "VCww" && rule.className == "VCw")) {
            continue;
        }
        // A word no longer than its ending has no stem left and is refused, as く would be for VCk.
        // The three exempt classes may consist of the ending alone: する gives "su" and ずる gives
        // "zu". Empty text still fails the ending check below.
        if (text.size() <= rule.ending.size() && rule.className != "Vsu" &&
            rule.className != "Vzu" && rule.className != "Vku") {
            return std::nullopt;
        }
        if (!text.ends_with(rule.ending)) return std::nullopt;
        text.remove_suffix(rule.ending.size());
        return DictionaryTextToCode(text) + std::string(rule.stemEnd);
    }
    return DictionaryTextToCode(text);
}

}  // namespace ej
