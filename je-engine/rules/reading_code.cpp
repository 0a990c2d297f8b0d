/*
 * Converts EUC-JP readings to a one-byte-per-character code and back. Both directions rest on one
 * table, built on first use and only read afterwards; kana skip its reverse map because their code
 * is simply the low byte of the EUC character. Encoding folds katakana and "v" spellings into
 * hiragana codes, so decoding returns the folded form and not the original spelling. An optional
 * prefix and a literal form are set off by the bytes 0x02 and 0x01, which no character uses as its
 * code.
 */
#include "je-engine/rules/reading_code.h"

#include <array>
#include <cstring>
#include <unordered_map>

namespace {

constexpr std::uint8_t kPrefixMark = 0x02;
constexpr std::uint8_t kLiteralMark = 0x01;

// EUC-JP character of every code byte; 0 for a byte that is no code.
struct DecodeTable {
    std::array<std::uint16_t, 256> euc{};
    std::unordered_map<std::uint16_t, std::uint8_t> code;  // symbols, letters, digits

    // The first loop fills only the decoding side, as reading_encode derives kana codes itself.
    // Capitals, digits, small letters, small Greek letters and symbols go through Add, which fills
    // both sides.
    DecodeTable() {
        for (int c = 0xA1; c <= 0xF3; ++c) euc[c] = static_cast<std::uint16_t>(0xA400 | c);
        for (int c = 0x81; c <= 0x9A; ++c) Add(c, 0xA300 | (c | 0xC0));
        for (int c = 0xF4; c <= 0xFA; ++c) Add(c, 0xA3B0 + (c - 0xF4));
        for (int c = 0x77; c <= 0x79; ++c) Add(c, 0xA3B7 + (c - 0x77));
        // "a" and "b" stand apart from c-z, whose codes are 0x03-0x1A: in that sequence they would
        // get 0x01 and 0x02, the literal and prefix marks.
        Add(0xFB, 0xA3E1);
        Add(0xA0, 0xA3E2);
        for (int c = 0x03; c <= 0x1A; ++c) Add(c, 0xA300 | (c | 0xE0));
        for (int c = 0x41; c <= 0x58; ++c) Add(c, 0xA600 | (c | 0x80));
        static constexpr std::uint16_t kSymbols[][2] = {
            {0x21, 0xA1A5}, {0x22, 0xA1A1}, {0x23, 0xA1A6}, {0x24, 0xA1F5}, {0x25, 0xA1D6},
            {0x26, 0xA1D7}, {0x27, 0xA1FD}, {0x28, 0xA1E1}, {0x29, 0xA1A7}, {0x2A, 0xA6A4},
            {0x2B, 0xA6B2}, {0x2C, 0xA2AB}, {0x2D, 0xA2AA}, {0x2E, 0xA1C8}, {0x2F, 0xA1C9},
            {0x30, 0xA1AA}, {0x31, 0xA1A8}, {0x32, 0xA1F7}, {0x33, 0xA1C6}, {0x34, 0xA1C7},
            {0x35, 0xA1A2}, {0x36, 0xA1FB}, {0x37, 0xA1BD}, {0x38, 0xA1A9}, {0x9B, 0xA1F6},
            {0x9C, 0xA1DC}, {0x9D, 0xA1DD}, {0x9E, 0xA1F3}, {0x9F, 0xA1BF}, {0xFC, 0xA1CA},
            {0xFD, 0xA1CB}, {0xFE, 0xA1BC}, {0xFF, 0xA1A4}};
        for (const auto& [c, e] : kSymbols) Add(c, e);
    }
    void Add(int c, int e) {
        euc[c] = static_cast<std::uint16_t>(e);
        code[static_cast<std::uint16_t>(e)] = static_cast<std::uint8_t>(c);
    }
};

const DecodeTable& Table() {
    // Built once, on the first call; C++ guarantees this initialization also when threads arrive
    // together.
    static const DecodeTable table;
    return table;
}

constexpr std::uint16_t kVoicingMark = 0xA1AB;
constexpr std::uint16_t kHiraganaU = 0xA4A6;
constexpr std::uint16_t kKatakanaU = 0xA5A6;
constexpr std::uint16_t kKatakanaVu = 0xA5F4;
constexpr std::uint8_t kBu = 0xD6;

// ば, び, べ, ぼ for the small vowel cells ぁ/ァ, ぃ/ィ, ぇ/ェ, ぉ/ォ; 0 otherwise.
std::uint8_t VoicedLabial(std::uint16_t character, std::uint8_t smallVowelRow) {
    // The small vowel must come from the row the caller passes, so ウ゛ェ becomes べ while ウ゛ぇ stays ぶ
    // followed by ぇ.
    if ((character >> 8) != smallVowelRow) return 0;
    switch (character & 0xFF) {
        case 0xA1:
            return 0xD0;
        case 0xA3:
            return 0xD3;
        case 0xA7:
            return 0xD9;
        case 0xA9:
            return 0xDC;
        default:
            return 0;
    }
}

// Reads the two-byte character at `pos`, 0 when there is none.
std::uint16_t CharAt(const std::uint8_t* text, std::size_t size, std::size_t pos) {
    // Returning 0 past the end lets the encoder look one or two characters ahead without its own
    // bounds checks.
    if (pos + 1 >= size || text[pos] < 0x80 || text[pos + 1] < 0x80) return 0;
    return static_cast<std::uint16_t>((text[pos] << 8) | text[pos + 1]);
}

// These ASCII signs share the codes of their full-width forms, so "%" decodes as "％". Other ASCII,
// letters, digits and spaces included, gives 0 and is refused.
std::uint8_t AsciiCode(char c) {
    switch (c) {
        case '%':
            return 0x9E;
        case '*':
            return 0x9B;
        case '+':
            return 0x9C;
        case ',':
            return 0xFF;
        case '-':
            return 0x9D;
        case '.':
            return 0x21;
        case '/':
            return 0x9F;
        default:
            return 0;
    }
}

void AppendPrefix(const char* prefix, std::string& output) {
    // An empty prefix writes no marks at all. The prefix itself must not contain 0x02, since
    // readers take the first one after the opening mark as the end.
    if (prefix == nullptr || *prefix == '\0') return;
    output += static_cast<char>(kPrefixMark);
    output += prefix;
    output += static_cast<char>(kPrefixMark);
}

// Position behind the prefix; `prefixEnd` the closing mark. -1 when unclosed.
long SkipPrefix(const std::uint8_t* coded, std::size_t length, std::size_t& prefixEnd) {
    // For 02 'p' 'r' 02 the closing mark is at 3 and the reading starts at 4. Without an opening
    // mark both values are 0.
    prefixEnd = 0;
    if (length == 0 || coded[0] != kPrefixMark) return 0;
    const void* close = std::memchr(coded + 1, kPrefixMark, length - 1);
    if (close == nullptr) return -1;
    prefixEnd = static_cast<std::size_t>(static_cast<const std::uint8_t*>(close) - coded);
    return static_cast<long>(prefixEnd + 1);
}

}  // namespace

