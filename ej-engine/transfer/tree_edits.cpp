/*
 * Collects and restructures nodes of a Japanese tree for the transfer passes, on links in which a
 * parent owns its first child and each node its next sibling.
 */
#include "ej-engine/transfer/tree_edits.h"

#include <algorithm>

#include "ej-engine/parse/category_classes.h"

namespace ej {

std::vector<JapaneseTreeNode*> NodesChildrenFirst(JapaneseTreeNode& root) {
    std::vector<JapaneseTreeNode*> nodes;
    for (JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root)) {
        nodes.push_back(node);
    }
    std::reverse(nodes.begin(), nodes.end());
    return nodes;
}

void ReplaceByChildren(JapaneseTreeNode& node) {
    // The children are moved out first, since the node would otherwise take them along when it is
    // detached; a node without children just disappears.
    if (JapaneseNodePtr children = std::move(node.firstChild)) {
        InsertAfter(node, std::move(children));
    }
    DetachJapaneseNode(node);
}

bool HasCategory(const JapaneseTreeNode& node, std::string_view name) {
    return CategoryName(node.category) == name;
}

bool IsWithin(const JapaneseTreeNode& node, const JapaneseTreeNode& ancestor) {
    for (const JapaneseTreeNode* at = &node; at; at = at->Parent()) {
        if (at == &ancestor) return true;
    }
    return false;
}

}  // namespace ej
