/*
 * Writes the packed parse chart out as bracketed trees. A chart item stores links to its daughters
 * instead of a tree, and neighbouring items flagged as a run are alternatives for one node. OfItem
 * walks such a run and recurses into the daughters' cells, combining each left tree with each
 * right one; Of starts that walk from the usable items of a category and sorts the result.
 */
#include "ej-engine/parse/chart_trees.h"

#include <algorithm>

#include "ej-engine/base/pos_tables.h"

namespace ej {

// Sorting makes the result independent of the order in which the parser filled the cell.
std::vector<std::string> ChartTrees::Of(std::size_t extra, std::size_t last,
                                        std::uint16_t category) const {
    std::vector<std::string> trees;
    const ParseCell& cell = chart_.Cell(extra, last);
    for (std::size_t i = 0; i < cell.items.size(); ++i) {
        const ChartItem& item = cell.items[i];
        if (item.category != category || (item.flags & kItemUnusable)) continue;
        for (std::string& tree : OfItem(extra, last, i)) trees.push_back(std::move(tree));
    }
    std::sort(trees.begin(), trees.end());
    return trees;
}

std::vector<std::string> ChartTrees::OfItem(std::size_t extra, std::size_t last, std::size_t first,
                                            std::size_t depth) const {
    const ParseCell& cell = chart_.Cell(extra, last);
    std::vector<std::string> trees;
    // Returning no trees also removes the parents on this path, since a parent is written once per
    // daughter tree. A unary cycle thus ends without leaving a broken tree.
    if (depth > kMaxDepth) return trees;
    for (std::size_t i = first; i < cell.items.size() && trees.size() < kMaxTrees; ++i) {
        const ChartItem& item = cell.items[i];
        const std::string label =
            "(" + CategoryLabel(grammar_, cell, item.category, item.features) + " ";
        if (item.split == kLexicalSplit) {
            const std::string word = item.left < session_.lexicalItems.size()
                                         ? session_.lexicalItems[item.left].GetEntry().GetText()
                                         : "?";
            trees.push_back(label + word + ")");
        } else if (item.split == kUnarySplit) {
            for (const std::string& daughter : OfItem(extra, last, item.left, depth + 1)) {
                trees.push_back(label + daughter + ")");
            }
        } else if (item.split < extra) {
            // The right daughter takes the last s + 1 words and the left one the rest. With extra
            // 2, last 4 and split 0, the left is Cell(1, 3) and the right Cell(0, 4). The test s <
            // extra keeps the subtraction from wrapping below zero.
            const std::size_t s = item.split;
            const auto lefts = OfItem(extra - s - 1, last - s - 1, item.left, depth + 1);
            const auto rights = OfItem(s, last, item.right, depth + 1);
            for (const std::string& l : lefts) {
                for (const std::string& r : rights) {
                    // Checked per pair because the product grows fast: 100 lefts and 100 rights
                    // would make 10000 trees.
                    if (trees.size() < kMaxTrees) trees.push_back(label + l + " " + r + ")");
                }
            }
        }
        // An item without this flag closes the run; what follows it in the cell belongs to another
        // node.
        if (!(item.flags & kItemMoreFollow)) break;
    }
    return trees;
}

std::string CategoryLabel(const GrammarTables& grammar, const ParseCell& cell,
                          std::uint32_t category, std::uint16_t features) {
    const std::string_view name = category < static_cast<std::uint32_t>(kMaxSymbolIndex)
                                      ? GrammarSymbolName(static_cast<int>(category))
                                      : std::string_view();
    // A grammar's own symbols (free indices, internal numbers) print as numbers.
    std::string label =
        name.empty() || name == "<<FREE>>" ? std::to_string(category) : std::string(name);
    const std::string letters =
        FeatureStringOf(grammar.Features(), cell.features.Bundle(grammar.Features(), features), 1);
    if (!letters.empty()) label += "[" + letters + "]";
    return label;
}

}  // namespace ej
