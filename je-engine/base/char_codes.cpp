/*
 * Converts Japanese text between Shift-JIS, EUC-JP and escape-coded JIS, and between half-width
 * and full-width characters, and adds small string helpers. Character routines write a two-byte
 * result, and text routines walk a string and call them, with a high byte normally starting a
 * pair. EUC is JIS with both high bits set, so the paths between Shift-JIS and EUC run through
 * JIS. codeMode in the engine state steers the input and output functions: with 1 they convert
 * from and to Shift-JIS, otherwise the text keeps its code. It must therefore be set before they
 * are called.
 */
#include "je-engine/base/char_codes.h"

#include <array>
#include <cstdio>
#include <new>

#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "platform/win32/codepage.h"

namespace je {
namespace {

// Plain, voiced and semi-voiced Shift-JIS forms of the half-width katakana
// 0xA1-0xDF (JIS X 0201 order); 0 where JIS X 0208 has no such character.
struct KanaForms {
    // The index is the half-width byte minus 0xA1: 0xB3 (ウ) is entry 18, whose voiced form is
    // 0x8394 (ヴ).
    unsigned short plain, voiced, semiVoiced;
};
constexpr std::array<KanaForms, 63> kHalfwidthKana = {{
    {0x8142, 0, 0},           {0x8175, 0, 0},           {0x8176, 0, 0},
    {0x8141, 0, 0},           {0x8145, 0, 0},           {0x8392, 0, 0},
    {0x8340, 0, 0},           {0x8342, 0, 0},           {0x8344, 0, 0},
    {0x8346, 0, 0},           {0x8348, 0, 0},           {0x8383, 0, 0},
    {0x8385, 0, 0},           {0x8387, 0, 0},           {0x8362, 0, 0},
    {0x815B, 0, 0},           {0x8341, 0, 0},           {0x8343, 0, 0},
    {0x8345, 0x8394, 0},      {0x8347, 0, 0},           {0x8349, 0, 0},
    {0x834A, 0x834B, 0},      {0x834C, 0x834D, 0},      {0x834E, 0x834F, 0},
    {0x8350, 0x8351, 0},      {0x8352, 0x8353, 0},      {0x8354, 0x8355, 0},
    {0x8356, 0x8357, 0},      {0x8358, 0x8359, 0},      {0x835A, 0x835B, 0},
    {0x835C, 0x835D, 0},      {0x835E, 0x835F, 0},      {0x8360, 0x8361, 0},
    {0x8363, 0x8364, 0},      {0x8365, 0x8366, 0},      {0x8367, 0x8368, 0},
    {0x8369, 0, 0},           {0x836A, 0, 0},           {0x836B, 0, 0},
    {0x836C, 0, 0},           {0x836D, 0, 0},           {0x836E, 0x836F, 0x8370},
    {0x8371, 0x8372, 0x8373}, {0x8374, 0x8375, 0x8376}, {0x8377, 0x8378, 0x8379},
    {0x837A, 0x837B, 0x837C}, {0x837D, 0, 0},           {0x837E, 0, 0},
    {0x8380, 0, 0},           {0x8381, 0, 0},           {0x8382, 0, 0},
    {0x8384, 0, 0},           {0x8386, 0, 0},           {0x8388, 0, 0},
    {0x8389, 0, 0},           {0x838A, 0, 0},           {0x838B, 0, 0},
    {0x838C, 0, 0},           {0x838D, 0, 0},           {0x838F, 0, 0},
    {0x8393, 0, 0},           {0x814A, 0, 0},           {0x814B, 0, 0},
}};

// The ASCII symbols and their row-1 cells, in ASCII order.
constexpr std::string_view kSymbols = " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
// Parallel to kSymbols, so both must keep the same order and length. Cells are 7-bit: '!' at index
// 1 has 0x2A and becomes 0xA1AA in EUC.
constexpr std::array<Byte, 33> kSymbolCells = {0x21, 0x2A, 0x49, 0x74, 0x70, 0x73, 0x75, 0x47, 0x4A,
                                               0x4B, 0x76, 0x5C, 0x24, 0x5D, 0x25, 0x3F, 0x27, 0x28,
                                               0x63, 0x61, 0x64, 0x29, 0x77, 0x4E, 0x6F, 0x4F, 0x30,
                                               0x32, 0x2E, 0x50, 0x43, 0x51, 0x31};

struct CodeToAscii {
    unsigned short code;
    char ascii;
};
// Read as ASCII only in the direction full-width to ASCII.
constexpr std::array<CodeToAscii, 8> kExtraSymbols = {{{0xA1CC, '['},
                                                       {0xA1CD, ']'},
                                                       {0xA1D8, '"'},
                                                       {0xA1D9, '"'},
                                                       {0xA1DA, '['},
                                                       {0xA1DB, ']'},
                                                       {0xA8A1, '-'},
                                                       {0xA8AC, '-'}}};
// Row-1 characters that word texts read as ASCII (alternative quotes and
// brackets included; no yen sign, circumflex, grave or overline).
constexpr std::array<CodeToAscii, 35> kWordSymbols = {{
    {0xA1A1, ' '}, {0xA1A4, ','}, {0xA1A5, '.'}, {0xA1A7, ':'},  {0xA1A8, ';'},  {0xA1A9, '?'},
    {0xA1AA, '!'}, {0xA1B2, '_'}, {0xA1BF, '/'}, {0xA1C3, '|'},  {0xA1C6, '\''}, {0xA1C7, '\''},
    {0xA1C8, '"'}, {0xA1C9, '"'}, {0xA1CA, '('}, {0xA1CB, ')'},  {0xA1CE, '['},  {0xA1CF, ']'},
    {0xA1D0, '{'}, {0xA1D1, '}'}, {0xA1D2, '<'}, {0xA1E3, '<'},  {0xA1D3, '>'},  {0xA1E4, '>'},
    {0xA1DC, '+'}, {0xA1DD, '-'}, {0xA1E1, '='}, {0xA1F0, '$'},  {0xA1F3, '%'},  {0xA1F4, '#'},
    {0xA1F5, '&'}, {0xA1F6, '*'}, {0xA1F7, '@'}, {0x0000, '\0'}, {0x0000, '\0'},
}};

char look_up(const auto& table, unsigned code) {
    for (const CodeToAscii& row : table)
        if (row.code != 0 && row.code == code) return row.ascii;
    return 0;
}

void put16(unsigned code, Byte out[2]) {
    out[0] = static_cast<Byte>(code >> 8);
    out[1] = static_cast<Byte>(code);
}

void append2(std::string& out, const Byte pair[2]) {
    out.push_back(static_cast<char>(pair[0]));
    out.push_back(static_cast<char>(pair[1]));
}

// Reads 0 past the end, so callers can look at the next byte without a bounds check.
Byte at(std::string_view text, std::size_t pos) {
    return pos < text.size() ? static_cast<Byte>(text[pos]) : 0;
}

// Position of a Shift-JIS trail byte among the 188 of one lead byte.
int trail_index(Byte trail) { return trail < 0x7F ? trail - 0x40 : trail - 0x41; }
// Inverse of trail_index. 0x7F is not a trail byte, so index 62 gives 0x7E and 63 gives 0x80.
Byte trail_of_index(int index) {
    return static_cast<Byte>(index < 63 ? index + 0x40 : index + 0x41);
}

// Each two-byte character that toAscii reads as a byte becomes that byte.
template <class ToAscii>
std::string pairs_to_ascii(std::string_view text, ToAscii toAscii) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!is_high(text[i]) || i + 1 == text.size()) {
            out.push_back(text[i]);
            continue;
        }
        const Byte ascii = toAscii(at(text, i), at(text, i + 1));
        if (ascii != 0)
            out.push_back(static_cast<char>(ascii));
        else
            out.append(text.substr(i, 2));
        ++i;
    }
    return out;
}

}  // namespace

