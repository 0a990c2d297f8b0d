#include "tools/dictionary_compiler/japanese_code.h"

#include <array>
#include <utility>

#include "platform/win32/codepage.h"
#include "tools/dictionary_compiler/dictionary_source.h"

namespace {

constexpr UINT kShiftJis = 932;

// Hiragana U+3041 to U+3093 in order; empty where the character stays Shift-JIS.
constexpr std::array<std::string_view, 83> kHiragana = {
    "A",  "a",  "I",  "i",  "U",  "u",  "E",  "e",  "O",  "o",  "ka", "ga", "ki", "gi",
    "ku", "gu", "ke", "ge", "ko", "go", "sa", "za", "si", "zi", "su", "zu", "se", "ze",
    "so", "zo", "ta", "da", "ti", "di", "Q",  "tu", "du", "te", "de", "to", "do", "na",
    "ni", "nu", "ne", "no", "ha", "ba", "pa", "hi", "bi", "pi", "hu", "bu", "pu", "he",
    "be", "pe", "ho", "bo", "po", "ma", "mi", "mu", "me", "mo", "a",  "ya", "u",  "yu",
    "o",  "yo", "ra", "ri", "ru", "re", "ro", "",   "wa", "wi", "we", "wo", "N"};

bool IsSmallY(char16_t c) { return c == u'ゃ' || c == u'ゅ' || c == u'ょ'; }

std::string ToShiftJis(std::u16string_view text) {
    try {
        return WideToMultiByte(kShiftJis, text, InvalidText::Strict);
    } catch (const TextConversionError&) {
        throw DictionarySourceError("\"" + Utf16ToUtf8(text) + "\" cannot be written in Shift-JIS");
    }
}

std::string WideToCode(std::u16string_view text) {
    std::string code;
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (c < 0x80) {
            // ASCII would read as romanised kana: keep it as foreign text.
            std::size_t end = i;
            while (end < text.size() && text[end] < 0x80) ++end;
            code += '{' + ToShiftJis(text.substr(i, end - i)) + '}';
            i = end;
            continue;
        }
        if (c >= u'ぁ' && c <= u'ん' && !kHiragana[c - u'ぁ'].empty()) {
            std::string_view syllable = kHiragana[c - u'ぁ'];
            // A kana of the i-column and a small ya, yu or yo make one syllable.
            if (syllable.size() == 2 && syllable[1] == 'i' && i + 1 < text.size() &&
                IsSmallY(text[i + 1])) {
                code += syllable[0];
                code += 'y';
                code += kHiragana[text[i + 1] - u'ぁ'];
                i += 2;
                continue;
            }
            code += syllable;
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < text.size() && text[end] >= 0x80 &&
               !(text[end] >= u'ぁ' && text[end] <= u'ん')) {
            ++end;
        }
        code += ToShiftJis(text.substr(i, end - i));
        i = end;
    }
    return code;
}

struct StemRule {
    std::string_view className;
    std::u16string_view ending;  // removed from the dictionary form
    std::string_view stemEnd;    // appended in code
};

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

std::string JapaneseToCode(std::string_view utf8) {
    return WideToCode(Utf8ToUtf16(utf8, InvalidText::Strict));
}

std::optional<std::string> DictionaryFormToCode(std::string_view utf8, std::string_view className) {
    std::u16string text = Utf8ToUtf16(utf8, InvalidText::Strict);
    for (const StemRule& rule : kStemRules) {
        if (rule.className != className && !(className == "VCww" && rule.className == "VCw")) {
            continue;
        }
        if (text.size() <= rule.ending.size() && rule.className != "Vsu" &&
            rule.className != "Vzu" && rule.className != "Vku") {
            return std::nullopt;
        }
        if (!std::u16string_view(text).ends_with(rule.ending)) return std::nullopt;
        text.resize(text.size() - rule.ending.size());
        return WideToCode(text) + std::string(rule.stemEnd);
    }
    return WideToCode(text);
}
