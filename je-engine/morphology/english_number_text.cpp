/*
 * Adapts the kanji numerals of the tables to the number converter, which then writes the English
 * lines for a EUC text.
 */
#include "je-engine/morphology/english_number_text.h"

#include "je-engine/lookup/euc_char.h"
#include "je-engine/lookup/fullwidth_ascii.h"

namespace je {

namespace {

char FullWidth(const char* character) {
    return FullWidthToAscii(EucCode(std::string_view(character, 2), 0));
}

}  // namespace

EnglishNumberText::EnglishNumberText(const BunsetsuTables& tables) {
    if (!tables.Loaded()) return;
    // Unloaded tables leave the list empty. Each code is split high byte first, 0xB0EC into B0 EC,
    // and the texts are copied.
    for (const KanjiNumeral& numeral : tables.KanjiNumerals()) {
        const char character[] = {static_cast<char>(numeral.numeral >> 8),
                                  static_cast<char>(numeral.numeral & 0xFF)};
        numbers_.kanji.push_back(
            {std::string(character, 2), numeral.numeralClass, std::string(numeral.text)});
    }
}

std::string EnglishNumberText::operator()(std::string_view euc) const {
    NumberServices services;
    services.fullWidthToAscii = FullWidth;
    std::string out;
    english_number_words(numbers_, services, std::string(euc), out);
    return out;
}

}  // namespace je
