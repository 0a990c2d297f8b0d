// Builds the parse forest of a parsed chart: every chart item reachable from a
// sentence-level item of the whole-sentence cell becomes one or more nodes
// (one per translation choice, flags and case slots), equal nodes of an item
// are merged, and in single-best mode each node keeps its best derivation and
// the nodes of a span are pruned by a margin. Without a sentence item, and
// when the session asks for it, the heads are a chain of fragments instead.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ej-engine/lexical/ej_analysis_session.h"
#include "ej-engine/parse/grammar_tables.h"
#include "ej-engine/parse/parse_chart.h"
#include "ej-engine/parse/parse_forest.h"
#include "ej-engine/parse/parse_scorer.h"

namespace ej {

// Per-token marks read by the clause-boundary check: a token that can start a
// clause (the entry past the last token is always set), and a token with a
// reading of category 14.
struct TokenClassFlags {
    std::vector<std::uint8_t> clauseStarts;
    std::vector<std::uint8_t> clauseMarks;
};

// From the single-token cells of the lexical chart, before parsing.
TokenClassFlags MarkTokenClassFlags(const EJAnalysisSession& session);

// Translation classes 1 to 3 are allowed only while their switch is on.
using TranslationClassSwitches = std::array<bool, 3>;

class ForestBuilder {
  public:
    static constexpr std::size_t kMaxFragments = 256;
    static constexpr std::size_t kMaxDepth = 400;

    ForestBuilder(EJAnalysisSession& session, const GrammarTables& grammar, ParseChart& chart,
                  ParseForest& forest, const TokenClassFlags& marks,
                  TranslationClassSwitches classes = {true, true, true});

    // Fills the forest's heads, head score sum and fragment result.
    void BuildTrees();
    // The nodes of the item (the first of its run) in cell (extra, last).
    const std::vector<ParseNode*>& BuildNode(std::size_t extra, std::size_t last,
                                             std::size_t item) {
        return BuildNode(extra, last, item, 0);
    }

  private:
    // Nodes of one item while it is built, by bucket; a chain lists its
    // newest node first. One table for each item being built at once (the
    // items below it are built while it is), kept for the next item.
    // A few nodes are searched one by one; more are chained by bucket.
    struct NodeTable {
        static constexpr std::size_t kSearchedInTurn = 24;
        struct Entry {
            ParseNode* node;
            std::uint16_t bucket;
            std::int32_t next;  // in its bucket's chain, -1 at its end
        };
        std::vector<Entry> entries;
        bool chained = false;
        std::vector<std::int32_t> heads;    // by bucket: its newest entry, -1 none
        std::vector<std::uint16_t> filled;  // buckets with an entry
        // The node found or made last: the pairs of daughters of an item mostly
        // make the same node one after another, found then without a hash.
        ParseNode* last = nullptr;
        void Chain();
        void Clear();
    };

    const std::vector<ParseNode*>& BuildNode(std::size_t extra, std::size_t last, std::size_t item,
                                             std::size_t depth);
    // The nodes of a daughter item: most are built by then, and found without a call.
    const std::vector<ParseNode*>& DaughterNodes(std::size_t extra, std::size_t last,
                                                 std::size_t item, std::size_t depth) {
        if (const auto* cached = forest_.Cached(ParseChart::CellIndex(extra, last), item))
            return *cached;
        return BuildNode(extra, last, item, depth);
    }
    void AddLeaves(NodeTable& table, const ChartItem& item, std::size_t extra, std::size_t last);
    std::vector<Paraphrase_EX> UsableTranslations(const LexicalItemValue& reading) const;
    ParseNode Template(const ChartItem& item, std::size_t extra, std::size_t last) const;
    ParseNode* FindOrCreateNode(NodeTable& table, const ParseNode& node);
    ParseNode* FindOrCreateHashed(NodeTable& table, const ParseNode& node);
    void AddDerivation(ParseNode* node, float score, ParseNode* left, ParseNode* right,
                       std::uint32_t rule, std::uint32_t translationRank = 0);
    static std::vector<ParseNode*> FlattenHash(NodeTable& table);
    void PruneNodes(std::vector<ParseNode*>& nodes, std::size_t extra);
    bool BoundaryCheckHolds(const ChartItem& item, std::size_t extra, std::size_t last) const;
    void BuildFragments();
    std::vector<std::pair<std::size_t, std::size_t>> FragmentPieces(std::size_t first,
                                                                    std::size_t end) const;
    ParseNode* FragmentNode(std::size_t first, std::size_t end);
    bool SingleBest() const { return session_.flags & kSingleBestMode; }

    EJAnalysisSession& session_;
    const GrammarTables& grammar_;
    ParseChart& chart_;
    ParseForest& forest_;
    const TokenClassFlags& marks_;
    TranslationClassSwitches classes_;
    ParseScorer scorer_;
    // The items being built, the innermost last: a few, searched in turn.
    std::vector<std::uint64_t> building_;
    std::vector<std::unique_ptr<NodeTable>> tables_;
    std::size_t tablesInUse_ = 0;
};

}  // namespace ej
