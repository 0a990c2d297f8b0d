/*
 * Reads an item reference in one left-to-right pass, base first, then register digit, offset and
 * feature name, and locates the operator that may follow it. The name scan in ivget stops at the
 * same characters that operator_offset looks for, so operator_parse can be applied to the text
 * from out.end on.
 */
#include "je-engine/structure/item_reference.h"

#include <cstdint>

#include "je-engine/structure/rule_values.h"

namespace je {
namespace {

constexpr std::size_t kOffsetChars = 50;

bool IsOperatorChar(char ch) {
    return ch == '!' || ch == '<' || ch == '=' || ch == '>' || ch == '?' || ch == '^';
}

}  // namespace

std::size_t operator_offset(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (IsOperatorChar(text[i])) return i;
    return std::string_view::npos;
}

// Two-character operators are tried first, since "!=" would otherwise be read as "!". A pair
// outside the table gives one character: "<=" yields "<".
std::string_view operator_parse(std::string_view text) {
    static const std::string_view kTwo[] = {"!=", "!<", "!>", "=="};
    for (const std::string_view op : kTwo)
        if (text.starts_with(op)) return op;
    if (!text.empty() && IsOperatorChar(text[0])) return text.substr(0, 1);
    return {};
}

int ivget(std::string_view text, ItemReference& out) {
    out = ItemReference{};
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) return 4;
    // Without this test the "s" of "setf" would be taken for the base of the first item.
    if (text.substr(i).starts_with("setf")) return 4;
    switch (text[i]) {
        case '*':
            out.base = ItemBase::kCurrent;
            ++i;
            break;
        case 's':
            out.base = ItemBase::kFirst;
            ++i;
            break;
        case 'e':
            out.base = ItemBase::kLast;
            ++i;
            break;
        case 'r':
            out.base = ItemBase::kRegister;
            ++i;
            // Any other digit is left for the offset: "r2" sets reg 2, while "r4" keeps reg 0 and
            // starts the offset text with "4".
            if (i < text.size() && text[i] >= '1' && text[i] <= '3') out.reg = text[i++] - '0';
            break;
        default:
            return 4;
    }
    const std::size_t from = i;
    while (i < text.size() && text[i] != '.' && text[i] != '%') {
        // The offset text may hold 50 characters; a 51st makes the reference malformed.
        if (i - from >= kOffsetChars) return 4;
        ++i;
    }
    if (i >= text.size()) return 4;
    std::int16_t offset = 0;
    if (read_score_value(offset, text.substr(from, i - from)) != 0) return 4;
    out.offset = offset;
    if (text[i] == '%') {
        out.end = i;
        return 1;
    }
    ++i;
    while (i < text.size() && !IsOperatorChar(text[i]) && text[i] != ',' && text[i] != ')') {
        if (text[i] != ' ') out.name += text[i];
        ++i;
    }
    out.end = i;
    return out.name.empty() ? 4 : 0;
}

}  // namespace je
