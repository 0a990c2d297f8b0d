// The characters some analysis passes begin at, found in one walk of the
// sentence: a word's surface is a piece of the sentence, so a pass whose
// character the sentence lacks would find nothing to do.
#pragma once

#include <string_view>

namespace je {

struct SentenceTriggers {
    bool digit = false;          // a full-width digit: edge digits, years
    bool katakana = false;       // row 0xA5: the katakana unknown-word rules, アン
    bool middleDot = false;      // "・": middle dots between katakana, number ranges
    bool wave = false;           // "〜": number expressions
    bool alnum = false;          // rows 0xA3 and 0xA6: letter and garbage runs
    bool marker = false;         // a lead byte below 0xA0: marker words
    bool openParen = false;      // "（": katakana explained by letters or in parentheses
    bool openBracket = false;    // the opening brackets of bracketed letters
    bool apostrophe = false;     // "’", "‘", "´": words with an apostrophe
    bool doubledSymbol = false;  // a symbol of row 0xA1 twice: separator runs
};

// The triggers of a sentence of two-byte characters (lead byte first); a
// last odd byte is no character.
SentenceTriggers FindSentenceTriggers(std::string_view chars);

}  // namespace je
