// Walks over the parse forest: every node once, from each head in turn, with
// a visit before and after each node and each of its analyses. A walker sees
// how each node's source stretch lies to a target stretch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ej-engine/lexical/ej_analysis_session.h"
#include "ej-engine/parse/parse_forest.h"

namespace ej {

// Byte offsets of the source text; end is one past the last byte.
struct SourceStretch {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    bool operator==(const SourceStretch&) const = default;
};

// The whole sentence, whatever its length.
inline constexpr SourceStretch kWholeSentence{0, 0xFFFF};

enum class StretchRelation {
    kApart = 1,              // the target lies wholly before or after the node
    kOverlapping = 2,        // they overlap, neither contains the other
    kContainsTarget = 3,     // the node contains the target and has readings
    kContainsNoReading = 4,  // the node contains the target and has none
    kSame = 5,
    kInsideTarget = 6,  // the target contains the node and is longer
};

enum class WalkPhase {
    kEnterNode = 1,       // true: the node's analyses are not walked
    kBeforeAnalysis = 2,  // true: the analysis and its daughters are skipped
    kAfterAnalysis = 3,
    kLeaveNode = 4,
};

// The source text the tokens of the node cover.
SourceStretch NodeSourceRange(const EJAnalysisSession& session, const ParseNode& node);

class GraphWalker {
  public:
    static constexpr std::size_t kMaxDepth = 400;

    GraphWalker(const EJAnalysisSession& session, std::uint32_t idCount, SourceStretch target)
        : session_(session), idCount_(idCount), target_(target) {}
    virtual ~GraphWalker() = default;

    // Every node reachable from the heads, each once, heads in list order.
    void WalkForest(const std::vector<ParseNode*>& heads);

  protected:
    virtual bool Visit(StretchRelation relation, ParseNode& node, ParseDerivation* analysis,
                       WalkPhase phase) = 0;
    // Whether a node that contains the target has a reading left.
    virtual bool HasReadings(const ParseNode&) const { return true; }

    SourceStretch Target() const { return target_; }
    const EJAnalysisSession& Session() const { return session_; }
    // The nodes being walked, the outermost first.
    const std::vector<const ParseNode*>& Stack() const { return stack_; }

  private:
    void WalkNode(ParseNode& node);
    StretchRelation RelationOf(const ParseNode& node) const;

    const EJAnalysisSession& session_;
    std::uint32_t idCount_;
    SourceStretch target_;
    std::vector<bool> visited_;
    std::vector<const ParseNode*> stack_;
};

}  // namespace ej
