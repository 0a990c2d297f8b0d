// The translation options the transfer is steered by, numbered as the tree
// rules' gates test them: 1 politeness, 2 the pronoun you, 3-30 the
// auxiliary-verb renderings, 31-35 the technical fields four to a value; and
// the show-GLOM flag.
#pragma once

#include <array>
#include <cstdint>

#include "ej-engine/transfer/transfer_table_layout.h"

namespace ej {

struct TreeRule;

inline constexpr std::uint32_t kPolitenessDa = 21;
inline constexpr std::uint32_t kPolitenessDesu = 22;
inline constexpr std::uint32_t kPolitenessDearu = 23;

struct TransferOptions {
    std::uint32_t politeness = kPolitenessDesu;
    std::uint32_t you = 1;  // 0 include, 1 remove (the default style leaves it out)
    // 1-based position in the choice list; 0 automatic.
    std::array<std::uint32_t, transfer_layout::kAuxiliaryOptionCount> auxiliary{};
    std::array<bool, transfer_layout::kTechnicalFieldCount> technical{};
    bool showGlom = false;

    // The value of option 1 to 35 as the gates number them.
    std::uint32_t Option(int position) const;
};

// Whether the rule's politeness and you flags, option gates and technical
// fields all hold under the options.
bool RuleOptionsHold(const TreeRule& rule, const TransferOptions& options);

}  // namespace ej
