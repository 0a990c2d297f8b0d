/*
 * Recognises the markers that open list items, such as "1.2", "a)" or "(iv)". The predicates work
 * on ASCII text: those for delimited items strip the brackets or the final mark and pass the rest
 * to ItemBody. item_marker_kind first turns a two-byte EUC token into ASCII and then asks them in
 * a fixed order, answering with a tag or an empty string.
 */
#include "je-engine/morphology/item_markers.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "je-engine/lookup/fullwidth_ascii.h"

namespace je {
namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Groups separated by "." or "-": at most `firstMax` characters in the first,
// `laterMax` in the others, each character accepted by `member`.
template <typename Member>
bool Groups(std::string_view s, std::size_t firstMax, std::size_t laterMax, Member member) {
    std::size_t group = 0;
    bool first = true;
    for (char c : s) {
        if (c == '.' || c == '-') {
            first = false;
            group = 0;
            continue;
        }
        if (!member(c) || ++group > (first ? firstMax : laterMax)) return false;
    }
    return true;
}

// Vendor row 13: circled numbers 1..20 and Roman numerals I..X.
bool IsNumberedSymbol(std::uint16_t euc) { return euc >= 0xADA1 && euc <= 0xADBE; }

}  // namespace

int is_open_bracket(char c) { return c == '(' || c == '<' || c == '[' || c == '{'; }
int is_close_bracket(char c) { return c == ')' || c == '>' || c == ']' || c == '}'; }

// Checks the letters and not their order, so "iix" passes; an empty string passes too.
int is_roman_numeral(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) {
        return c == 'I' || c == 'V' || c == 'X' || c == 'i' || c == 'v' || c == 'x';
    });
}

int is_all_digits(std::string_view s) { return std::all_of(s.begin(), s.end(), Digit); }

int is_dotted_number(std::string_view s) {
    // The digit is asked for separately because Groups alone would accept "-" or an empty string.
    return std::any_of(s.begin(), s.end(), Digit) && Groups(s, 4, 2, Digit);
}

int is_mixed_item(std::string_view s) {
    const bool separator = s.find_first_of(".-") != std::string_view::npos;
    const bool digit = std::any_of(s.begin(), s.end(), Digit);
    const bool letter = std::any_of(s.begin(), s.end(), Letter);
    return separator && digit && letter &&
           Groups(s, 2, 2, [](char c) { return Digit(c) || Letter(c); });
}

// A leading digit demands digits throughout: "a1" passes and "1a" does not.
int is_alnum_item(std::string_view s) {
    if (!s.empty() && Digit(s[0])) return is_all_digits(s);
    return std::all_of(s.begin(), s.end(), [](char c) { return Digit(c) || Letter(c); });
}

int has_one_letter(std::string_view s) { return std::count_if(s.begin(), s.end(), Letter) == 1; }

namespace {
// With shortIsEnough one character of any kind will do, but longer digit runs are refused: "12:"
// is no item while "12)" is one.
bool ItemBody(std::string_view s, bool shortIsEnough) {
    return (shortIsEnough && s.size() < 2) || is_roman_numeral(s) ||
           (is_alnum_item(s) && has_one_letter(s)) || (!shortIsEnough && is_all_digits(s));
}
}  // namespace

int is_period_item(std::string_view s) {
    if (s.size() < 2 || (s.back() != '.' && s.back() != ':')) return 0;
    return ItemBody(s.substr(0, s.size() - 1), true);
}

int is_closed_item(std::string_view s) {
    if (s.size() < 2 || !is_close_bracket(s.back())) return 0;
    return ItemBody(s.substr(0, s.size() - 1), false);
}

int is_bracketed_item(std::string_view s) {
    if (s.size() < 2 || !is_open_bracket(s.front()) || !is_close_bracket(s.back())) return 0;
    return ItemBody(s.substr(1, s.size() - 2), false);
}

// Bracket pairs such as "(a)" are not accepted here; is_bracket_marker takes those.
int is_list_marker(std::string_view s) {
    return s == "*" || s == "-" || is_closed_item(s) || is_dotted_number(s) || is_period_item(s) ||
           is_mixed_item(s);
}

int is_bracket_marker(std::string_view s) { return is_bracketed_item(s) || is_closed_item(s); }

int is_bullet_char(std::uint16_t code) {
    // Setting both high bits lets JIS and EUC codes share one table: 0x2126 becomes 0xA1A6.
    const std::uint16_t euc = code | 0x8080;
    static constexpr std::array<std::uint16_t, 13> kBullets = {
        0xA1BB, 0xA1A6, 0xA1F9, 0xA1FA, 0xA1FB, 0xA1FC, 0xA1FD,
        0xA1FE, 0xA2A1, 0xA2A2, 0xA2A3, 0xA2A8, 0xADE4};  // 〇・☆★○●◎◇◆□■※℡
    return std::find(kBullets.begin(), kBullets.end(), euc) != kBullets.end() ||
           IsNumberedSymbol(euc);
}

std::string item_marker_kind(std::string_view token) {
    std::string ascii;
    bool kana = false;
    const std::size_t characters = token.size() / 2;
    for (std::size_t i = 0; i + 1 < token.size(); i += 2) {
        const auto euc = static_cast<std::uint16_t>(static_cast<std::uint8_t>(token[i]) << 8 |
                                                    static_cast<std::uint8_t>(token[i + 1]));
        char c = 0;
        if ((euc >> 8) == 0xA5) {
            // Any katakana stands in as one letter, so the ASCII tests apply to it: ア) becomes
            // "A)" and yields "*ka*", while two katakana make two letters and fail.
            c = 'A';
            kana = true;
        } else {
            c = FullWidthToAscii(euc);
        }
        if (c == 0) {
            // A character without an ASCII form rules the token out, unless it is a numbered
            // symbol standing alone.
            return characters == 1 && IsNumberedSymbol(euc) ? "*nu*" : "";
        }
        if (c != ' ') ascii += c;
    }
    if (ascii.empty()) return "";
    // Must come before the item tests, since "1." satisfies both and has to give "*nu*". A
    // bracketed number such as "(1)" is not dotted and gives "*al*".
    if (is_dotted_number(ascii)) return "*nu*";
    if (is_bracketed_item(ascii) || is_closed_item(ascii) || is_period_item(ascii)) {
        return kana ? "*ka*" : "*al*";
    }
    return "";
}

}  // namespace je
