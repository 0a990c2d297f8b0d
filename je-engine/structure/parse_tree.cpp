/*
 * Stores the tree's nodes in one growing list and links them by index, with each arc kept at both
 * its parent and its child. Arc labels are shared through a small table, and Child matches
 * wildcard patterns against their texts. Register lookups cut the name first, so that it meets
 * names stored in cut form.
 */
#include "je-engine/structure/parse_tree.h"

#include <algorithm>

#include "je-engine/base/wildcard.h"

namespace je {

void ParseTree::Clear(PropArea& area) {
    // Released before the nodes go, because the handle is in the node.
    for (TreeNode& n : nodes_) prop_delete_current(area, &n.data.props);
    nodes_.clear();
    labels_.clear();
}

int ParseTree::NewNode(NetNode data) {
    if (Count() >= kNewNodes) return -1;
    TreeNode node;
    node.data = std::move(data);
    nodes_.push_back(std::move(node));
    return Count() - 1;
}

int ParseTree::Label(std::string_view text) {
    const std::string_view cut = text.substr(0, kArcLabelMax);
    for (std::size_t i = 0; i < labels_.size(); ++i)
        if (labels_[i] == cut) return int(i);
    if (int(labels_.size()) >= kArcLabels) return -1;
    labels_.emplace_back(cut);
    return int(labels_.size()) - 1;
}

int ParseTree::Child(int node, std::string_view pattern) const {
    const std::string p(pattern);
    for (const TreeArc& arc : Node(node).children)
        if (wildcard_match(labels_[arc.label].c_str(), p.c_str()) == 0) return arc.node;
    return -1;
}

bool ParseTree::Connect(int child, int parent, int label) {
    TreeNode& p = Node(parent);
    TreeNode& c = Node(child);
    // This test comes before the child is detached, so a refused child keeps its old place.
    // Connecting a child to the same parent again moves its arc to the end of the children and
    // gives it the new label.
    if (int(p.children.size()) >= kTreeChildren) return false;
    if (!c.parents.empty()) {
        // The new parent takes the old one's place.
        const int old = c.parents.front().node;
        auto& siblings = Node(old).children;
        const auto arc = std::find_if(siblings.begin(), siblings.end(),
                                      [&](const TreeArc& a) { return a.node == child; });
        if (arc != siblings.end()) siblings.erase(arc);
        c.parents.erase(c.parents.begin());
    } else if (int(c.parents.size()) >= kTreeParents) {
        return false;
    }
    p.children.push_back({std::uint8_t(child), std::uint8_t(label)});
    c.parents.push_back({std::uint8_t(parent), std::uint8_t(label)});
    return true;
}

std::string RegisterName(std::string_view name) {
    // register1 and register2 both become registe and so name the same register.
    return std::string(name.substr(0, kRegisterNameMax));
}

NodeRegister* Registers::FindNode(std::string_view name) {
    const std::string key = RegisterName(name);
    for (NodeRegister& r : nodes)
        if (r.name == key) return &r;
    return nullptr;
}
const NodeRegister* Registers::FindNode(std::string_view name) const {
    // The non-const search changes nothing itself, so the const form can borrow it.
    return const_cast<Registers*>(this)->FindNode(name);
}
TextRegister* Registers::FindText(std::string_view name) {
    const std::string key = RegisterName(name);
    for (TextRegister& r : texts)
        if (r.name == key) return &r;
    return nullptr;
}
const TextRegister* Registers::FindText(std::string_view name) const {
    return const_cast<Registers*>(this)->FindText(name);
}

}  // namespace je
