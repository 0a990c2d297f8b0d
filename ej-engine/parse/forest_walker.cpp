/*
 * Walks the forest depth first and tells the subclass, at each step, how the node's source stretch
 * lies to the target. A shared node is walked under the first parent that reaches it.
 */
#include "ej-engine/parse/forest_walker.h"

#include "ej-engine/lexical/hit_limit_exception.h"

namespace ej {

SourceStretch NodeSourceRange(const EJAnalysisSession& session, const ParseNode& node) {
    const std::vector<WordLookupResult>& records = session.tokenRecords;
    // A span outside the records gives the empty stretch 0 to 0.
    if (node.spanLength > node.spanEnd || node.spanEnd >= records.size()) return {};
    return {records[node.spanEnd - node.spanLength].start, records[node.spanEnd].end};
}

void GraphWalker::WalkForest(const std::vector<ParseNode*>& heads) {
    // Fresh marks and stack let a walker be used again, even after a walk that threw.
    visited_.assign(idCount_, false);
    stack_.clear();
    for (ParseNode* head : heads) WalkNode(*head);
}

void GraphWalker::WalkNode(ParseNode& node) {
    // An id past the given count has no mark, so its node is walked whenever it is reached.
    if (node.id < visited_.size()) {
        if (visited_[node.id]) return;
        visited_[node.id] = true;
    }
    if (stack_.size() >= kMaxDepth) throw HitLimitException("forest walk deeper than 400 nodes");
    stack_.push_back(&node);
    const StretchRelation relation = RelationOf(node);
    if (!Visit(relation, node, nullptr, WalkPhase::kEnterNode)) {
        for (ParseDerivation* analysis = node.derivations; analysis; analysis = analysis->next) {
            if (Visit(relation, node, analysis, WalkPhase::kBeforeAnalysis)) continue;
            if (analysis->left) WalkNode(*analysis->left);
            if (analysis->right) WalkNode(*analysis->right);
            Visit(relation, node, analysis, WalkPhase::kAfterAnalysis);
        }
    }
    // Sent even when entering returned true, so enter and leave stay paired.
    Visit(relation, node, nullptr, WalkPhase::kLeaveNode);
    stack_.pop_back();
}

StretchRelation GraphWalker::RelationOf(const ParseNode& node) const {
    const SourceStretch own = NodeSourceRange(session_, node);
    // Ends are exclusive: 0 to 5 and 5 to 9 are apart.
    if (target_.end <= own.start || target_.start >= own.end) return StretchRelation::kApart;
    // Tested before containment, which equal stretches would also meet.
    if (own == target_) return StretchRelation::kSame;
    const bool nodeContains = own.start <= target_.start && target_.end <= own.end;
    const bool targetContains = target_.start <= own.start && own.end <= target_.end;
    if (targetContains) return StretchRelation::kInsideTarget;
    if (!nodeContains) return StretchRelation::kOverlapping;
    return HasReadings(node) ? StretchRelation::kContainsTarget
                             : StretchRelation::kContainsNoReading;
}

}  // namespace ej