Byte halfwidth_kana_of(unsigned sjisCode) {
    for (std::size_t i = 0; i < kHalfwidthKana.size(); ++i)
        if (kHalfwidthKana[i].plain == sjisCode) return static_cast<Byte>(0xA1 + i);
    return 0;
}

// Maps the IBM extension characters at 0xFA40 to 0xFC4B to their NEC codes. Note that trail comes
// before lead here, unlike in nec_to_ibm_ext. Returns 0 and leaves out alone for other codes.
int ibm_ext_to_nec(Byte trail, Byte lead, Byte out[2]) {
    if (lead < 0xFA || lead > 0xFC || trail < 0x40 || trail > 0xFC || trail == 0x7F) return 0;
    if (lead == 0xFC && trail > 0x4B) return 0;
    // A running number over the three lead bytes, 188 to each. It falls into blocks that lie apart
    // in the NEC codes: 0xFA40 is 0 and gives 0xEEEF, 0xFA4A is 0x0A and gives 0x8754, 0xFA5C is
    // 0x1C and gives 0xED40.
    const int index = (lead - 0xFA) * 188 + trail_index(trail);
    if (index <= 0x09) {
        put16(0xEEEF + index, out);
    } else if (index <= 0x13) {
        put16(0x8754 + index - 0x0A, out);
    } else if (index <= 0x17) {
        put16(0xEEF9 + index - 0x14, out);
    } else if (index <= 0x1B) {
        constexpr unsigned kSpecial[] = {0x878A, 0x8782, 0x8784, 0x879A};
        put16(kSpecial[index - 0x18], out);
    } else {
        const int nec = index - 0x1C;
        out[0] = static_cast<Byte>(0xED + nec / 188);
        out[1] = trail_of_index(nec % 188);
    }
    return 1;
}

