#include "ej-engine/lexical/english_token_text.h"

#include <algorithm>
#include <array>
#include <utility>

#include "ej-engine/dictionary/ud_entry.h"

namespace ej {

namespace {

// The unaccented letter of U+00C0 to U+017F; '?' where the code page has the
// character (× ÷) and '.' where no single letter stands for it.
constexpr std::u16string_view kLatinLetters =
    u"AAAAAA.CEEEEIIIIDNOOOOO?OUUUUYT.aaaaaa.ceeeeiiiidnooooo?ouuuuyty"
    u"AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi..JjKkkLlLlLlL"
    u"lLlNnNnNnnNnOoOoOo..RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
constexpr char16_t kFirstLatinLetter = 0xC0;

// Spellings the code page has for characters it lacks: the arrow between the steps of a
// menu path (Tools ▸ Options) as →.
constexpr std::array<std::pair<char16_t, std::u16string_view>, 24> kSpellings{{
    {u'Æ', u"AE"},  {u'æ', u"ae"},   {u'ß', u"ss"},  {u'Œ', u"OE"},  {u'œ', u"oe"}, {u'Ĳ', u"IJ"},
    {u'ĳ', u"ij"},  {u'¼', u"1/4"},  {u'½', u"1/2"}, {u'¾', u"3/4"}, {u'¹', u"1"},  {u'²', u"2"},
    {u'³', u"3"},   {u'•', u"・"},   {u'≤', u"≦"},   {u'≥', u"≧"},   {u'∶', u":"},  {u'©', u"(C)"},
    {u'®', u"(R)"}, {u'™', u"(TM)"}, {u'⤵', u"↓"},   {u'▸', u"→"},   {u'▶', u"→"},  {u'►', u"→"},
}};

// Arabic-Indic and Persian digits.
char16_t AsciiDigit(char16_t c) {
    if (c >= 0x0660 && c <= 0x0669) return static_cast<char16_t>(u'0' + (c - 0x0660));
    if (c >= 0x06F0 && c <= 0x06F9) return static_cast<char16_t>(u'0' + (c - 0x06F0));
    return 0;
}

void AppendFolded(std::u16string& out, char16_t c) {
    if (c >= kFirstLatinLetter && c < kFirstLatinLetter + kLatinLetters.size()) {
        const char16_t letter = kLatinLetters[c - kFirstLatinLetter];
        if (letter != u'.' && letter != u'?') {
            out += letter;
            return;
        }
    }
    if (const char16_t digit = AsciiDigit(c)) {
        out += digit;
        return;
    }
    const auto* spelling = std::find_if(kSpellings.begin(), kSpellings.end(),
                                        [c](const auto& entry) { return entry.first == c; });
    if (spelling != kSpellings.end())
        out += spelling->second;
    else
        out += c;
}

}  // namespace

std::string EnglishTokenText(std::u16string_view text) {
    if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; }))
        return ToShiftJISOrAnsi(text);
    std::u16string folded;
    folded.reserve(text.size());
    for (char16_t c : text) AppendFolded(folded, c);
    return ToShiftJISOrAnsi(folded);
}

}  // namespace ej
