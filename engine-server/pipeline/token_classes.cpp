/*
 * Sorts tokens and texts into classes. Most answers come from the kind number alone; a "Word"
 * needs its stored text as well, so the result for it depends on the store passed in. Nothing here
 * changes a token or the store.
 */
#include "engine-server/pipeline/token_classes.h"

#include <algorithm>
#include <array>

#include "engine-server/pipeline/token_text_store.h"

bool IsTextTokenKind(unsigned kind) {
    // Leaves out 26 and 31, which concern sentence ends; 32 counts although it has no name.
    return (kind >= 3 && kind <= 25) || (kind >= 27 && kind <= 30) || (kind >= 32 && kind <= 34);
}

bool IsPunctuationToken(Token token, const TokenTextStore* store) {
    const unsigned kind = KindOf(token);
    if ((kind >= kSemicolon && kind <= kPeriod) || kind == kBullet || kind == kSingleOpenQuote ||
        kind == kSingleCloseQuote || kind == kColon)
        return true;
    // A comma has no kind of its own and is known by its text, so without a store it is not
    // punctuation.
    if (kind != kWord || store == nullptr) return false;
    std::u16string_view text;
    return store->FindView(token, &text) && text == u",";
}

bool IsDayOrMonthName(const char* text, std::size_t length) {
    static constexpr std::array<std::string_view, 19> kNames = {
        "Sunday",  "Monday",    "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
        "January", "February",  "March",   "April",     "May",      "June",   "July",
        "August",  "September", "October", "November",  "December"};
    // The whole word must match in case too: "Mon" and "monday" both fail.
    const std::string_view word(text, length);
    return std::find(kNames.begin(), kNames.end(), word) != kNames.end();
}

bool IsAllUpperCaseAscii(const char* text, std::size_t length) {
    // True for an empty text.
    return std::all_of(text, text + length, [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool IsWhiteSpaceChar(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool IsWhiteSpaceText(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), IsWhiteSpaceChar);
}

bool IsBlankToken(Token token, const TokenTextStore* store) {
    switch (KindOf(token)) {
        case kNewline:
        case kSpace:
        case kTab:
            return true;
        case kWord: {
            std::u16string_view text;
            // A word with no stored text is not blank, while one stored with an empty text is.
            return store && store->FindView(token, &text) && IsWhiteSpaceText(text);
        }
        default:
            return false;
    }
}
