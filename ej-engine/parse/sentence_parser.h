// The chart parser of one sentence: builds every cell of the parse chart
// bottom-up from the lexical chart, shortest spans first. While a cell is
// open its nodes live as candidates (one per key) with variants (one per
// distinct node: flags class and feature bundle) holding their derivations;
// closing the cell turns the surviving variants into runs of chart items.
#pragma once

#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "ej-engine/lexical/ej_analysis_session.h"
#include "ej-engine/parse/grammar_tables.h"
#include "ej-engine/parse/parse_chart.h"
#include "ej-engine/parse/parse_scorer.h"
#include "ej-engine/parse/rule_application.h"

namespace ej {

struct ParseVariant {
    ChartItem best;                      // its score is the best of any derivation
    std::vector<ChartItem> derivations;  // all derivations, once there is more than one
    bool single = true;
    std::uint16_t id = 0;
    std::uint16_t bundleLength = 0;  // as its header gives it: compares read it often
    std::uint16_t finalIndex = kNoItem;
    std::uint8_t state = 0;
};
inline constexpr std::uint8_t kVariantHidden = 0x01;
inline constexpr std::uint8_t kVariantVisited = 0x02;

struct ParseCandidate {
    std::uint16_t key = 0;
    std::vector<ParseVariant> variants;
    std::uint16_t unionBundle = 0;
    std::uint16_t unionWords = 0;
};

struct BeamEntry {
    float score = 0.0f;
    std::uint16_t key = 0;
    ChartItem derivation;
};

// Taken around the work on each cell: the one lock all analyses share.
std::mutex& AnalysisLock();

class SentenceParser {
  public:
    static constexpr std::uint32_t kDerivationLimit = 600000;
    static constexpr std::size_t kFinalItemLimit = 65000;
    static constexpr std::size_t kClosureDepthLimit = 46;
    // The parse tries every split of every span, n(n * n - 1) / 6 pairings of cells for n
    // tokens: four million at this length, a fraction of a second. A longer sentence (a run of
    // openers without their closers, say) is a limit hit before its chart is made; sentences of
    // real text stay far below it.
    static constexpr std::size_t kMaxTokens = 288;

    SentenceParser(EJAnalysisSession& session, const GrammarTables& grammar, ParseChart& chart);

    // Builds every cell, the whole-sentence cell last.
    void ParseAllSpans();
    // Builds the cells inside the span of extra + 1 tokens ending at last.
    void ParseSpan(std::size_t extra, std::size_t last);

    // Adds a derivation of the node (key, bundle) to the open cell; in a cell
    // with a user part-of-speech setting, `compatible` keeps it whatever its
    // category.
    void AddCandidate(std::uint16_t key, ChartItem derivation, BundleView bundle,
                      bool compatible = false);

    const ParseScorer& Scorer() const { return scorer_; }

  private:
    using Position = std::pair<std::size_t, std::size_t>;  // candidate, variant
    static constexpr Position kNoPosition{std::numeric_limits<std::size_t>::max(), 0};

    void BuildCell(std::size_t extra, std::size_t last);
    void SeedCell();
    void ApplyGrammarRules(const ParseCell& leftCell, const ParseCell& rightCell,
                           std::size_t split);
    void ApplyBinaryRuleRun(RuleRun run, const ParseCell& leftCell, std::size_t leftFirst,
                            std::size_t leftOrdinal, const ItemGroup& leftGroup,
                            const ParseCell& rightCell, std::size_t rightFirst,
                            std::size_t rightOrdinal, const ItemGroup& rightGroup,
                            std::size_t split);
    void ApplyUnaryRule(std::uint16_t ruleNumber, std::size_t candidate, std::size_t variant,
                        bool compatible);
    void CloseUnder(std::size_t candidate, std::size_t variant);
    void UnaryClosure();
    void PruneByBeam();
    // False when no node fitted the setting and the cell was refilled from
    // the user-set words, which then need the unary closure.
    bool ApplyUserSetting();
    void KeepWithDaughters(std::size_t candidate, std::size_t variant);
    std::optional<FeatureBundle> ReadingBundle(const LexicalItemValue& reading,
                                               std::uint16_t category) const;
    void CloseCell();
    void MarkDispreferred();
    void BuildGroupList();
    void ListUsableItems();
    void ReleaseCandidates();

    void AddToCandidate(std::size_t candidate, ChartItem derivation, BundleView bundle,
                        bool compatible);
    void InitVariant(std::size_t candidate, std::size_t variant, ChartItem derivation,
                     BundleView bundle, bool compatible);
    void MergeDerivation(std::size_t candidate, std::size_t variant, ChartItem derivation,
                         bool compatible);
    void NoteInsertion(std::size_t candidate, std::size_t variant, bool newCandidate);
    void BeamInsert(std::size_t candidate, std::size_t variant, bool update);
    BundleView VariantBundle(const ParseVariant& variant) const;
    bool SameNode(const ChartItem& a, const ChartItem& b) const;
    int CompareNode(std::uint8_t flags, BundleView bundle, const ParseVariant& variant) const;
    bool UsesScores() const { return session_.pruneItemLimit != 0; }
    BundleView CellBundle(const ParseCell& cell, std::uint16_t offset) const {
        return cell.features.Bundle(grammar_.Features(), offset);
    }

    EJAnalysisSession& session_;
    const GrammarTables& grammar_;
    ParseChart& chart_;
    ParseScorer scorer_;
    std::uint32_t derivationCount_ = 0;

    // The open cell.
    std::size_t extra_ = 0;
    std::size_t last_ = 0;
    ParseCell* cell_ = nullptr;
    std::uint16_t cellFlags_ = 0;
    std::uint16_t setting_ = 0;  // the user's part-of-speech setting of the cell, 0 none
    std::vector<ParseCandidate> candidates_;
    std::uint16_t nextVariantId_ = 0;
    bool pruning_ = false;
    std::vector<BeamEntry> beam_;
    std::vector<Position> closureStack_;
    Position lastInsertion_ = kNoPosition;
    // Where the last derivation merged into a node; none after the nodes moved.
    Position lastMerge_ = kNoPosition;
    // Scratch of the rule run being applied, kept to save allocations.
    std::vector<std::uint16_t> rightFits_;  // the right daughters that fit the rule
    ComputedParts motherParts_;             // what the rule's program computed
    FeatureBundle motherBundle_;            // and the mother's bundle made of it
    // The emptied lists of the cells closed before, kept for their storage.
    std::vector<std::vector<ChartItem>> spareDerivations_;
    std::vector<std::vector<ParseVariant>> spareVariants_;
};

}  // namespace ej
