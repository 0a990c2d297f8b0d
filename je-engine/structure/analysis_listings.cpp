#include "je-engine/structure/analysis_listings.h"

#include <cstdio>
#include <string>
#include <vector>

namespace je {

namespace {

std::string Format2(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%2d ", value);
    return text;
}

std::string PropertyText(PropArea& area, std::int16_t handle) {
    std::string text;
    if (handle < 0 || prop_get(area, handle, "", text) != 0) text.clear();
    return text;
}

class TreeWriter {
  public:
    TreeWriter(std::ostream& out, const ParseTree& tree, PropArea& area)
        : out_(out), tree_(tree), area_(area) {}

    void Write(int node, int label, int depth) {
        if (depth > kTreeNodes || visiting_[std::size_t(node)]) return;  // a damaged tree
        visiting_[std::size_t(node)] = true;
        const bool siblingsAfter = more_;
        for (bool more : open_) out_ << (more ? " |   " : "     ");
        if (depth > 0) out_ << " |__";
        const TreeNode& n = tree_.Node(node);
        if (n.root || label < 0)
            out_ << " /__";
        else
            out_ << tree_.LabelText(label) << "__";
        word_text_print(out_, n.data.sw);
        out_ << ':' << n.data.pos << ':' << n.data.subpos << ':' << n.data.fuzoku;
        for (char c : n.data.tw) out_ << (static_cast<unsigned char>(c) < 0x20 ? '/' : c);
        out_ << ':' << PropertyText(area_, n.data.props) << '\n';
        const std::vector<TreeArc>& children = n.children;
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (depth > 0) open_.push_back(siblingsAfter);
            more_ = i + 1 < children.size();
            Write(children[i].node, children[i].label, depth + 1);
            if (depth > 0) open_.pop_back();
        }
        visiting_[std::size_t(node)] = false;
    }

  private:
    std::ostream& out_;
    const ParseTree& tree_;
    PropArea& area_;
    std::vector<bool> open_;
    bool more_ = false;
    std::vector<bool> visiting_ = std::vector<bool>(kTreeNodes, false);
};

}  // namespace

void word_text_print(std::ostream& out, std::string_view text) {
    const auto first = text.empty() ? 0u : static_cast<unsigned char>(text[0]);
    if ((first >= 0x20 && first < 0x7F) || first >= 0x80)
        out << "<<" << text << ">>";
    else
        out << '<' << first << '>';
}

void arc_list_dump(std::ostream& out, const ParseTree& tree) {
    int count = 0;
    while (count < tree.LabelCount() && !tree.LabelText(count).empty()) ++count;
    out << "---arc list---\nmaxkarc=" << count << '\n';
    for (int i = 0; i < count; ++i) out << Format2(i) << tree.LabelText(i) << '\n';
}

void analysis_tree_dump(std::ostream& out, const ParseTree& tree, PropArea& area) {
    if (tree.Count() > 0) {
        int root = 0;
        for (int i = 0; i < tree.Count(); ++i) {
            if (tree.Node(i).root) {
                root = i;
                break;
            }
        }
        TreeWriter(out, tree, area).Write(root, -1, 0);
    }
    out.flush();
}

void pnode_tree_dump(std::ostream& out, const ParseTree& tree, PropArea& area) {
    out << "********* Analysis tree in P-node ********\n";
    for (int i = 0; i < tree.Count(); ++i) {
        const TreeNode& n = tree.Node(i);
        out << "no. = " << i << ", p-c flag = " << (n.root ? 1 : 0)
            << ", node feature = " << PropertyText(area, n.data.props) << ", ";
        word_text_print(out, n.data.sw);
        out << '\n';
        for (const TreeArc& arc : n.children)
            out << "       nodep = " << int(arc.node) << ", arcf= " << tree.LabelText(arc.label)
                << '\n';
        for (const TreeArc& arc : n.parents)
            out << "       rnodep = " << int(arc.node) << ", rarcf= " << tree.LabelText(arc.label)
                << '\n';
    }
}

void node_dump(std::ostream& out, const ParseTree& tree, PropArea& area) {
    out << "---node---\nprflag,nodef,sw,prop\n";
    for (int i = 0; i < tree.Count(); ++i) {
        const TreeNode& n = tree.Node(i);
        out << Format2(n.root ? 1 : 0) << Format2(n.data.flag);
        word_text_print(out, n.data.sw);
        const std::string props = PropertyText(area, n.data.props);
        if (!props.empty()) out << "PROP=" << props;
        out << '\n';
    }
}

}  // namespace je
