// The parse score: a weighted sum of named components. The chart uses the
// rule statistic and the lexical score while it is built; the forest asks
// for the full node score of every candidate node, which also fills the
// node's size, distance fields and case slots.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ej-engine/lexical/lexical_chart.h"
#include "ej-engine/parse/case_slot_scorer.h"
#include "ej-engine/parse/grammar_tables.h"
#include "ej-engine/parse/parse_chart.h"
#include "ej-engine/parse/parse_node.h"

namespace ej {

class EJAnalysisSession;

struct ScoreComponent {
    std::string_view name;
    float weight;
};
// The components in the order they are evaluated; the weights are fixed.
inline constexpr std::array<ScoreComponent, 7> kScoreComponents = {{{"rulep", 0.178f},
                                                                    {"sbal", 0.0123f},
                                                                    {"dictp", 0.18f},
                                                                    {"caps", 0.034f},
                                                                    {"selres", 0.16f},
                                                                    {"dist", 0.021f},
                                                                    {"usertot", 0.11f}}};
inline constexpr float kRuleStatWeight = kScoreComponents[0].weight;

// One translation choice as the scores see it: the cell (length - 1, end),
// the reading and the translation (none: the reading's first).
struct SenseRecord {
    std::uint16_t spanLength = 0;
    std::uint16_t spanEnd = 0;
    FinePOS_EX reading;
    Paraphrase_EX translation;
};

// 0 for system dictionaries and unknown numbers, 1 for 10000-30000, 2 for
// user dictionaries (100-997), 3 and 4 for the session's two temporary
// dictionaries (30002, 30003).
int DictionaryIdClass(std::uint16_t dictionaryNumber);

// The step by which a learned translation's weight grows each time it is
// chosen: w + (1 - w) x 0.0025, never above 1.
float IncreaseLearningWeight(float weight);

class ParseScorer {
  public:
    // The chart gives the daughters' feature bundles to the case-slot
    // operations that read free features; without it they see none.
    ParseScorer(const GrammarTables& grammar, const EJAnalysisSession& session,
                const ParseChart* chart = nullptr)
        : grammar_(grammar), session_(session), chart_(chart), caseSlots_(grammar) {}

    // The full score of a template node built by the rule from its daughters
    // (none for a leaf); fills its tokens, distance fields, case slots and,
    // for a learned translation, its learned flag.
    float NodeScore(ParseNode& node, const ParseNode* left, const ParseNode* right,
                    std::uint32_t rule);
    // The same, given RuleStatScore(node, rule): one item's nodes share it
    // whatever their daughters.
    float NodeScore(ParseNode& node, const ParseNode* left, const ParseNode* right,
                    std::uint32_t rule, float ruleStat);

    // The rule's statistic in score units, with the node's own adjustments.
    float RuleStatScore(const ParseNode& node, std::uint32_t rule) const;
    float RuleStatScore(std::uint16_t category, std::uint16_t nodeFlags, std::uint16_t rule) const;
    // The weighted rule statistic of a mother of this category.
    float RuleScore(std::uint16_t rule, std::uint16_t motherCategory) const;
    float BalanceScore(ParseNode& node, const ParseNode* left, const ParseNode* right,
                       std::uint32_t rule) const;
    float DictionaryScore(const ParseNode& leaf) const;
    float TranslationScore(const SenseRecord& sense) const;
    float CapitalisationScore(const SenseRecord& sense) const;
    bool CapitalOnlyOpensTheSentence(const SenseRecord& sense) const;
    float UserLearningScore(ParseNode& leaf) const;
    // Fills the node's case slots; the two sums are its "selres" and "dist".
    void CaseSlotStep(ParseNode& node, const ParseNode* left, const ParseNode* right,
                      std::uint32_t rule);
    const CaseSlotScorer& CaseSlots() const { return caseSlots_; }

    // Score of a lexical chart item over the span (extra, last).
    float LexicalChartScore(const ChartItem& item, std::size_t extra, std::size_t last) const;
    float LexicalChartScore(const SenseRecord& sense) const;

  private:
    std::uint16_t FreeFeatureOf(const ParseNode& node) const;
    // The free feature of a node not yet asked about, kept under the key.
    [[gnu::noinline]] std::uint16_t LocateFreeFeature(const ParseNode& node,
                                                      std::uint64_t key) const;
    float RuleStatScoreOf(std::uint32_t category, std::uint16_t nodeFlags,
                          std::uint32_t rule) const;
    float RuleWeight(std::uint32_t rule) const;

    const GrammarTables& grammar_;
    const EJAnalysisSession& session_;
    const ParseChart* chart_;
    CaseSlotScorer caseSlots_;
    // Free features of daughters by node number; key 0 is no node (features 0 has none).
    struct KeptFreeFeature {
        std::uint64_t key = 0;
        std::uint16_t value = 0;
    };
    mutable std::vector<KeptFreeFeature> freeFeatures_;
};

}  // namespace ej