// Undoes the blocks at 0xED40 to 0xEEFC; a code outside them, 0x8754 for one, is copied unchanged.
// The result is 1 in both cases.
int nec_to_ibm_ext(Byte lead, Byte trail, Byte out[2]) {
    const unsigned code = lead << 8 | trail;
    int index;
    if (code >= 0xEEEF && code <= 0xEEF8) {
        index = code - 0xEEEF;
    } else if (code >= 0xEEF9 && code <= 0xEEFC) {
        index = 0x14 + code - 0xEEF9;
    } else if (code >= 0xED40 && code <= 0xEEEC && trail != 0x7F) {
        index = 0x1C + (lead - 0xED) * 188 + trail_index(trail);
    } else {
        out[0] = lead;
        out[1] = trail;
        return 1;
    }
    out[0] = static_cast<Byte>(0xFA + index / 188);
    out[1] = trail_of_index(index % 188);
    return 1;
}

// Shift-JIS lead bytes from 0xF0 lie beyond the 94 JIS rows, so IBM extension characters take
// their NEC code first: 0xFA5C becomes 0xED40, which has a row. out is written even when the
// result reports that there is none.
int sjis_char_to_jis(Byte lead, Byte trail, Byte out[2]) {
    Byte nec[2];
    if (lead >= 0xFA && lead <= 0xFC && ibm_ext_to_nec(trail, lead, nec)) {
        lead = nec[0];
        trail = nec[1];
    }
    const JisCode jis = ShiftJisToJis(lead, trail);
    out[0] = jis.row;
    out[1] = jis.cell;
    return jis.inJisRows;
}

// Masking the high bits lets both EUC and 7-bit JIS in. Outside 0x21 to 0x7E the masked bytes are
// returned with 0. NEC codes under 0xED and 0xEE come out as IBM extension codes, the reverse of
// sjis_char_to_jis.
int euc_char_to_sjis(Byte first, Byte second, Byte out[2]) {
    const int j1 = first & 0x7F;
    const int j2 = second & 0x7F;
    if (j1 < 0x21 || j1 > 0x7E || j2 < 0x21 || j2 > 0x7E) {
        out[0] = static_cast<Byte>(j1);
        out[1] = static_cast<Byte>(j2);
        return 0;
    }
    const auto sjis = JisToShiftJis(static_cast<BYTE>(j1), static_cast<BYTE>(j2));
    if (sjis[0] == 0xED || sjis[0] == 0xEE) return nec_to_ibm_ext(sjis[0], sjis[1], out);
    out[0] = sjis[0];
    out[1] = sjis[1];
    return 1;
}

// form is 0 for plain, 1 for voiced, 2 for semi-voiced. A kana without that form gives 0 and
// leaves out untouched, which halfwidth_kana_to_sjis uses to decide whether a sound mark joins.
int halfwidth_kana_voiced(Byte halfwidth, int form, Byte out[2]) {
    if (!is_halfwidth_kana(halfwidth) || form < 0 || form > 2) return 0;
    const KanaForms& forms = kHalfwidthKana[halfwidth - 0xA1];
    const unsigned code = form == 0 ? forms.plain : form == 1 ? forms.voiced : forms.semiVoiced;
    if (code == 0) return 0;
    put16(code, out);
    return 1;
}

// Returns the bytes consumed, 0 when pos holds no half-width kana. 0xB6 0xDE (カ and its mark)
// takes 2 bytes and gives 0x834B; 0xB1 has no voiced form, so in 0xB1 0xDE it is converted alone
// and the mark is left for the next call.
int halfwidth_kana_to_sjis(std::string_view text, std::size_t pos, Byte out[2]) {
    const Byte b = at(text, pos);
    if (!is_halfwidth_kana(b)) return 0;
    const Byte mark = at(text, pos + 1);
    if ((mark == 0xDE && halfwidth_kana_voiced(b, 1, out)) ||
        (mark == 0xDF && halfwidth_kana_voiced(b, 2, out)))
        return 2;
    halfwidth_kana_voiced(b, 0, out);
    return 1;
}

