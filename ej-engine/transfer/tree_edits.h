// Whole-tree walks and edits the transfer passes share.
#pragma once

#include <string_view>
#include <vector>

#include "ej-engine/transfer/japanese_tree.h"

namespace ej {

// Every node below and including the root, each after all of its descendants
// (reversed pre-order), so a pass may remove the node it is at.
std::vector<JapaneseTreeNode*> NodesChildrenFirst(JapaneseTreeNode& root);
// The node (not the root) is removed and its children take its place, in order.
void ReplaceByChildren(JapaneseTreeNode& node);
bool HasCategory(const JapaneseTreeNode& node, std::string_view name);
// Whether `node` is `ancestor` or lies below it.
bool IsWithin(const JapaneseTreeNode& node, const JapaneseTreeNode& ancestor);

}  // namespace ej
