// Values of TW and sw pairs (literal parts and node references joined by
// '+'), and the tests that pick rules for a node before any matching.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace je {

struct TransferState;

inline constexpr std::size_t kValueExpressionMax = 598;

int tw_value_expr(TransferState& state, std::string_view text, std::size_t& pos,
                  std::string_view feature, std::string& out, std::string& reference,
                  std::string& dicnum, bool& flag, int node);
// The case-label indexes of the two rows, looked up at load.
struct CaseLabelIndexes {
    int verb[4] = {-1, -1, -1, -1};
    int noun[4] = {-1, -1, -1, -1};
};
void node_case_mask(const TransferState& state, int node, std::uint8_t& mask);
int case_mask_match(const CaseLabelIndexes& indexes, std::uint8_t mask, int label, int sw);
int rule_label_pattern_test(std::string_view pattern, std::string_view label);

}  // namespace je