// Returns the bytes consumed or -1. Half-width kana go first because they are single bytes;
// whatever else stands at pos is taken as a pair, so the caller must handle ASCII itself.
int sjis_char_to_euc(std::string_view text, std::size_t pos, Byte out[2]) {
    Byte sjis[2];
    int used = halfwidth_kana_to_sjis(text, pos, sjis);
    if (used == 0) {
        if (pos + 1 >= text.size()) return -1;
        sjis[0] = at(text, pos);
        sjis[1] = at(text, pos + 1);
        used = 2;
    }
    if (!sjis_char_to_jis(sjis[0], sjis[1], out)) return -1;
    out[0] |= 0x80;
    out[1] |= 0x80;
    return used;
}

void halfwidth_kana_to_fullwidth(Byte halfwidth, Byte out[2]) {
    Byte sjis[2];
    if (!halfwidth_kana_voiced(halfwidth, 0, sjis)) {
        put16(0xA1A1, out);
        return;
    }
    sjis_char_to_jis(sjis[0], sjis[1], out);
    out[0] |= 0x80;
    out[1] |= 0x80;
}

// Letters and digits keep their code in row 3: 'A' (0x41) gives 0xA3C1. Symbols go through the
// table, and a control character becomes the full-width space.
void ascii_char_to_fullwidth(Byte ascii, Byte out[2]) {
    if ((ascii >= '0' && ascii <= '9') || (ascii >= 'A' && ascii <= 'Z') ||
        (ascii >= 'a' && ascii <= 'z')) {
        out[0] = 0xA3;
        out[1] = ascii | 0x80;
        return;
    }
    const std::size_t symbol = kSymbols.find(static_cast<char>(ascii));
    out[0] = 0xA1;
    out[1] = symbol == std::string_view::npos || ascii == 0 ? 0xA1 : kSymbolCells[symbol] | 0x80;
}

Byte fullwidth_to_ascii(Byte first, Byte second) {
    if (first == 0xA3) return second & 0x7F;
    if (first == 0xA1)
        for (std::size_t i = 0; i < kSymbolCells.size(); ++i)
            if ((kSymbolCells[i] | 0x80) == second) return static_cast<Byte>(kSymbols[i]);
    return 0;
}

Byte fullwidth_symbol_to_ascii(Byte first, Byte second) {
    if (first != 0xA1 && first != 0xA8) return 0;
    return static_cast<Byte>(look_up(kExtraSymbols, first << 8 | second));
}

Byte fullwidth_word_char_to_ascii(Byte first, Byte second) {
    if (first == 0xA3 && second >= 0xB0 && second <= 0xFA) return second & 0x7F;
    return static_cast<Byte>(look_up(kWordSymbols, first << 8 | second));
}

// The output is as long as the input: pairs give pairs, and a lone high byte at the end is copied.
// The result of sjis_char_to_jis is not consulted.
std::string sjis_text_to_euc(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!is_high(text[i]) || i + 1 == text.size()) {
            out.push_back(text[i]);
            continue;
        }
        Byte jis[2];
        sjis_char_to_jis(at(text, i), at(text, i + 1), jis);
        jis[0] |= 0x80;
        jis[1] |= 0x80;
        append2(out, jis);
        ++i;
    }
    return out;
}

// size counts one byte more than the text may fill, hence the 2 and 3 in the checks: with size 4 a
// two-byte character and one ASCII letter fit. Returns -2 when room runs out and -1 for an
// unconvertible character; out then holds the part done so far.
int sjis_text_to_euc_bounded(std::string_view text, std::string& out, std::size_t size) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        if (!is_high(text[i])) {
            if (out.size() + 2 > size) return -2;
            out.push_back(text[i++]);
            continue;
        }
        if (out.size() + 3 > size) return -2;
        Byte euc[2];
        const int used = sjis_char_to_euc(text, i, euc);
        if (used < 0) return -1;
        append2(out, euc);
        i += used;
    }
    return 0;
}

std::string euc_text_to_sjis(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!is_high(text[i])) {
            out.push_back(text[i]);
            continue;
        }
        if (i + 1 == text.size()) break;
        Byte sjis[2];
        euc_char_to_sjis(at(text, i), at(text, i + 1), sjis);
        append2(out, sjis);
        ++i;
    }
    return out;
}

