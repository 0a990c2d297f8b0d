/*
 * Checks property text, made of atoms and of lists such as (name item), and matches it against
 * patterns. The checker walks the text in one loop with a nesting depth instead of recursion,
 * while the matcher calls itself for what follows a star. Both step over two-byte EUC characters
 * as pairs. PropItemLength does no checking and relies on text already found valid.
 */
#include "je-engine/rules/property_text.h"

namespace {

bool IsEucByte(unsigned char byte) { return byte >= 0xA1 && byte <= 0xFE; }

// Length of the atom at `pos` (0 when there is none or it is malformed).
std::size_t AtomLength(std::string_view text, std::size_t pos, bool pattern) {
    std::size_t end = pos;
    while (end < text.size()) {
        const auto byte = static_cast<unsigned char>(text[end]);
        if (IsPropNameChar(byte) || (pattern && byte == '*')) {
            ++end;
        } else if (IsEucByte(byte)) {
            // Both bytes must lie in A1 to FE: A4 A2 passes, a lone A4 spoils the whole atom.
            if (end + 1 >= text.size() || !IsEucByte(static_cast<unsigned char>(text[end + 1])))
                return 0;
            end += 2;
        } else if (byte == ' ' || byte == '(' || byte == ')') {
            break;
        } else {
            return 0;
        }
    }
    return end - pos;
}

}  // namespace

bool PropTextValid(std::string_view text, bool pattern, bool* atomFree) {
    if (atomFree != nullptr) *atomFree = true;
    std::size_t pos = 0;
    std::size_t depth = 0;
    while (true) {
        // At the start of an item.
        bool afterList = false;
        if (pos < text.size() && text[pos] == '(') {
            const std::size_t name = AtomLength(text, pos + 1, pattern);
            if (name == 0) return false;
            pos += 1 + name;
            // A list needs an item after its name, so (a) fails here.
            if (pos >= text.size() || text[pos] != ' ') return false;
            ++pos;
            ++depth;
            continue;
        }
        const std::size_t atom = AtomLength(text, pos, pattern);
        if (atom == 0) return false;
        // Atoms inside lists do not count, and the flag has meaning only when the call returns
        // true.
        if (depth == 0 && atomFree != nullptr) *atomFree = false;
        pos += atom;
        // After an item: close lists, then find the next one.
        while (true) {
            if (pos == text.size()) return depth == 0;
            if (text[pos] == ')') {
                if (depth == 0) return false;
                --depth;
                ++pos;
                afterList = true;
                continue;
            }
            break;
        }
        if (text[pos] == '(' && afterList) continue;
        if (text[pos] != ' ') return false;
        if (afterList && pos + 1 < text.size() && text[pos + 1] == '(') return false;
        // After a trailing space the next round finds no atom and refuses the text.
        ++pos;
    }
}

bool prop_value_glob(std::string_view text, std::string_view pattern) {
    const std::size_t star = pattern.find('*');
    if (star == std::string_view::npos) return text == pattern;
    if (text.substr(0, star) != pattern.substr(0, star)) return false;
    std::size_t rest = star;
    while (rest < pattern.size() && pattern[rest] == '*') ++rest;
    if (rest == pattern.size()) return true;
    const std::string_view tail = pattern.substr(rest);
    std::size_t pos = star;
    while (true) {
        // Tries the tail at each end the star's run can have, shortest first: with a*b on abcb, b
        // fails against bcb and cb, then fits the last b.
        if (prop_value_glob(text.substr(pos), tail)) return true;
        if (pos >= text.size()) return false;
        const auto byte = static_cast<unsigned char>(text[pos]);
        // Skipping the pair whole keeps the tail from being compared from its second byte.
        if (IsEucByte(byte) && pos + 1 < text.size() &&
            IsEucByte(static_cast<unsigned char>(text[pos + 1])))
            pos += 2;
        else if (IsPropNameChar(byte))
            ++pos;
        else
            return false;
    }
}

std::size_t PropItemLength(std::string_view text) {
    if (text.empty() || text[0] != '(') {
        const std::size_t end = text.find_first_of(" ()");
        return end == std::string_view::npos ? text.size() : end;
    }
    std::size_t depth = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (text[pos] == '(') ++depth;
        // Valid text never closes more than it opened, so the unsigned depth cannot wrap below
        // zero.
        if (text[pos] == ')' && --depth == 0) return pos + 1;
    }
    return text.size();
}
