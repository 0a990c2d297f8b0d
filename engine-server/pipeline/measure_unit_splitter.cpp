/*
 * Splits words such as 10kg into a number and a unit, and words such as EUR20 into a currency word
 * and a number. The first half is returned at once and the second waits in pending_, which is
 * served before the source is read again. Words that fit neither pattern are returned unchanged.
 */
#include "engine-server/pipeline/measure_unit_splitter.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "engine-server/pipeline/token_text_store.h"

namespace {

// The unit is matched as written in the text; the other two are what the new word token says,
// wordForOne being used when the number is exactly 1.
struct Unit {
    std::u16string_view unit, word, wordForOne;
};

// The keys "q@", "m@" and "mz@" keep "am", "in" and "ins" from being taken for the verb, the
// preposition and the plural noun.
constexpr std::array<Unit, 27> kUnits = {{
    {u"am", u"q@", u"q@"},    {u"bn", u"bn", u"bn"},    {u"cm", u"cm", u"cm"},
    {u"ft", u"ft", u"ft"},    {u"Gb", u"Gb", u"Gb"},    {u"GB", u"GB", u"GB"},
    {u"grm", u"grm", u"grm"}, {u"in", u"m@", u"m@"},    {u"Mb", u"Mb", u"Mb"},
    {u"ins", u"mz@", u"mz@"}, {u"ish", u"ish", u"ish"}, {u"Kb", u"Kb", u"Kb"},
    {u"KB", u"KB", u"KB"},    {u"kg", u"kg", u"kg"},    {u"km", u"km", u"km"},
    {u"lb", u"lb", u"lb"},    {u"lbs", u"lbs", u"lbs"}, {u"Tb", u"Tb", u"Tb"},
    {u"MB", u"MB", u"MB"},    {u"mm", u"mm", u"mm"},    {u"mph", u"mph", u"mph"},
    {u"oz", u"oz", u"oz"},    {u"pc", u"pc", u"pc"},    {u"pm", u"pm", u"pm"},
    {u"pw", u"pw", u"pw"},    {u"rpm", u"rpm", u"rpm"}, {u"TB", u"TB", u"TB"},
}};

// Matched exactly, so only these spellings split.
constexpr std::array<std::u16string_view, 6> kCurrencies = {u"eur",  u"Eur",  u"EUR",
                                                            u"euro", u"Euro", u"EURO"};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Only digits and periods, at least one digit.
bool IsNumberText(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char16_t c) { return IsDigit(c) || c == u'.'; }) &&
           std::any_of(text.begin(), text.end(), IsDigit);
}

}  // namespace

// The text is stored under a new id, leaving the source token's text alone.
Token MeasureUnitSplitter::NewToken(unsigned kind, std::u16string_view text) {
    const Token t = counter_->NewToken(kind);
    store_->Store(t, text);
    return t;
}

Token MeasureUnitSplitter::GetNextToken() {
    // Served first so that the second half directly follows its number or currency.
    if (!pending_.empty()) {
        const Token t = pending_.front();
        pending_.pop_front();
        return t;
    }
    const Token t = source_->GetNextToken();
    std::u16string_view text;
    if (KindOf(t) != kWord || !store_->FindView(t, &text)) return t;

    // For 3.5kg, n is 3, giving 3.5 and kg. With digits alone the unit is empty and matches no
    // row.
    const std::size_t n = std::find_if_not(text.begin(), text.end(),
                                           [](char16_t c) { return IsDigit(c) || c == u'.'; }) -
                          text.begin();
    const std::u16string_view number = text.substr(0, n), unit = text.substr(n);
    // Periods without a digit are not a number, so ..cm stays whole.
    if (n > 0 && IsNumberText(number)) {
        const auto row = std::find_if(kUnits.begin(), kUnits.end(),
                                      [&](const Unit& u) { return u.unit == unit; });
        if (row != kUnits.end()) {
            // The text is compared, not the value: 1.0 takes the general word.
            const std::u16string_view word = number == u"1" ? row->wordForOne : row->word;
            const Token numberToken = NewToken(kNumber, number);
            if (!word.empty()) pending_.push_back(NewToken(kWord, word));
            return numberToken;
        }
    }
    // For EUR20, m is 3 and the rest is 20.
    const std::size_t m = std::find_if_not(text.begin(), text.end(), IsAsciiLetter) - text.begin();
    const std::u16string_view letters = text.substr(0, m), rest = text.substr(m);
    if (m > 0 && IsNumberText(rest) &&
        std::find(kCurrencies.begin(), kCurrencies.end(), letters) != kCurrencies.end()) {
        const Token word = NewToken(kWord, letters);
        pending_.push_back(NewToken(kNumber, rest));
        return word;
    }
    return t;
}
