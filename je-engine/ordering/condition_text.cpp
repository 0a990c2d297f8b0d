/*
 * Turns one operand into text according to its first character: a double quote, a '$' or a
 * backquote selects the form. Other text comes back as kNotLiteral with value untouched, so the
 * caller can go on to try it as an item reference.
 */
#include "je-engine/ordering/condition_text.h"

namespace je {

LiteralOperand ReadLiteralOperand(std::string_view text, const OrderSetting& setting,
                                  PropArea* area, std::string& value) {
    if (text.empty()) return LiteralOperand::kError;
    if (text[0] == '"') {
        const std::size_t close = text.find('"', 1);
        if (close == std::string_view::npos) return LiteralOperand::kError;
        value = text.substr(1, close - 1);
        return LiteralOperand::kHolds;
    }
    if (text[0] == '$') {
        std::string name;
        for (std::size_t i = 1; i < text.size() && text[i] != ' ' && text[i] != ')'; ++i)
            name += text[i];
        if (name.empty()) return LiteralOperand::kError;
        if (name[0] >= 'A' && name[0] <= 'Z') {
            const auto found = setting ? setting(name) : std::nullopt;
            if (!found) return LiteralOperand::kFails;
            value = *found;
            return LiteralOperand::kHolds;
        }
        // A nonzero result from the property lookup makes the condition fail; it is not reported
        // as an error.
        if (area == nullptr || prop_get_current(*area, name.c_str(), value) != 0)
            return LiteralOperand::kFails;
        return LiteralOperand::kHolds;
    }
    if (text[0] == '`') {
        const std::size_t close = text.find('`', 1);
        // Both `ab` and an unclosed `ab give (ab): unlike the double quote, a missing end is
        // accepted here.
        value =
            "(" +
            std::string(text.substr(1, close == std::string_view::npos ? text.npos : close - 1)) +
            ")";
        return LiteralOperand::kHolds;
    }
    return LiteralOperand::kNotLiteral;
}

}  // namespace je
