// The k best scores of every node and analysis of the parse forest, for the
// alternatives translator: one fixed-size record per node or analysis number
// in blocks of 64,000 bytes, each holding a list of scores sorted best first
// with the choice codes that say which readings below make each score.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ej-engine/lexical/ej_analysis_session.h"
#include "ej-engine/parse/forest_walker.h"
#include "ej-engine/parse/parse_forest.h"

namespace ej {

struct KBestGeometry {
    std::uint16_t k = 0;
    std::uint16_t recordSize = 0;
    std::uint16_t scoreOffset = 0;
    std::uint16_t recordsPerBlock = 0;
    std::uint16_t blockCount = 0;

    static KBestGeometry For(std::uint16_t k, std::uint32_t idCount);
};

// One entry of a list: its score and choice code.
struct KBestEntry {
    float score = 0.0f;
    std::uint16_t code = 0;
};

// Which derivation a reading of a node takes, and the readings of its daughters.
struct KBestChoice {
    const ParseDerivation* analysis = nullptr;
    unsigned left = 0;
    unsigned right = 0;
};

class KBestTable {
  public:
    static constexpr std::size_t kBlockBytes = 64000;
    static constexpr std::size_t kMaxBlocks = 800;
    static constexpr float kEndMarker = 1.0e30f;
    static constexpr float kEndThreshold = 1e29f;
    static constexpr std::uint16_t kRescored = 0x0001;
    static constexpr std::uint16_t kNoReading = 0x0002;
    static constexpr std::uint16_t kMaxPosition = 2047;

    // Blocks for every id below idCount; when they cannot all be had, k is
    // lowered (down to 2) until the blocks obtained, less one, suffice.
    KBestTable(std::uint16_t k, std::uint32_t idCount);

    const KBestGeometry& Geometry() const { return geometry_; }
    std::uint16_t K() const { return geometry_.k; }

    // The list of a node or analysis: its entries before the end marker.
    std::vector<KBestEntry> List(std::uint32_t id) const;
    // Entry i of a record as stored, end marker or not: a list rescored under
    // a pinned stretch may have readings after an end marker.
    KBestEntry Entry(std::uint32_t id, std::size_t i) const;
    void SetEntry(std::uint32_t id, std::size_t i, KBestEntry entry);
    static bool IsEndMarker(float score) { return score > kEndThreshold; }
    void SetList(std::uint32_t id, std::span<const KBestEntry> entries);
    std::uint16_t Flags(std::uint32_t id) const;
    void SetFlags(std::uint32_t id, std::uint16_t flags);

    // The whole-sentence list: codes name a head (counting heads with a
    // reading) and its entry.
    std::vector<KBestEntry> sentence;
    std::vector<std::uint16_t> order;
    std::size_t chosen = 0;
    // Set once the lists are rescored so that entry j of each stands for the
    // best reading through alternative j of a pinned stretch.
    bool pinned = false;
    std::size_t pinnedCount = 0;

    // The head and its entry that a whole-sentence entry stands for.
    std::pair<const ParseNode*, unsigned> SentenceChoice(const std::vector<ParseNode*>& heads,
                                                         std::size_t entry) const;
    KBestChoice Choice(const ParseNode& node, unsigned entry) const;

  private:
    std::byte* Record(std::uint32_t id) const;

    KBestGeometry geometry_;
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
};

// Whole-sentence entry of a choice code, and the code of a position and entry.
inline std::uint16_t ChoiceCode(std::size_t position, std::size_t entry) {
    return static_cast<std::uint16_t>(position << 5 | entry);
}

// Items (nodes or analyses) that contribute nothing to the list above them
// get the has-no-reading bit, the others lose it.
void MarkReadings(KBestTable& table, const std::vector<std::uint32_t>& ids,
                  const std::vector<bool>& contributes);

// Scores the forest bottom-up: every analysis gets the k best sums of its
// daughters' lists plus its own score, every node the k best of its analyses.
class BaseScoreGraphWalker : public GraphWalker {
  public:
    BaseScoreGraphWalker(const EJAnalysisSession& session, const ParseForest& forest,
                         KBestTable& table)
        : GraphWalker(session, forest.IdCount(), kWholeSentence), table_(table) {}

  protected:
    bool Visit(StretchRelation relation, ParseNode& node, ParseDerivation* analysis,
               WalkPhase phase) override;

  private:
    void ScoreAnalysis(const ParseDerivation& analysis);
    void MergeAnalyses(const ParseNode& node);

    KBestTable& table_;
};

// Builds the table (not in single-best mode) and scores the forest; the
// session's mode is k.
std::unique_ptr<KBestTable> SetUpScoreTable(const EJAnalysisSession& session,
                                            const ParseForest& forest);
void ScoreForest(const EJAnalysisSession& session, const ParseForest& forest, KBestTable& table);

}  // namespace ej
