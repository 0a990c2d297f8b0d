/*
 * Decides whether a tree rule may apply under the chosen translation options. RuleOptionsHold
 * treats the rule's flag bits, gate words and technical-field bits as demands joined by "and": the
 * first that fails ends the test, and a rule with no demands holds. Flags and gates read the
 * options through Option's numbering, while technical fields are read straight from their array.
 */
#include "ej-engine/transfer/translation_options.h"

#include <algorithm>
#include <bit>

#include "ej-engine/transfer/transfer_tables.h"

namespace ej {

namespace tl = transfer_layout;

// A position outside the numbered options reads as 0, the same value as an automatic choice.
std::uint32_t TransferOptions::Option(int position) const {
    if (position == tl::kPolitenessOption) return politeness;
    if (position == tl::kYouOption) return you;
    const int aux = position - tl::kFirstAuxiliaryOption;
    if (aux >= 0 && aux < tl::kAuxiliaryOptionCount) return auxiliary[aux];
    // Options 31-35: four technical-field bytes to a value, the first in the low byte.
    const int group = position - (tl::kFirstAuxiliaryOption + tl::kAuxiliaryOptionCount);
    if (group < 0 || group * 4 >= tl::kTechnicalFieldCount) return 0;
    std::uint32_t value = 0;
    // With technical fields 0 and 2 set, position 31 gives 1 + 65536 = 65537.
    for (int i = 0; i < 4; ++i) value |= std::uint32_t{technical[group * 4 + i]} << (8 * i);
    return value;
}

bool RuleOptionsHold(const TreeRule& rule, const TransferOptions& options) {
    // Most rules ask for no option: they hold without reading any.
    if (rule.flags == 0 && rule.technical == 0 &&
        std::all_of(rule.gates.begin(), rule.gates.end(), [](std::uint16_t g) { return g == 0; }))
        return true;
    struct FlagRequirement {
        std::uint8_t bit;
        int option;
        std::uint32_t value;
    };
    static constexpr FlagRequirement kFlags[] = {
        {tl::rule::kPoliteDesu, tl::kPolitenessOption, kPolitenessDesu},
        {tl::rule::kPoliteDa, tl::kPolitenessOption, kPolitenessDa},
        {tl::rule::kPoliteDearu, tl::kPolitenessOption, kPolitenessDearu},
        {tl::rule::kYouIncluded, tl::kYouOption, 0},
        {tl::rule::kYouRemoved, tl::kYouOption, 1}};
    for (const FlagRequirement& flag : kFlags) {
        // A rule with two different politeness flags never holds, since one option value cannot
        // equal both.
        if ((rule.flags & flag.bit) && options.Option(flag.option) != flag.value) return false;
    }
    // Most of the rules that ask ask for politeness only: the gates are read when one is set.
    if (std::any_of(rule.gates.begin(), rule.gates.end(), [](std::uint16_t g) { return g != 0; })) {
        for (const tl::OptionGate& gate : tl::kOptionGates) {
            if ((rule.gates[gate.word] & gate.bit) && options.Option(gate.option) != gate.value) {
                return false;
            }
        }
    }
    constexpr std::uint32_t kFields = (std::uint32_t{1} << tl::kTechnicalFieldCount) - 1;
    // Subtracting 1 and masking clears the lowest set bit: 0b101 checks field 0, then 0b100 checks
    // field 2.
    for (std::uint32_t fields = rule.technical & kFields; fields != 0; fields &= fields - 1) {
        if (!options.technical[static_cast<std::size_t>(std::countr_zero(fields))]) return false;
    }
    return true;
}

}  // namespace ej
