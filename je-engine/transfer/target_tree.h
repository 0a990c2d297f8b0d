// The target tree that transfer rules rewrite: node link records, their
// feature records, the arc-label name table, the variables through which a
// rule names the nodes it matched, and the snapshot the rules match against.
// Node numbers, arc indices and labels are bytes; 255 ends every list and
// the label 250 marks an arc deleted in place.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/rules/property_area.h"

namespace je {

inline constexpr int nodeno = 140;
inline constexpr int arcpno = 18;
inline constexpr int arcfno = 50;
inline constexpr int vltlen = 50;
inline constexpr int kTreeParentSlots = 4;
inline constexpr int kMaxTreeNodes = nodeno - 1;
inline constexpr int kMaxArcLabels = arcfno - 1;
inline constexpr std::uint8_t kNoNode = 255;
inline constexpr std::uint8_t kDeletedArc = 250;

// Text field widths without the terminator.
inline constexpr std::size_t kSwMax = 39;
inline constexpr std::size_t kPosMax = 4;
inline constexpr std::size_t kFuzokuMax = 10;
inline constexpr std::size_t kTwMax = 599;
inline constexpr std::size_t kNumberMax = 1;
inline constexpr std::size_t kGenderMax = 2;
inline constexpr std::size_t kArcLabelTextMax = 9;

// A namespace of its own: the sentence structure has a node of this name too, and programs link
// both (two definitions of one inline constructor would leave the linker to pick either).
namespace target {
struct Xnode {
    std::uint8_t top = kNoNode;  // 1 top node, 0 other, 255 end mark
    std::uint8_t feature = 0;
    std::array<std::uint8_t, arcpno> arcf;
    std::array<std::uint8_t, arcpno> nodep;
    std::array<std::uint8_t, kTreeParentSlots> rarcf;
    std::array<std::uint8_t, kTreeParentSlots> rnodep;
    Xnode() { arcf.fill(kNoNode), nodep.fill(kNoNode), rarcf.fill(kNoNode), rnodep.fill(kNoNode); }
};
}  // namespace target
using target::Xnode;

enum RulePointer { srrule, cp, kkrpr, ltrpr, trpr, transp, kkrprsp, trans2p, kRulePointers };

struct NodeFeatures {
    std::uint8_t flag = 0;
    std::uint8_t spare = 255;
    std::uint32_t dicnum = 0;
    std::uint8_t swnum = 0;
    std::uint8_t swcnt = 0;
    std::string sw, pos, subpos, fuzoku, tw, number, gender;
    std::int16_t props = -1;
    std::array<std::int32_t, kRulePointers> rules{-1, -1, -1, -1, -1, -1, -1, -1};
};

struct TreeTables {
    std::array<Xnode, nodeno> tnode;
    std::array<NodeFeatures, nodeno> nodeftr;
    std::array<std::string, arcfno> tarcftr;
    int count = 0;       // nodes in use
    int labelCount = 0;  // names in use in tarcftr
    // Items past the count hold data only where a made node was taken back:
    // the highest count a made node reached. Past both, every item is empty.
    int itemMark = 0;
    TreeTables() { tnode[0].top = kNoNode; }
    TreeTables(const TreeTables&) = default;
    // A copy takes only the items in use: a sentence's tree fills few of them.
    TreeTables& operator=(const TreeTables& from);
    // Empties the tables as a new one is (no property cells are given up).
    void Reset();
    // The items that may hold data.
    int ItemExtent() const;
    // The node's incoming label name, empty without a parent.
    std::string_view ParentLabel(int node) const;
    std::string_view LabelName(std::uint8_t label) const;
    // Whether the node has a live child arc of that label.
    bool HasArc(int node, std::string_view label) const;
};

struct TreeVariable {
    std::string name;  // empty: the list ends here
    char kind = 0;     // 'n' node, 'a' arc label
    std::int16_t value = 0;
};

struct VariableBinding {
    std::int16_t parent = kNoNode;  // 255 after the last record, -1 not bound through an arc
    std::int16_t arc = -1;
    std::int16_t target = -1;  // position in the target pattern, -1 none
};

struct OrderEntry {
    std::int16_t node = kNoNode;
    std::int16_t parent = kNoNode;
};

// The working tree, the snapshot and the per-pass tables.
struct TargetTree {
    TreeTables work;
    TreeTables snap;
    std::array<std::uint8_t, nodeno> arcsChanged{};
    std::array<std::array<std::int16_t, arcpno>, nodeno> cutMarks{};
    std::array<TreeVariable, vltlen> varlst;
    std::array<VariableBinding, vltlen + 1> bindings;
};

// Node creation and connection on the working tree.
int tndgene(TargetTree& tree);
// 0 when an arc was written, -1 when the parent had no slot for it (the
// caller's build must fail rather than lose the child).
int tconnode(TargetTree& tree, int parent, int child, int label);
int arc_label_index(TreeTables& tables, std::string_view name);

// Variables.
void var_bind(TargetTree& tree, int index, std::string_view name, char kind, int value, int parent,
              int arc, int target);
int var_find(const TargetTree& tree, std::string_view name);
// The node of a bound node variable, -1 when unbound.
int var_node(const TargetTree& tree, std::string_view name);
void var_unbind_node(TargetTree& tree, int node);
int tregsvar(TargetTree& tree, std::string_view name, char kind, int value);
void var_clear(TargetTree& tree);

// Traversal order of the snapshot: 0 bottom-up, 1 (and others) top-down.
void tree_order_build(const TargetTree& tree, int order, std::vector<OrderEntry>& out);
int tree_arcs_compact(TargetTree& tree);
void tree_parent_normalize(TreeTables& tables);
void tree_children_sort(TreeTables& tables);
// The label-bit lookup: the bit (0 to 29) of a label name, -1 for none.
using LabelBitLookup = std::function<int(std::string_view label)>;
void node_arc_label_mask(const TargetTree& tree, int node, const LabelBitLookup& bits,
                         std::uint32_t& mask);
void get_be32(const std::uint8_t bytes[4], std::uint32_t& out);

// Snapshot: the working tree copied with its property cells duplicated, and
// back. Earlier snapshot cells are given up first.
void tree_snapshot_take(TargetTree& tree, PropArea& area);
void tree_snapshot_restore(TargetTree& tree, PropArea& area);
// Empties both tables, giving up every cell.
void tree_clear(TargetTree& tree, PropArea& area);

// Sets a text field cut to its width on a character boundary (EUC-JP).
void tree_text_set(std::string& field, std::string_view value, std::size_t max);

}  // namespace je
