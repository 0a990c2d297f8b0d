// The parts of the parse score that the chart needs while it is built: the
// rule's statistical score and the score of a lexical item. The forest's full
// node score adds the balance, dictionary, capitalisation, case-slot and
// learning components on top of these.
#pragma once

#include <cstdint>

#include "ej-engine/lexical/lexical_chart.h"
#include "ej-engine/parse/grammar_tables.h"

namespace ej {

class EJAnalysisSession;

inline constexpr float kRuleStatWeight = 0.178f;

// Node flags the rule statistics look at.
inline constexpr std::uint16_t kNodeLexicalLeaf = 0x0004;
inline constexpr std::uint16_t kNodeInternal = 0x0010;
inline constexpr std::uint16_t kNodeFragmentWithoutTree = 0x0040;
inline constexpr std::uint16_t kNodePenalised = 0x0080;
inline constexpr std::uint16_t kNodeAcrossHyphenEdge = 0x0200;

class ParseScorer {
  public:
    ParseScorer(const GrammarTables& grammar, const EJAnalysisSession& session)
        : grammar_(grammar), session_(session) {}

    // The rule's statistic in score units, with the node's own adjustments.
    float RuleStatScore(std::uint16_t category, std::uint16_t nodeFlags, std::uint16_t rule) const;
    // The weighted rule statistic of a mother of this category.
    float RuleScore(std::uint16_t rule, std::uint16_t motherCategory) const;
    // Score of a lexical chart item over the span (extra, last). The
    // dictionary and capitalisation parts come with the translation scores;
    // until then every reading starts even.
    float LexicalChartScore(const ChartItem& item, std::size_t extra, std::size_t last) const;

  private:
    const GrammarTables& grammar_;
    [[maybe_unused]] const EJAnalysisSession& session_;
};

}  // namespace ej
