// What the action commands, the modification command and their operands
// work on while the network builder replays a path: the parse tree and its
// registers, the analysis words, the builder's current word and node.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/structure/local_variables.h"
#include "je-engine/structure/parse_tree.h"

namespace je {

// A node an operand's path reached, kept under the short name the operand
// gave it ("A_subj:S"), so that later operands may read it like a register.
struct PathName {
    std::string name;
    int node = -1;
};
inline constexpr std::size_t kPathNameMax = 2;
inline constexpr int kPathNames = 40;

struct ActionContext {
    PropArea* area = nullptr;
    ParseTree* tree = nullptr;
    Registers* registers = nullptr;
    // The registers current when the builder entered this sub-network.
    const Registers* caller = nullptr;
    std::span<const NetNode> words;  // the end record included
    int position = 0;                // the builder's current word
    int current_node = -1;           // the builder's current node
    bool reuse_nodes = false;        // builder mode 1: '*' binds the current node
    std::string* result = nullptr;   // the builder's result text
    bool result_stop = false;        // set by j(): no further paths
    bool failed = false;             // a full child list marks the run
    std::vector<PathName>* path_names = nullptr;
    // Network conditions on words (evaluation mode 3).
    const LocalVariables* variables = nullptr;
    const LvarScope* scope = nullptr;
    int item_position = 0;

    int EndRecord() const { return int(words.size()) - 1; }
};

// A node reference: a register name, optionally a path of "_LABEL" segments
// ("_>" first repeats the whole path while it matches) and ":NAME" to keep
// the node reached as a path name, then "." FEATURE.
struct NodeReference {
    std::string name;  // cut to 7 characters
    std::vector<std::string> path;
    bool repeat = false;
    std::string bind;     // the path name, empty when none
    std::string feature;  // empty: none given
    bool has_feature = false;
};
NodeReference ParseReference(std::string_view text);

enum class Resolved { kNode, kNoRegister, kUnresolved };
struct Resolution {
    Resolved status = Resolved::kNoRegister;
    int node = -1;
};
// From the register's node (or `start` when given) along the path.
Resolution ResolvePath(const ActionContext& ctx, const NodeReference& ref, int start = -1);
Resolution Resolve(const ActionContext& ctx, const NodeReference& ref,
                   const Registers* registers = nullptr);

// The nodes a target reaches: the node, and with "#LABEL" after it every
// node along arcs of that label from it.
std::vector<int> FollowLabel(const ActionContext& ctx, int node, std::string_view label);

// The text of a quoted literal ("..." with or without its closing quote).
bool QuotedLiteral(std::string_view text, std::string& out);
// Splits at ';' outside quotes and parentheses.
std::vector<std::string_view> SplitTopLevel(std::string_view text, char separator);

}  // namespace je
