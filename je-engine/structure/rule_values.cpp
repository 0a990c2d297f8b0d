/*
 * Parses the small text values that rules use and compares them. ListElements turns a list text
 * into elements, and the list functions work on its result; text_compare picks one of them, a
 * wildcard match or an ending test by operator. Result senses differ: the two compare functions
 * return 0 when the condition holds, whereas list_contains, same_ending and words_intersect return
 * 1 for yes, so text_compare has to translate. No state is kept between calls.
 */
#include "je-engine/structure/rule_values.h"

#include <algorithm>

#include "je-engine/base/wildcard.h"

namespace je {
namespace {

constexpr std::size_t kElementBytes = 39;
constexpr std::size_t kListElements = 29;
// Joining cuts at this many bytes, parentheses included. ListElements can still read a cut text,
// because it accepts the end of the text in place of the closing parenthesis.
constexpr std::size_t kListTextBytes = 399;

// Trying both directions lets the wildcard stand on either side, so "a*" matches "abc" whichever
// list it comes from.
bool ElementsMatch(const std::string& a, const std::string& b) {
    return WildcardMatches(a, b) || WildcardMatches(b, a);
}

void JoinList(const std::vector<std::string>& elements, std::string& out) {
    out = "(";
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) out += ';';
        out += elements[i];
    }
    out += ')';
    if (out.size() > kListTextBytes) out.resize(kListTextBytes);
}

}  // namespace

std::vector<std::string> ListElements(std::string_view text) {
    std::vector<std::string> elements;
    // One semicolon anywhere makes blanks ordinary characters: "(a b;c)" gives "a b" and "c",
    // while "(a b)" gives "a" and "b".
    const bool semicolons = text.find(';') != std::string_view::npos;
    const bool spaces = !semicolons && text.find(' ') != std::string_view::npos;
    const bool parens = !text.empty() && text[0] == '(';
    if (!semicolons && !spaces && !parens) {
        if (!text.empty()) elements.emplace_back(text.substr(0, kElementBytes));
        return elements;
    }
    std::size_t i = parens ? 1 : 0;
    while (i < text.size() && elements.size() < kListElements) {
        if (spaces)
            while (i < text.size() && text[i] == ' ') ++i;
        std::size_t end = i;
        while (end < text.size() && text[end] != ';' && text[end] != ')' &&
               !(spaces && text[end] == ' '))
            ++end;
        // An empty element ends the list, so "(a;;b)" yields just "a" and "()" yields nothing.
        if (end == i) break;
        // The cut shortens the stored element, not the scan: end still points at the separator, so
        // the bytes cut off are not read as another element.
        elements.emplace_back(text.substr(i, std::min(end - i, kElementBytes)));
        if (end >= text.size() || text[end] == ')') break;
        i = end + 1;
    }
    return elements;
}

// An empty b gives 1, since it has no element that could fail.
int list_contains(std::string_view a, std::string_view b) {
    const auto listA = ListElements(a);
    for (const std::string& element : ListElements(b)) {
        const bool found = std::any_of(listA.begin(), listA.end(), [&](const std::string& e) {
            return ElementsMatch(e, element);
        });
        if (!found) return 0;
    }
    return 1;
}

// Elements are compared exactly here, without wildcards. Those of a keep their order and new ones
// of b follow. Both inputs are copied into strings before out is written, so out may be the very
// string that a or b views.
void list_union(std::string_view a, std::string_view b, std::string& out) {
    auto elements = ListElements(a);
    for (const std::string& element : ListElements(b)) {
        if (std::find(elements.begin(), elements.end(), element) == elements.end())
            elements.push_back(element);
    }
    JoinList(elements, out);
}

void list_intersection(std::string_view a, std::string_view b, std::string& out) {
    const auto listA = ListElements(a);
    std::vector<std::string> common;
    for (const std::string& element : ListElements(b)) {
        if (std::find(listA.begin(), listA.end(), element) != listA.end())
            common.push_back(element);
    }
    out.clear();
    // Without this test an empty result would be written as "()" instead of an empty text.
    if (!common.empty()) JoinList(common, out);
}

