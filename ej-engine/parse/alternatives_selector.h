// Lets the user pick a stretch of the source and see the best readings of the
// sentence that differ just in how that stretch is analysed: the selector
// finds the smallest ambiguous stretch around the selection, pins it, rescores
// the forest so that each whole-sentence entry stands for one analysis of it,
// and makes one of those entries the chosen reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "ej-engine/lexical/ej_analysis_session.h"
#include "ej-engine/parse/forest_walker.h"
#include "ej-engine/parse/kbest_table.h"
#include "ej-engine/parse/parse_forest.h"

namespace ej {

// Stretches offered by the forest for a target: the best is the narrowest
// stretch with a second reading (or offered twice), ties going to the one
// closest around the target.
class StretchOffers {
  public:
    explicit StretchOffers(SourceStretch target) : target_(target) {}

    // `entry` is 1 for a stretch's first reading, 2 for its second.
    void Offer(SourceStretch stretch, unsigned entry);
    // Offers the node's stretch once for each of its first two readings.
    void OfferReadings(SourceStretch stretch, std::size_t readings);

    bool Found() const { return found_; }
    SourceStretch Best() const { return best_; }

  private:
    bool Better(SourceStretch e) const;

    SourceStretch target_;
    std::vector<SourceStretch> candidates_;
    SourceStretch best_;
    bool found_ = false;
};

// A walker that tells from the score table whether a node has a reading.
class ScoreTableWalker : public GraphWalker {
  protected:
    ScoreTableWalker(const EJAnalysisSession& session, const ParseForest& forest,
                     const KBestTable& table, SourceStretch target)
        : GraphWalker(session, forest.IdCount(), target), table_(table) {}

    bool HasReadings(const ParseNode& node) const override;

  private:
    const KBestTable& table_;
};

// Finds the stretch to pin for a target: walks into the nodes that contain it
// and offers the stretches of the nodes around it.
class GetExtentsGraphWalker : public ScoreTableWalker {
  public:
    GetExtentsGraphWalker(const EJAnalysisSession& session, const ParseForest& forest,
                          const KBestTable& table, SourceStretch target, bool exact,
                          StretchOffers& offers)
        : ScoreTableWalker(session, forest, table, target),
          table_(table),
          exact_(exact),
          offers_(offers) {}

  protected:
    bool Visit(StretchRelation relation, ParseNode& node, ParseDerivation* analysis,
               WalkPhase phase) override;

  private:
    const KBestTable& table_;
    bool exact_;
    StretchOffers& offers_;
};

// Offers the stretch of the forest nodes that a Japanese node translates: the
// nodes around it are walked into, and those of its stretch offer it once for
// each scored entry of their analyses, at most twice.
class CheckJExtentEquivGraphWalker : public ScoreTableWalker {
  public:
    CheckJExtentEquivGraphWalker(const EJAnalysisSession& session, const ParseForest& forest,
                                 const KBestTable& table, SourceStretch target,
                                 StretchOffers& offers)
        : ScoreTableWalker(session, forest, table, target), table_(table), offers_(offers) {}

  protected:
    bool Visit(StretchRelation relation, ParseNode& node, ParseDerivation* analysis,
               WalkPhase phase) override;

  private:
    const KBestTable& table_;
    StretchOffers& offers_;
};

// One reading of a node of the pinned stretch, as an alternative.
struct PinnedReading {
    float score = 0.0f;
    const ParseNode* node = nullptr;
    std::uint16_t entry = 0;
};

// The k best readings of the nodes whose stretch is the pinned one.
class GetBestTopScoresGraphWalker : public ScoreTableWalker {
  public:
    GetBestTopScoresGraphWalker(const EJAnalysisSession& session, const ParseForest& forest,
                                const KBestTable& table, SourceStretch pinned)
        : ScoreTableWalker(session, forest, table, pinned), table_(table) {}

    const std::vector<PinnedReading>& Readings() const { return readings_; }

  protected:
    bool Visit(StretchRelation relation, ParseNode& node, ParseDerivation* analysis,
               WalkPhase phase) override;

  private:
    const KBestTable& table_;
    std::vector<PinnedReading> readings_;
};

// Rescores the lists of the nodes around the pinned stretch so that entry j of
// each is its best reading through alternative j; entries are combined
// position by position, not merged.
class PinnableScoreGraphWalker : public ScoreTableWalker {
  public:
    PinnableScoreGraphWalker(const EJAnalysisSession& session, const ParseForest& forest,
                             KBestTable& table, SourceStretch pinned,
                             const std::vector<PinnedReading>& readings)
        : ScoreTableWalker(session, forest, table, pinned), table_(table), readings_(readings) {}

  protected:
    bool Visit(StretchRelation relation, ParseNode& node, ParseDerivation* analysis,
               WalkPhase phase) override;

  private:
    void ClearPinnedEntries(std::uint32_t id);
    void SetPinnedReadings(const ParseNode& node);
    void ScoreAnalysis(const ParseDerivation& analysis, bool noReading);
    bool Contains(const ParseNode& node) const;

    KBestTable& table_;
    const std::vector<PinnedReading>& readings_;
};

// A stretch of the source the output already shows, with the range of the
// Japanese text that translates it.
struct TranslatedStretch {
    SourceStretch source;
    std::uint16_t japaneseStart = 0;
    std::uint16_t japaneseEnd = 0;
};

// One per sentence of the alternatives translator.
class AlternativesSelector {
  public:
    static constexpr int kNoStretch = 101;

    AlternativesSelector(const EJAnalysisSession& session, const ParseForest& forest,
                         KBestTable& table)
        : session_(session), forest_(forest), table_(table) {}

    // Pins the stretch around a source selection (kWholeSentence: none);
    // kNoStretch when no node fits it. With `exact`, a node of exactly the
    // selection is not taken unless it is offered from around.
    int SelectStretch(SourceStretch request, bool exact);
    // Stretches the output knows; a selection inside one of them stands for
    // the longest that contains it.
    void SetKnownStretches(std::vector<TranslatedStretch> known) { known_ = std::move(known); }
    // The source stretch of the first known stretch whose Japanese range
    // contains the given one.
    std::optional<SourceStretch> KnownForJapanese(std::uint16_t start, std::uint16_t end) const;

    // Pins the stretch around the forest node a selected Japanese node was
    // made from; kNoStretch when no node fits it.
    int SelectTranslatedNode(const ParseNode& node);
    // Rescores the forest under the pinned stretch; the number of alternatives,
    // their whole-sentence entries best first. Without a pinned stretch the
    // alternatives are the sentence's k best as scored.
    std::size_t GetBestTopScores();
    // Makes a whole-sentence entry the chosen reading.
    void SelectAlternative(std::size_t entry);

    bool IsPinned() const { return isPinned_; }
    SourceStretch Pinned() const { return pinned_; }
    std::size_t Alternatives() const { return alternatives_; }

  private:
    SourceStretch Clip(SourceStretch request) const;
    int Pin(const StretchOffers& offers);
    std::optional<SourceStretch> LongestKnownAround(SourceStretch request) const;

    const EJAnalysisSession& session_;
    const ParseForest& forest_;
    KBestTable& table_;
    std::vector<TranslatedStretch> known_;
    SourceStretch pinned_;
    bool isPinned_ = false;
    std::size_t alternatives_ = 0;
};

}  // namespace ej
