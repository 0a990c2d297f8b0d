// The parse tree that the network builder makes from an accepted path: tree
// nodes with their node data, arcs labelled from a small label table, and
// the named registers that the action commands keep nodes and texts in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/structure/node_properties.h"

namespace je {

inline constexpr int kTreeNodes = 140;
inline constexpr int kNewNodes = 139;  // indices 0-138
inline constexpr int kTreeChildren = 17;
inline constexpr int kTreeParents = 3;
inline constexpr int kArcLabels = 49;
inline constexpr std::size_t kArcLabelMax = 9;
inline constexpr int kNodeRegisters = 40;
inline constexpr int kTextRegisters = 20;
inline constexpr std::size_t kRegisterNameMax = 7;
inline constexpr std::size_t kTextRegisterMax = 19;

struct TreeArc {
    std::uint8_t node;
    std::uint8_t label;
};

struct TreeNode {
    bool root = false;
    NetNode data;
    std::vector<TreeArc> children;  // in connection order
    std::vector<TreeArc> parents;
};

class ParseTree {
  public:
    // Releases the nodes' property cells.
    void Clear(PropArea& area);
    // A new node holding `data`; -1 when 139 nodes exist.
    int NewNode(NetNode data);
    int Count() const { return int(nodes_.size()); }
    TreeNode& Node(int index) { return nodes_[std::size_t(index)]; }
    const TreeNode& Node(int index) const { return nodes_[std::size_t(index)]; }
    // The index of a label (cut to 9 characters), added when new; -1 when the
    // table is full.
    int Label(std::string_view text);
    const std::string& LabelText(int index) const { return labels_[std::size_t(index)]; }
    int LabelCount() const { return int(labels_.size()); }
    // The first child whose label matches the pattern, -1 when none.
    int Child(int node, std::string_view pattern) const;
    // Hangs `child` under `parent`; a child that had a parent leaves it. False
    // when the parent has 17 children or the child 3 parents.
    bool Connect(int child, int parent, int label);

  private:
    std::vector<TreeNode> nodes_;
    std::vector<std::string> labels_;
};

struct NodeRegister {
    std::string name;
    std::int16_t node = -1;
    std::int16_t head = 0;
};

struct TextRegister {
    std::string name;  // with its '#'
    std::string value;
};

// Register names keep their first 7 characters, where defined and where used.
std::string RegisterName(std::string_view name);

struct Registers {
    std::vector<NodeRegister> nodes;
    std::vector<TextRegister> texts;

    NodeRegister* FindNode(std::string_view name);
    const NodeRegister* FindNode(std::string_view name) const;
    TextRegister* FindText(std::string_view name);
    const TextRegister* FindText(std::string_view name) const;
    void Clear() { nodes.clear(), texts.clear(); }
};

}  // namespace je
