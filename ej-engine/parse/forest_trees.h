// Readable trees of the parse forest, for tests and the grammar's authors:
// "(S[S] (NP[S] (ART[S] a) (N[S] dog)) (VP[S] (VI01[S] barks)))", leaves
// with their English word and, when asked, "=" and the chosen translation.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ej-engine/parse/grammar_tables.h"
#include "ej-engine/parse/kbest_table.h"
#include "ej-engine/parse/parse_chart.h"
#include "ej-engine/parse/parse_forest.h"

namespace ej {

class ForestTrees {
  public:
    // Trees beyond this many for one node are left out.
    static constexpr std::size_t kMaxTrees = 1000;

    ForestTrees(const GrammarTables& grammar, const ParseChart& chart,
                bool withTranslations = false)
        : grammar_(grammar), chart_(chart), withTranslations_(withTranslations) {}

    // The tree of first derivations: the best one in single-best mode.
    std::string Best(const ParseNode& node) const;
    // The tree of the node's reading `entry` in the k-best table.
    std::string Ranked(const ParseNode& node, unsigned entry, const KBestTable& table) const;
    // Every tree the node stands for, in derivation order.
    std::vector<std::string> All(const ParseNode& node) const { return All(node, 0); }

  private:
    // Deeper walks end the tree (the forest builder refuses such depths).
    static constexpr std::size_t kMaxDepth = 1000;

    using Chooser = std::function<KBestChoice(const ParseNode&, unsigned)>;
    std::string Chosen(const ParseNode& node, unsigned entry, const Chooser& choose,
                       std::size_t depth) const;
    std::vector<std::string> All(const ParseNode& node, std::size_t depth) const;
    std::string Label(const ParseNode& node) const;
    std::string Leaf(const ParseNode& node) const;

    const GrammarTables& grammar_;
    const ParseChart& chart_;
    bool withTranslations_;
};

}  // namespace ej
