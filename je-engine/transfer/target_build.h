// Rewriting the working tree after a source pattern matched: root hand-over,
// the node deleting table, cutting arcs the target pattern does not keep,
// building the target pattern, and moving the children of deleted nodes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace je {

struct TransferState;

inline constexpr int kDeleteEntries = 139;

struct DeleteListEntry {
    std::string deleted;      // at most 2 characters
    char takePlace = ' ';     // '*': the replacement takes the node's place
    std::string replacement;  // empty: none
};

struct DeleteTableEntry {
    std::int16_t node = 255;
    std::int16_t replacement = 255;
    std::int16_t oldParent = -1;
    // The old parent's arc to the node and its label, read before the cut
    // so that the replacement can take that arc even when it was cut.
    std::int16_t oldArc = -1;
    std::int16_t oldLabel = -1;
    std::vector<std::int16_t> childLabels;
    std::vector<std::int16_t> childNodes;
};

struct RootHandOver {
    std::int16_t oldRoot = 255;
    std::int16_t oldParent = 255;
    std::uint8_t oldTop = 255;  // 255: no hand-over
};

struct SavedArc {
    std::int16_t arc = 0;
    std::int16_t child = 255;
    std::int16_t label = 255;
};

void target_root_takeover_prepare(TransferState& state);
void tmkdl(TransferState& state);
void tree_cut_unkept_arcs(TransferState& state);
int var_node_deleted(const TransferState& state, std::string_view name);
int target_pattern_create(TransferState& state, int build, int mode);
int action_program_run(TransferState& state, std::string_view action, int build, int mode);
int target_pattern_build(TransferState& state);
int tlistact(TransferState& state, int parent, int index, int& next);
int tconnect(TransferState& state, int index, int parent);
void dltbl_move_children(TransferState& state);

}  // namespace je
