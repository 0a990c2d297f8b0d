#include "ej-engine/parse/parse_scorer.h"

#include "ej-engine/lexical/ej_analysis_session.h"

namespace ej {

namespace {
constexpr std::uint16_t kPunctuationCategory = 12;
}

float ParseScorer::RuleStatScore(std::uint16_t category, std::uint16_t nodeFlags,
                                 std::uint16_t rule) const {
    if ((nodeFlags & (kNodeLexicalLeaf | kNodeInternal | kNodeFragmentWithoutTree)) ||
        rule == 0xFFFF || rule >= grammar_.RuleCount()) {
        return 0.0f;
    }
    // Mode-specific scores of rules with flag bit 7 are not in the tables yet:
    // every rule takes its general statistic.
    float score =
        grammar_.RuleStatistic(grammar_.Rule(rule), grammar_layout::rule_statistics::kScore) *
        grammar_layout::rule_statistics::kUnit;
    if (category == kPunctuationCategory) score += 2.0f;
    if (nodeFlags & kNodePenalised) score -= 5.0f;
    if (nodeFlags & kNodeAcrossHyphenEdge) score -= 5.0f;
    return score;
}

float ParseScorer::RuleScore(std::uint16_t rule, std::uint16_t motherCategory) const {
    const bool internal =
        motherCategory == 0 || motherCategory >= grammar_layout::kFirstInternalCategory;
    return kRuleStatWeight * RuleStatScore(motherCategory, internal ? kNodeInternal : 0, rule);
}

float ParseScorer::LexicalChartScore(const ChartItem&, std::size_t, std::size_t) const {
    return 0.0f;
}

}  // namespace ej