int same_ending(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return 0;
    const std::string_view shorter = a.size() < b.size() ? a : b;
    const std::string_view longer = a.size() < b.size() ? b : a;
    const std::size_t n = shorter.size();
    if (n <= 1) return 0;
    if (longer.substr(longer.size() - n) == shorter) return 1;
    const auto lead = static_cast<std::uint8_t>(shorter[n - 2]);
    const auto trail = static_cast<std::uint8_t>(shorter[n - 1]);
    // The texts are EUC-JP, where kanji have lead bytes from 0xB0 up; two characters of row 0xA1
    // are treated like them. One shared final kanji is enough for a match.
    const bool kanji = lead >= 0xB0 || (lead == 0xA1 && (trail == 0xB9 || trail == 0xB5));
    if (kanji) return longer.substr(longer.size() - 2) == shorter.substr(n - 2) ? 1 : 0;
    // Other endings need two shared characters, four bytes. At four bytes or fewer the
    // whole-suffix test above has already decided.
    if (n >= 5) return longer.substr(longer.size() - 4) == shorter.substr(n - 4) ? 1 : 0;
    return 0;
}

// When the value is not present, "!", "!>" and "!<" hold and the positive operators fail. "!="
// ignores the flag and compares the value it was given. The operator ">" asks that value contain
// every element of operand, "<" the reverse.
int text_compare(std::string_view value, std::string_view operand, std::string_view op,
                 bool present) {
    bool holds = false;
    if (op == "=")
        holds = present && WildcardMatches(value, operand);
    else if (op == "!=")
        holds = !WildcardMatches(value, operand);
    else if (op == ">")
        holds = present && list_contains(value, operand) == 1;
    else if (op == "<")
        holds = present && list_contains(operand, value) == 1;
    else if (op == "!>")
        holds = !present || list_contains(value, operand) == 0;
    else if (op == "!<")
        holds = !present || list_contains(operand, value) == 0;
    else if (op == "==")
        holds = present && same_ending(value, operand) == 1;
    else if (op == "!")
        holds = !present;
    else if (op == "^")
        holds = present && words_intersect(value, operand) == 1;
    // An unknown operator leaves holds false and so fails with 1.
    return holds ? 0 : 1;
}

int num_compare(int a, int b, std::string_view op) {
    bool holds = false;
    if (op == "=")
        holds = a == b;
    else if (op == "!=")
        holds = a != b;
    else if (op == ">")
        holds = a > b;
    else if (op == "<")
        holds = a < b;
    else if (op == ">=")
        holds = a >= b;
    else if (op == "<=")
        holds = a <= b;
    return holds ? 0 : 1;
}

// On failure out is left unchanged. An empty text or a lone sign gives 0.
int read_score_value(std::int16_t& out, std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int value = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') return 3;
        // The mask wraps the number to 16 bits at each digit, which also keeps the int from
        // overflowing: "70000" becomes 4464, and "40000" becomes -25536 after the cast.
        value = (value * 10 + (ch - '0')) & 0xFFFF;
    }
    out = static_cast<std::int16_t>(negative ? -value : value);
    return 0;
}

// Words are compared whole, so "ab" and "b" do not meet. The views point into a and b and are used
// within this call only.
int words_intersect(std::string_view a, std::string_view b) {
    const auto words = [](std::string_view text) {
        std::vector<std::string_view> out;
        std::size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && text[i] == ' ') ++i;
            std::size_t end = i;
            while (end < text.size() && text[end] != ' ') ++end;
            if (end > i) out.push_back(text.substr(i, end - i));
            i = end;
        }
        return out;
    };
    const auto wordsB = words(b);
    for (const std::string_view word : words(a)) {
        if (std::find(wordsB.begin(), wordsB.end(), word) != wordsB.end()) return 1;
    }
    return 0;
}

bool copy_counted_text(std::string& out, const std::uint8_t* stored, std::size_t size,
                       std::size_t& used) {
    if (size < 1) return false;
    std::size_t length = stored[0];
    std::size_t from = 1;
    if (length == 255) {
        if (size < 3) return false;
        length = static_cast<std::size_t>(stored[1]) << 8 | stored[2];
        from = 3;
    }
    // Subtracting on the right avoids an overflow in from + length; the checks above ensure that
    // size is at least from.
    if (length > size - from) return false;
    out.assign(reinterpret_cast<const char*>(stored + from), length);
    // A stored text may carry its own terminator.
    if (const auto nul = out.find('\0'); nul != std::string::npos) out.resize(nul);
    // The full stored length is counted even if the text was cut at a terminator, so a reader of
    // consecutive texts lands on the next one. For {255, 0, 2, 'x', 'y'} it is 3 + 2 = 5.
    used = from + length;
    return true;
}

}  // namespace je
