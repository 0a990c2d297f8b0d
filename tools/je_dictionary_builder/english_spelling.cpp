#include "tools/je_dictionary_builder/english_spelling.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <utility>

namespace je {
namespace {

// Supplementary characters are three bytes: 0x8F, then row and cell.
constexpr std::uint8_t kSupplementary = 0x8F;
constexpr std::uint8_t kCapitalsRow = 0xAA;  // Á À Ä ... Ź Ž Ż
constexpr std::uint8_t kSmallRow = 0xAB;     // á à ä ... ź ž ż, cell for cell
constexpr std::uint8_t kLettersRow = 0xA9;   // Æ Đ Ħ ... ß ŧ þ
constexpr std::uint8_t kFirstCell = 0xA1;

// The plain letter of cells 0xA1..0xF7 of the accented rows.
constexpr std::string_view kAccentedBase =
    "AAAAAAAAAACCCCCDEEEEEEEEGGGGGHIIIIIIIIIJKLLLNNNNOOOOOOOORRRSSSSTTUUUUUUUUUUUUUUUWYYYZZZ";

// The letters of their own, by cell from 0xA1; empty for an unused cell.
constexpr std::array<std::string_view, 48> kOwnLetters = {
    "AE", "D",  "",   "H", "",   "IJ", "",  "L",
    "L",  "",   "NG", "O", "OE", "",   "T", "TH",  // 0xA1..
    "",   "",   "",   "",  "",   "",   "",  "",
    "",   "",   "",   "",  "",   "",   "",  "",  // 0xB1..
    "ae", "d",  "d",  "h", "i",  "ij", "k", "l",
    "l",  "'n", "ng", "o", "oe", "ss", "t", "th",
};

// Cells the accented rows leave empty: no capital ǵ, no small ģ, and the
// dotless ı is a letter of its own.
bool Used(std::uint8_t row, std::uint8_t cell) {
    if (row == kCapitalsRow) return cell != 0xB9;
    return cell != 0xBC && cell != 0xC4;
}

std::optional<std::string> Spelling(std::uint8_t row, std::uint8_t cell) {
    if (cell < kFirstCell) return std::nullopt;
    const std::size_t at = cell - kFirstCell;
    if (row == kLettersRow) {
        if (at >= kOwnLetters.size() || kOwnLetters[at].empty()) return std::nullopt;
        return std::string(kOwnLetters[at]);
    }
    if ((row != kCapitalsRow && row != kSmallRow) || at >= kAccentedBase.size() ||
        !Used(row, cell)) {
        return std::nullopt;
    }
    const char letter = kAccentedBase[at];
    return std::string(1, row == kSmallRow ? static_cast<char>(letter - 'A' + 'a') : letter);
}

}  // namespace

std::optional<std::string> EnglishSpelling(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (byte < 0x80) {
            out += text[i++];
        } else if (byte >= 0xA1 && byte != 0xFF && i + 1 < text.size() &&
                   static_cast<std::uint8_t>(text[i + 1]) >= 0xA1 &&
                   static_cast<std::uint8_t>(text[i + 1]) != 0xFF) {
            out += text.substr(i, 2);
            i += 2;
        } else if (byte == kSupplementary && i + 2 < text.size()) {
            const auto letter = Spelling(static_cast<std::uint8_t>(text[i + 1]),
                                         static_cast<std::uint8_t>(text[i + 2]));
            if (!letter) return std::nullopt;
            out += *letter;
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::string AmericanSpelling(std::string text) {
    // Parts of words, replaced wherever they stand (colours, decolourize,
    // kilometre); grey only as a word of its own (not greyhound).
    static constexpr std::pair<std::string_view, std::string_view> kParts[] = {
        {"colour", "color"},   {"neighbour", "neighbor"}, {"behaviour", "behavior"},
        {"favour", "favor"},   {"honour", "honor"},       {"armour", "armor"},
        {"labour", "labor"},   {"centre", "center"},      {"metre", "meter"},
        {"litre", "liter"},    {"fibre", "fiber"},        {"catalogue", "catalog"},
        {"isation", "ization"}};
    for (const auto& [british, american] : kParts)
        for (std::size_t at = text.find(british); at != std::string::npos;
             at = text.find(british, at + american.size())) {
            text.replace(at, british.size(), american);
            // centred: "centered"
            if (british.ends_with("re") && text.compare(at + american.size(), 1, "d") == 0)
                text.insert(at + american.size(), "e");
        }
    const auto letter = [&](std::size_t at) {
        return at < text.size() && std::isalpha(static_cast<unsigned char>(text[at]));
    };
    for (std::size_t at = text.find("grey"); at != std::string::npos;
         at = text.find("grey", at + 4))
        if ((at == 0 || !letter(at - 1)) && (!letter(at + 4) || text.compare(at + 4, 1, "s") == 0 ||
                                             text.compare(at + 4, 2, "ed") == 0))
            text[at + 2] = 'a';
    return text;
}

}  // namespace je
