// Readable trees of a parsed chart, for tests and the grammar's authors:
// "(S[S] (NP[S] (ART the) (N dog)) (VP (VI01 barks)))", a category with the
// letters of its first feature part in brackets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ej-engine/lexical/ej_analysis_session.h"
#include "ej-engine/parse/grammar_tables.h"
#include "ej-engine/parse/parse_chart.h"

namespace ej {

// "NP[S]": the category's name (its number when it has none) with the letters
// of the bundle's first part.
std::string CategoryLabel(const GrammarTables& grammar, const ParseCell& cell,
                          std::uint32_t category, std::uint16_t features);

class ChartTrees {
  public:
    // Trees beyond this many for one node are left out.
    static constexpr std::size_t kMaxTrees = 1000;

    ChartTrees(const EJAnalysisSession& session, const GrammarTables& grammar,
               const ParseChart& chart)
        : session_(session), grammar_(grammar), chart_(chart) {}

    // Every tree of every usable node of the category over the span, sorted.
    std::vector<std::string> Of(std::size_t extra, std::size_t last, std::uint16_t category) const;
    // Every tree of the node whose run starts at the item.
    std::vector<std::string> OfItem(std::size_t extra, std::size_t last, std::size_t item) const {
        return OfItem(extra, last, item, 0);
    }

  private:
    // Walks deeper than this (a unary cycle in the grammar) end the tree.
    static constexpr std::size_t kMaxDepth = 400;

    std::vector<std::string> OfItem(std::size_t extra, std::size_t last, std::size_t item,
                                    std::size_t depth) const;

    const EJAnalysisSession& session_;
    const GrammarTables& grammar_;
    const ParseChart& chart_;
};

}  // namespace ej