std::string ascii_text_to_fullwidth(std::string_view text, bool dropLoneLead) {
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_high(text[i])) {
            if (i + 1 == text.size()) {
                if (!dropLoneLead) out.push_back(text[i]);
                break;
            }
            out.append(text.substr(i, 2));
            ++i;
            continue;
        }
        Byte wide[2];
        ascii_char_to_fullwidth(at(text, i), wide);
        append2(out, wide);
    }
    return out;
}

std::string fullwidth_text_to_ascii(std::string_view text) {
    return pairs_to_ascii(text, [](Byte first, Byte second) {
        const Byte ascii = fullwidth_to_ascii(first, second);
        return ascii != 0 ? ascii : fullwidth_symbol_to_ascii(first, second);
    });
}

// Turns escape-coded JIS into EUC. ESC $ switches to two-byte mode and ESC ( or ESC + back; the
// escapes are removed, and in two-byte mode bytes get their high bit: ESC $ B 0x24 0x22 gives 0xA4
// 0xA2 (あ).
void strip_jis_escapes(std::string& text) {
    constexpr char kEsc = 0x1B;
    std::string out;
    bool kanji = false;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == kEsc) {
            const char next = i + 1 < text.size() ? text[i + 1] : '\0';
            const char third = i + 2 < text.size() ? text[i + 2] : '\0';
            if (next == '$') {
                kanji = true;
                i += (third == '@' || third == 'B') ? 3 : 2;
            } else if (next == '(') {
                kanji = false;
                i += 3;
            } else if (next == '+') {
                kanji = false;
                i += 2;
            } else {
                i += 2;
            }
            continue;
        }
        Byte b = static_cast<Byte>(text[i++]);
        // Must precede the last step, which adds 0x40 to control bytes: a tab would become 'I' and
        // a carriage return 'M'.
        if (b == '\t') b = ' ';
        if (b == '\r') b = '\n';
        if (kanji) b |= 0x80;
        if (b != '\n' && (b & 0x60) == 0) b |= 0x40;
        out.push_back(static_cast<char>(b));
    }
    text = std::move(out);
}

void squeeze_spaces(std::string& text, std::string_view delimiters) {
    // Delimiters are single bytes; the bytes of a two-byte character are none.
    auto isDelimiter = [&](char c) {
        return c != '\0' && !is_high(c) && delimiters.find(c) != std::string_view::npos;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            std::size_t end = text.find_first_not_of(' ', i);
            if (end == std::string::npos) end = text.size();
            // A run of blanks shrinks to one, and to none at the start of the text or beside a
            // delimiter: with "," as delimiter "a , b  c" gives "a,b c". A run at the end leaves
            // one blank unless a delimiter precedes it.
            const bool keep = !out.empty() && !isDelimiter(out.back()) &&
                              !(end < text.size() && isDelimiter(text[end]));
            if (keep) out.push_back(' ');
            i = end;
            continue;
        }
        const std::size_t width = is_high(text[i]) && i + 1 < text.size() ? 2 : 1;
        out.append(text, i, width);
        i += width;
    }
    text = std::move(out);
}

int set_io_code_mode(int mode) {
    if (mode != 0 && mode != 1) {
        engine_error_set(200);
        return 200;
    }
    engine_state().codeMode = mode;
    return 0;
}

std::string input_to_euc(std::string_view text) {
    return engine_state().codeMode == 1 ? sjis_text_to_euc(text) : std::string(text);
}

int input_normalize(std::string& text) {
    try {
        // The conversion is complete before text is replaced, so text is unchanged if memory runs
        // out.
        if (engine_state().codeMode == 1) text = sjis_text_to_euc(text);
    } catch (const std::bad_alloc&) {
        engine_error_set(kErrorOutOfMemory);
        return 1;
    }
    for (char& c : text) {
        const Byte b = static_cast<Byte>(c);
        // Tab, line feed, form feed and carriage return are kept; 11, the vertical tab, becomes a
        // line feed.
        if (b == 7 || b == 8 || (b >= 14 && b <= 31) || b == 127)
            c = ' ';
        else if (b == 11)
            c = '\n';
    }
    return 0;
}

int convert_output_code(std::string& text) {
    if (engine_state().codeMode != 1) return 0;
    try {
        text = euc_text_to_sjis(text);
    } catch (const std::bad_alloc&) {
        engine_error_set(kErrorOutOfMemory);
        return -1;
    }
    return 0;
}

