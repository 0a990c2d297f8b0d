/*
 * Translates between the language names of the engines and TMX codes by scanning one small table
 * in both directions. Names must match exactly, case included, while codes are compared without
 * regard to ASCII case. Both lookups return null when no row matches.
 */
#include "translation-editor/exchange/tmx_languages.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 11> kLanguages{{
    {u"English", u"en"},
    {u"Japanese", u"ja"},
    {u"Spanish", u"es"},
    {u"Arabic", u"ar"},
    {u"French", u"fr"},
    {u"German", u"de"},
    {u"PigLatin", u"EP"},
    {u"Chinese", u"zh"},
    {u"Russian", u"ru"},
    {u"Italian", u"it"},
    {u"Portuguese", u"pt"},
}};

// Folds A to Z alone; other characters are compared as they stand.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// The primary subtag: "en-US" and "EN" both name English.
std::u16string_view PrimaryTag(std::u16string_view code) {
    const std::size_t dash = code.find_first_of(u"-_");
    return dash == std::u16string_view::npos ? code : code.substr(0, dash);
}

}  // namespace

std::optional<std::u16string> LanguageNameToTMXCode(std::u16string_view name) {
    for (const auto& [languageName, code] : kLanguages)
        if (languageName == name) return std::u16string(code);
    return std::nullopt;
}

std::optional<std::u16string> TMXCodeToLanguageName(std::u16string_view code) {
    // The given code is cut to its primary subtag, so "ja_JP" is looked up as "ja".
    for (const auto& [languageName, tableCode] : kLanguages)
        if (TMXCodesEqual(tableCode, PrimaryTag(code))) return std::u16string(languageName);
    return std::nullopt;
}

// Compares whole codes: "en" and "EN" are equal, "en" and "en-US" are not.
bool TMXCodesEqual(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}
