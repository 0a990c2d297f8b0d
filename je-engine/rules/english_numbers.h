// Numbers in English: a source number (full-width digits, kanji numerals,
// separators, a decimal point) as digits, grouped digits, English words and a
// scale form, offered as target-word candidates, and the final forms of
// numeral target words.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/rules/property_area.h"

// The number tables of the conjugation file: kanji numerals with their class
// (0 a digit, higher a larger unit) and value text, and the English number
// words by key (a digit and NUL, two digits, or 255 and a digit count for a
// scale word), with the word for hundred.
struct NumberTables {
    struct KanjiNumeral {
        std::string character;  // two EUC-JP bytes
        int numeralClass;
        std::string value;
    };
    std::vector<KanjiNumeral> kanji;
    std::map<std::string, std::string> words;
    std::string hundred;
};

class NumberTablesError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the tables from the sections of the conjugation file ("kandic" and
// "kanbuf", "numdic" and "numbuf", "numtwo"); throws NumberTablesError when an
// entry or offset leaves its section.
NumberTables ReadNumberTables(std::string_view kandic, std::string_view kanbuf,
                              std::string_view numdic, std::string_view numbuf,
                              std::uint8_t numtwo);

// What the conversion uses of other parts of the engine.
struct NumberServices {
    // The ASCII character of a full-width character (two EUC bytes), or 0.
    char (*fullWidthToAscii)(const char* character) = nullptr;
    // True for numerals, letters, kana, kanji and the other ordinary kinds.
    bool (*ordinaryCharacter)(const char* character) = nullptr;
    // The source-to-target word conversion of a source text.
    std::string (*sourceToTarget)(const std::string& source) = nullptr;
};

struct NumberForms {
    std::string digits;
    std::string grouped;
    std::string words;
    std::string converted;
};

inline constexpr std::size_t kNumberFormLimit = 600;

// 0 when the text converted character by character, 1 when it was read as a
// kanji numeral (the digit form is empty when that failed).
int number_forms(const NumberTables& tables, const NumberServices& services,
                 const std::string& eucText, NumberForms& forms);
// The candidate lines of the number as a target-word list text; returns 0.
int english_number_words(const NumberTables& tables, const NumberServices& services,
                         const std::string& eucText, std::string& out);
// English words of a digit string, groups joined as British English writes
// them ("one thousand and one", "twelve thousand, three hundred and
// forty-five"); 0, or -1 when a word is missing or the result exceeds 600 bytes.
int number_words(const NumberTables& tables, const std::string& digits, std::string& out);
int kanji_number_digits(const NumberTables& tables, const NumberServices& services,
                        const std::string& eucText, std::string& out);

// The final form of a numeral target word (part of speech beginning "dig")
// by the properties of its cell and its class letters.
void numeral_form(PropArea& area, std::int16_t cell, const std::string& pos,
                  const std::string& classLetters, std::string& word);
// The plural of a counter word (part of speech beginning "digc" or "digw"):
// the entry's first explicit form, its class letter, or with a digit marker
// in the class text the irregular row of word + "&". `irregularPlural` gives
// the first form of a row, empty when there is none.
void counter_plural(const std::string& numberCode, const std::string& classText,
                    const std::string& firstForm,
                    const std::function<std::string(const std::string& key)>& irregularPlural,
                    std::string& word);
// "st", "nd", "rd" or "th" for the digits; numbers ending in 11, 12 or 13 take "th".
std::string ordinal_suffix(const std::string& digits);
