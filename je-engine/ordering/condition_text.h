// What the conditions of the ordering and filtering rules write alike: the
// prefixes an item or position condition may start with (a register, "r:"
// for the plain one, "r1:" to "r3:", and a direction, '>' after, '<' before)
// and the operands that name no word.
#pragma once

#include <string>
#include <string_view>

#include "je-engine/ordering/ordering_interpreter.h"
#include "je-engine/rules/property_area.h"

namespace je {

struct ConditionPrefix {
    int registerFlag = -1;  // -1 none, 0 plain, 1..3 numbered
    int direction = 0;      // 1 after, -1 before, 0 none
};

// Reads the prefixes off the front of text.
inline ConditionPrefix TakeConditionPrefix(std::string_view& text) {
    ConditionPrefix prefix;
    if (text.starts_with("r:")) {
        prefix.registerFlag = 0;
        text.remove_prefix(2);
    } else if (text.size() >= 3 && text[0] == 'r' && text[1] >= '1' && text[1] <= '3' &&
               text[2] == ':') {
        prefix.registerFlag = text[1] - '0';
        text.remove_prefix(3);
    }
    if (!text.empty() && (text[0] == '>' || text[0] == '<')) {
        prefix.direction = text[0] == '>' ? 1 : -1;
        text.remove_prefix(1);
    }
    return prefix;
}

// An operand that names no word: "text", `text` (written in parentheses),
// $Setting (upper case first: the caller's settings) or $property (the
// current property area). kNotLiteral for anything else (an item reference).
enum class LiteralOperand { kNotLiteral, kHolds, kFails, kError };
LiteralOperand ReadLiteralOperand(std::string_view text, const OrderSetting& setting,
                                  PropArea* area, std::string& value);

}  // namespace je
