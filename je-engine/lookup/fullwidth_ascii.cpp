/*
 * Turns a two-byte EUC-JP code into ASCII in two steps: arithmetic for digits and letters, then a
 * table search for symbols, with 0 for no match.
 */
#include "je-engine/lookup/fullwidth_ascii.h"

namespace je {

char FullWidthToAscii(std::uint16_t euc) {
    if ((euc >= 0xA3B0 && euc <= 0xA3B9) || (euc >= 0xA3C1 && euc <= 0xA3DA) ||
        (euc >= 0xA3E1 && euc <= 0xA3FA)) {
        // One subtraction serves all three ranges: 0xA3C1 minus 0xA380 is 0x41, 'A'. Codes in the
        // gaps between the ranges fall through and give 0.
        return static_cast<char>(euc - 0xA380);
    }
    struct Pair {
        std::uint16_t euc;
        char ascii;
    };
    // Several codes may share one character: 0xA1C6 and 0xA1C7 both give a plain single quote.
    static constexpr Pair kSymbols[] = {
        {0xA1A1, ' '}, {0xA1A4, ','},  {0xA1A5, '.'},  {0xA1A7, ':'}, {0xA1A8, ';'},
        {0xA1A9, '?'}, {0xA1AA, '!'},  {0xA1AD, '\''}, {0xA1AE, '`'}, {0xA1AF, '~'},
        {0xA1B0, '^'}, {0xA1B1, '~'},  {0xA1B2, '_'},  {0xA1BF, '/'}, {0xA1C0, '\\'},
        {0xA1C3, '|'}, {0xA1C6, '\''}, {0xA1C7, '\''}, {0xA1C8, '"'}, {0xA1C9, '"'},
        {0xA1CA, '('}, {0xA1CB, ')'},  {0xA1CE, '['},  {0xA1CF, ']'}, {0xA1D0, '{'},
        {0xA1D1, '}'}, {0xA1D2, '<'},  {0xA1D3, '>'},  {0xA1DC, '+'}, {0xA1DD, '-'},
        {0xA1E1, '='}, {0xA1E3, '<'},  {0xA1E4, '>'},  {0xA1F0, '$'}, {0xA1F3, '%'},
        {0xA1F4, '#'}, {0xA1F5, '&'},  {0xA1F6, '*'},  {0xA1F7, '@'},
    };
    // All the symbols lie in row 1: a kanji or kana is no symbol.
    if ((euc >> 8) != 0xA1) return 0;
    for (const auto& pair : kSymbols) {
        if (pair.euc == euc) return pair.ascii;
    }
    return 0;
}

}  // namespace je
