#include "tools/dictionary_compiler/japanese_code.h"

#include <array>

#include "ej-engine/japanese-forms/japanese_code.h"
#include "platform/win32/codepage.h"
#include "tools/dictionary_compiler/dictionary_source.h"

namespace {

// Runs of text that the code holds differently.
enum class Run { Ascii, Hiragana, Other };

Run RunOf(char16_t c) {
    if (c < 0x80) return Run::Ascii;
    return c >= u'ぁ' && c <= u'ん' ? Run::Hiragana : Run::Other;
}

std::string WideToCode(std::u16string_view text) {
    std::string code;
    for (std::size_t i = 0; i < text.size();) {
        const Run run = RunOf(text[i]);
        std::size_t end = i + 1;
        while (end < text.size() && RunOf(text[end]) == run) ++end;
        const std::string sjis = ShiftJisText(text.substr(i, end - i));
        switch (run) {
            case Run::Ascii:
                // ASCII would read as romanised kana: keep it as foreign text.
                code += '{' + sjis + '}';
                break;
            case Run::Hiragana:
                code += ej::SjisToCode(sjis, true);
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

std::string ShiftJisText(std::u16string_view text) {
    try {
        return WideToMultiByte(kShiftJISCodePage, text, InvalidText::Strict);
    } catch (const TextConversionError&) {
        throw DictionarySourceError("\"" + Utf16ToUtf8(text) + "\" cannot be written in Shift-JIS");
    }
}

std::string ShiftJisText(std::string_view utf8) {
    std::u16string text;
    try {
        text = Utf8ToUtf16(utf8, InvalidText::Strict);
    } catch (const TextConversionError&) {
        throw DictionarySourceError("\"" + std::string(utf8) + "\" is not UTF-8");
    }
    return ShiftJisText(text);
}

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