int reading_encode(const char* eucText, const char* prefix, std::string& output) {
    // Output is appended to, so the count is taken from here and includes the prefix with its
    // marks.
    const std::size_t start = output.size();
    AppendPrefix(prefix, output);
    const auto* text = reinterpret_cast<const std::uint8_t*>(eucText);
    const std::size_t size = std::strlen(eucText);
    const DecodeTable& table = Table();
    std::size_t pos = 0;
    while (pos < size) {
        if (text[pos] < 0x80) {
            const std::uint8_t code = AsciiCode(static_cast<char>(text[pos]));
            if (code == 0) return -1;
            output += static_cast<char>(code);
            ++pos;
            continue;
        }
        const std::uint16_t character = CharAt(text, size, pos);
        if (character == 0) return -1;
        const std::uint8_t row = character >> 8;
        const std::uint8_t cell = character & 0xFF;
        std::uint8_t code = 0;
        std::size_t used = 2;
        // This test must come before the plain kana branch, which would encode the う alone and
        // leave ゛ behind, a character without a code. Six bytes are used when a small vowel joins
        // in (う゛ぃ to び), four when not (う゛ to ぶ).
        if ((character == kHiraganaU || character == kKatakanaU) &&
            CharAt(text, size, pos + 2) == kVoicingMark) {
            code = VoicedLabial(CharAt(text, size, pos + 4), row);
            used = code != 0 ? 6 : 4;
            if (code == 0) code = kBu;
        } else if (character == kKatakanaVu) {
            // ヴ is cell 0xF4, outside the kana range below, and already carries its voicing, so
            // the small vowel is the very next character.
            code = VoicedLabial(CharAt(text, size, pos + 2), 0xA5);
            used = code != 0 ? 4 : 2;
            if (code == 0) code = kBu;
        } else if (row == 0xA5 && (cell == 0xF5 || cell == 0xF6)) {
            // Small ヵ and ヶ have no hiragana cell within the coded range; both become か.
            code = 0xAB;
        } else if ((row == 0xA4 || row == 0xA5) && cell >= 0xA1 && cell <= 0xF3) {
            // Dropping the row is what folds the scripts: カ (A5AB) and か (A4AB) both give 0xAB.
            code = cell;
        } else if (auto found = table.code.find(character); found != table.code.end()) {
            code = found->second;
        }
        if (code == 0) return -1;
        output += static_cast<char>(code);
        pos += used;
    }
    return static_cast<int>(output.size() - start);
}

int reading_literal_form(const char* text, const char* second, const char* prefix,
                         std::string& output) {
    // Unlike reading_encode, this replaces the output, so the returned length is that of the whole
    // string.
    output.clear();
    AppendPrefix(prefix, output);
    output += static_cast<char>(kLiteralMark);
    output += text;
    output += ',';
    output += second;
    return static_cast<int>(output.size());
}

int tw_decode_text(std::string& output, const std::uint8_t* coded, std::size_t length) {
    output.clear();
    std::size_t prefixEnd = 0;
    const long start = SkipPrefix(coded, length, prefixEnd);
    if (start < 0) return -1;
    std::size_t pos = static_cast<std::size_t>(start);
    // The literal mark counts only directly at the start of the reading. What follows is copied
    // unchanged up to a NUL or the given length, without the table.
    if (pos < length && coded[pos] == kLiteralMark) {
        for (++pos; pos < length && coded[pos] != 0; ++pos) output += static_cast<char>(coded[pos]);
        return 0;
    }
    const DecodeTable& table = Table();
    for (; pos < length; ++pos) {
        const std::uint16_t character = table.euc[coded[pos]];
        // Characters decoded before the bad byte stay in the output.
        if (character == 0) return -1;
        output += static_cast<char>(character >> 8);
        output += static_cast<char>(character & 0xFF);
    }
    return 0;
}

int tw_marked_prefix(std::string& output, const std::uint8_t* coded, std::size_t length) {
    output.clear();
    std::size_t prefixEnd = 0;
    if (SkipPrefix(coded, length, prefixEnd) < 0) return -1;
    // The closing mark's index is one more than the prefix length, because the opening mark sits
    // at 0.
    if (prefixEnd > 0) output.assign(reinterpret_cast<const char*>(coded) + 1, prefixEnd - 1);
    return 0;
}
