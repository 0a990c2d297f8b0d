/*
 * Turns UTF-8 source text into Shift-JIS or the engine's internal code. The text first becomes
 * UTF-16 through WideText, and the engine or the code page conversion then works on that. Each
 * step catches TextConversionError and rethrows it as DictionarySourceError quoting the text, so
 * malformed UTF-8 and a character outside Shift-JIS give different messages.
 */
#include "tools/dictionary_compiler/japanese_code.h"

#include "ej-engine/japanese-forms/dictionary_code.h"
#include "platform/win32/codepage.h"
#include "tools/dictionary_compiler/dictionary_source.h"

namespace {

std::u16string WideText(std::string_view utf8) {
    try {
        return Utf8ToUtf16(utf8, InvalidText::Strict);
    } catch (const TextConversionError&) {
        throw DictionarySourceError("\"" + std::string(utf8) + "\" is not UTF-8");
    }
}

// Being noreturn, it lets the callers end a catch block with this call and no return value.
[[noreturn]] void ThrowNotShiftJis(std::u16string_view text) {
    throw DictionarySourceError("\"" + Utf16ToUtf8(text) + "\" cannot be written in Shift-JIS");
}

}  // namespace

std::string ShiftJisText(std::u16string_view text) {
    try {
        return WideToMultiByte(kShiftJISCodePage, text, InvalidText::Strict);
    } catch (const TextConversionError&) {
        ThrowNotShiftJis(text);
    }
}

std::string ShiftJisText(std::string_view utf8) { return ShiftJisText(WideText(utf8)); }

std::string JapaneseToCode(std::string_view utf8) {
    const std::u16string text = WideText(utf8);
    try {
        return ej::DictionaryTextToCode(text);
    } catch (const TextConversionError&) {
        ThrowNotShiftJis(text);
    }
}

std::optional<std::string> DictionaryFormToCode(std::string_view utf8, std::string_view className) {
    const std::u16string text = WideText(utf8);
    try {
        return ej::DictionaryFormToCode(text, className);
    } catch (const TextConversionError&) {
        ThrowNotShiftJis(text);
    }
}
