// The pattern transfer: the head word of an applied translation pattern
// takes, in the transfer's lexical pass, the rule its pattern's texts make,
// so that the pattern's target words replace the words it matched.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "je-engine/patterns/pattern_matching.h"
#include "je-engine/patterns/pattern_rule_texts.h"
#include "je-engine/transfer/transfer_state.h"

namespace je {

// The head word's info word keeps the pattern ID in its low bits.
inline constexpr std::uint32_t kPtnIdMask = 0x7FFFF;

// The rule of the sentence's saved pattern with that headword and ID: 0, or
// -1 when there is none or its texts or tables do not fit the transfer's.
int ptn_transfer_rule(const PatternMatchTables& tables, std::string_view headword, std::int32_t id,
                      TransferRule& rule, const PatternTextDiagnostics& diagnostics = {});

// The transfer's pattern-rule service over the sentence's matches: a head
// word finds its pattern by its surface and the ID in its dictionary number.
// The tables outlive the service.
std::function<std::vector<TransferRule>(const NodeFeatures& word)> ptn_head_rules(
    const PatternMatchTables& tables, const PatternTextDiagnostics& diagnostics = {});

// A bank loaded from the structure keeps no dictionary numbers: the head
// words of the selected match take its pattern's identity again.
void ptn_bank_head_ids(const PatternMatchTables& tables, PropArea& area, TreeTables& bank);

}  // namespace je
