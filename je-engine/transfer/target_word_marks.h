// Who set a node's target word (stage, rule, variable), the choice between
// competing target words, reuse of target words for other occurrences of a
// dictionary word, the rule records of anchors, and the document field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace je {

struct TransferState;
struct TreeTables;

inline constexpr int kReuseEntries = 100;

struct TargetWordReuse {
    std::uint32_t dicnum = 0;
    std::string pos;  // at most 7 characters
    std::string text;
};

std::string_view settw_stage_name(const TransferState& state);
void tw_value_decode(std::string& value);
void tw_set_marked(TransferState& state, std::string_view variable, int node, std::string value,
                   std::string_view dicnum, std::string_view kind);
void rule_record_add(TransferState& state, int node);
void settw_choose(TransferState& state, int destination, int source);
void tcopynew(TransferState& state, bool choose);
void tw_reuse_add(TransferState& state, std::string_view pos, std::uint32_t dicnum,
                  std::string_view text);
void tw_reuse_clear(TransferState& state);
void tw_reuse_apply(TransferState& state);
void document_field_set(TransferState& state, std::string_view kind, std::string_view value);
int rule_object_check(TransferState& state, std::string_view pos, std::string_view source,
                      std::string_view target);

}  // namespace je