// Adds a carriage return before each line feed, also where one already stands, so it should run
// once on a text.
void newline_to_crlf(std::string& text) {
    if (engine_state().codeMode != 1) return;
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    text = std::move(out);
}

// Counts in Shift-JIS text. The byte after a lead byte is skipped, because trail bytes can fall in
// the range of half-width kana.
int count_halfwidth_kana(std::string_view text) {
    if (engine_state().codeMode != 1) return 0;
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Byte b = at(text, i);
        if (is_halfwidth_kana(b))
            ++count;
        else if (b & 0x80)
            ++i;
    }
    return count;
}

int count_single_width(std::string_view text) {
    const int mode = engine_state().codeMode;
    if (mode != 0 && mode != 1) return 0;
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Byte b = at(text, i);
        if (!(b & 0x80) || (mode == 1 && is_halfwidth_kana(b)))
            ++count;
        else
            ++i;
    }
    return count;
}

int text_is_ascii(std::string_view text, int flag) {
    if (flag != 1) return 0;
    for (char c : text)
        if (is_high(c)) return 0;
    return 1;
}

// Accepts text made of two-byte characters alone: ASCII fails, and so does an odd length, because
// at() supplies 0 as the missing second byte. stopped, which may be null, receives the offset of
// the first bad pair or the text's length.
int euc_text_check(std::string_view text, std::size_t* stopped) {
    std::size_t i = 0;
    int result = 0;
    for (; i < text.size(); i += 2) {
        const Byte first = at(text, i);
        const Byte second = at(text, i + 1);
        // Rows 0xA9 to 0xAF are refused, and hiragana row 0xA4 ends at 0xF3.
        const bool firstOk = (first >= 0xA1 && first <= 0xA8) || (first >= 0xB0 && first <= 0xFE);
        const bool secondOk = second >= 0xA1 && second <= 0xFE && (first != 0xA4 || second < 0xF4);
        if (!firstOk || !secondOk) {
            result = 1;
            break;
        }
    }
    if (stopped) *stopped = i;
    return result;
}

std::size_t skip_spaces(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        if (text[pos] == ' ')
            ++pos;
        else if (at(text, pos) == 0xA1 && at(text, pos + 1) == 0xA1)
            pos += 2;
        else
            break;
    }
    return pos;
}

std::string fullwidth_string_to_ascii(std::string_view text) {
    return pairs_to_ascii(text, fullwidth_word_char_to_ascii);
}

namespace {
void report_illegal_euc(std::string_view text) {
    std::fprintf(stderr, "illegal EUC string:%.*s\n", static_cast<int>(text.size()), text.data());
}
// Two-byte steps overshoot the end exactly when the last lead byte has no partner: 0xA4 0xA2 0xA4
// goes 2, 4 against a length of 3.
bool ends_in_lone_lead(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) i += is_high(text[i]) ? 2 : 1;
    return i > text.size();
}
}  // namespace

// The report does not stop the conversion, which then leaves the lone byte out.
std::string ascii_string_to_fullwidth(std::string_view text) {
    if (ends_in_lone_lead(text)) report_illegal_euc(text);
    return ascii_text_to_fullwidth(text, true);
}

std::string euc_string_to_sjis(std::string_view text) {
    if (ends_in_lone_lead(text)) report_illegal_euc(text);
    return euc_text_to_sjis(text);
}

std::string output_string_code(std::string_view text) {
    return engine_state().codeMode == 1 ? euc_string_to_sjis(text) : std::string(text);
}

// Returns the number of strings, not the length of the result. out is cleared first, so it must
// not be an element of list.
std::size_t join_strings(const std::vector<std::string>& list, std::string_view separator,
                         std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out.append(separator);
        out.append(list[i]);
    }
    return list.size();
}

// An empty piece is kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty string.
// text must not point into out, which is cleared first.
std::size_t split_string(std::string_view text, std::string_view separator,
                         std::vector<std::string>& out) {
    out.clear();
    // find with an empty separator would hit at start without advancing, so the loop would not
    // end.
    if (separator.empty()) {
        out.emplace_back(text);
        return 1;
    }
    for (std::size_t start = 0;;) {
        const std::size_t hit = text.find(separator, start);
        out.emplace_back(text.substr(
            start, hit == std::string_view::npos ? std::string_view::npos : hit - start));
        if (hit == std::string_view::npos) break;
        start = hit + separator.size();
    }
    return out.size();
}

}  // namespace je
