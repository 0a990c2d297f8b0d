/*
 * Writes a forest node as a bracketed tree. Best() and Ranked() share one recursion, Chosen(), and
 * differ in the function that picks a derivation and the daughters' entries; All() instead
 * combines the trees of both daughters for the derivations in turn. Label() and Leaf() supply the
 * text of a node.
 */
#include "ej-engine/parse/forest_trees.h"

#include <algorithm>

#include "ej-engine/parse/chart_trees.h"

namespace ej {

std::string ForestTrees::Best(const ParseNode& node) const {
    return Chosen(
        node, 0,
        [](const ParseNode& n, unsigned) {
            // The first derivation at every level. The entries of 0 are passed down but not read
            // by this chooser.
            return KBestChoice{n.derivations, 0, 0};
        },
        0);
}

std::string ForestTrees::Ranked(const ParseNode& node, unsigned entry,
                                const KBestTable& table) const {
    return Chosen(
        node, entry, [&](const ParseNode& n, unsigned e) { return table.Choice(n, e); }, 0);
}

std::string ForestTrees::Chosen(const ParseNode& node, unsigned entry, const Chooser& choose,
                                std::size_t depth) const {
    // Leaves and nodes past the depth limit get an empty choice without asking the chooser, and
    // are then printed as a leaf.
    const KBestChoice choice =
        node.IsLeaf() || depth > kMaxDepth ? KBestChoice{} : choose(node, entry);
    const ParseDerivation* d = choice.analysis;
    if (!d) return "(" + Label(node) + Leaf(node) + ")";
    std::string tree = "(" + Label(node);
    if (d->left) tree += " " + Chosen(*d->left, choice.left, choose, depth + 1);
    if (d->right) tree += " " + Chosen(*d->right, choice.right, choose, depth + 1);
    return tree + ")";
}

std::vector<std::string> ForestTrees::All(const ParseNode& node, std::size_t depth) const {
    if (node.IsLeaf() || !node.derivations || depth > kMaxDepth) {
        return {"(" + Label(node) + Leaf(node) + ")"};
    }
    std::vector<std::string> trees;
    const std::string label = "(" + Label(node);
    for (const ParseDerivation* d = node.derivations; d && trees.size() < kMaxTrees; d = d->next) {
        // A missing daughter counts as one empty text, not as no trees: an empty list would make
        // the loops below yield nothing for a unary derivation.
        const std::vector<std::string> lefts =
            d->left ? All(*d->left, depth + 1) : std::vector<std::string>{""};
        const std::vector<std::string> rights =
            d->right ? All(*d->right, depth + 1) : std::vector<std::string>{""};
        for (const std::string& l : lefts) {
            for (const std::string& r : rights) {
                // Two left and three right trees give six, up to the limit. The break leaves the
                // inner loop; further left trees then add nothing.
                if (trees.size() >= kMaxTrees) break;
                trees.push_back(label + (l.empty() ? "" : " " + l) + (r.empty() ? "" : " " + r) +
                                ")");
            }
        }
    }
    return trees;
}

std::string ForestTrees::Label(const ParseNode& node) const {
    // Fragment chains use the categories the parser hard-wires, by the names
    // the grammar language gives them.
    if (node.derivations && node.derivations->rule == kFragmentRule) {
        switch (node.category) {
            case grammar_layout::kGlomCategory:
                return "GLOM";
            case grammar_layout::kJoinCategory:
                return "JOIN";
            case grammar_layout::kInnerJoinCategory:
                return "JOIN_INNER";
            default:
                break;
        }
    }
    const std::size_t n = chart_.TokenCount();
    // Such a span has no cell in the chart: length 3 ending at token 2 would start before token 0.
    // The bare category number is printed instead.
    if (node.spanEnd >= n || node.spanLength > node.spanEnd) return std::to_string(node.category);
    return CategoryLabel(grammar_, chart_.Cell(node.spanLength, node.spanEnd), node.category,
                         node.features);
}

std::string ForestTrees::Leaf(const ParseNode& node) const {
    if (!node.HasTranslation()) return "";
    std::string leaf = " " + node.translation.GetEntry().GetText();
    if (withTranslations_) {
        // Dictionary translations are in the internal Japanese code: those
        // are named by their key.
        const std::string text = node.translation.rep().GetParaphraseText(node.translation.key());
        // The cast matters where char is signed, as bytes from 0x80 up would compare as negative.
        // An empty text passes and leaves a bare "=".
        const bool printable = std::all_of(text.begin(), text.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
        });
        leaf += "=" + (printable ? text : "#" + std::to_string(node.translation.key()));
    }
    return leaf;
}

}  // namespace ej
