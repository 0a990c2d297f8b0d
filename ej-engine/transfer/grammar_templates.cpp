/*
 * Rebuilds, from the items stored with each grammar rule, the empty nodes and wrappers that the
 * parse itself does not hold, then moves displaced clauses into the gaps. InsertGrammarTraceNodes
 * has to run first: ResolveClauseGaps searches for gap nodes by name and tells wrappers from
 * parsed constituents by the kInserted flag, and both come from that first pass. Both passes edit
 * the tree in place through the link helpers, and a filler is moved, not copied, so its words
 * appear once.
 */
#include "ej-engine/transfer/grammar_templates.h"

#include <algorithm>
#include <deque>
#include <string>

#include "ej-engine/lexical/engine_diagnostics.h"
#include "ej-engine/parse/category_classes.h"
#include "ej-engine/transfer/tree_edits.h"

namespace ej {

namespace {

namespace gi = transfer_layout::grammar_item;

// Class numbers for CategoryInClass; they have to agree with the numbering of the category class
// tables.
constexpr int kSubordinateClauses = 0;
constexpr int kMainClauses = 1;
constexpr int kPhrases = 2;
constexpr int kComparativeClauses = 8;
constexpr int kNounLike = 12;

// Walks the items and the children in step, with the cursor on the child last matched or added.
// With items constituent, empty, constituent, tail and children A B, the cursor goes to A, the new
// node E goes in after A, and the next constituent steps from E to B: A E B. The last item is left
// out because it stands for no child and carries only closing templates.
void InsertEmptyNodes(JapaneseTreeNode& node, const std::vector<GrammarItem>& items) {
    JapaneseTreeNode* cursor = nullptr;  // null: before the first child
    bool started = false;
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        const GrammarItem& item = items[i];
        if (item.kind == gi::kConstituent || item.kind == gi::kMarkedConstituent) {
            cursor = started ? (cursor ? cursor->next.get() : nullptr) : node.firstChild.get();
            started = true;
        } else if (item.kind >= gi::kFirstEmpty && item.kind <= gi::kLastEmpty) {
            JapaneseNodePtr empty = MakeInsertedNode(item.category);
            JapaneseTreeNode* added = empty.get();
            if (!started) {
                // The old children are moved out before SetFirstChild, which would free them, and
                // are then hung behind the new node.
                JapaneseNodePtr old = std::move(node.firstChild);
                SetFirstChild(node, std::move(empty));
                if (old) SetNextSibling(*added, std::move(old));
            } else if (cursor) {
                InsertAfter(*cursor, std::move(empty));
            } else {
                AppendChild(node, std::move(empty));  // more items than children
            }
            cursor = added;
            started = true;
        }
    }
}

// The items' templates and the node's children as one stream: each item's
// templates, then its constituent. A template takes the elements after it
// as its children.
class WrapperStream {
  public:
    // The elements point into the items' templates, so the items must outlive the stream. A null
    // element stands for the next child.
    WrapperStream(const std::vector<GrammarItem>& items, std::deque<JapaneseNodePtr> children)
        : children_(std::move(children)) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            for (const GrammarTemplate& added : items[i].templates) elements_.push_back(&added);
            if (i + 1 < items.size()) elements_.push_back(nullptr);  // a constituent
        }
    }

    bool AtEnd() const { return next_ == elements_.size(); }
    // Reads the stream as prefix notation: a template is followed by its children, which may be
    // templates themselves. For the elements W with two children, null, null and the nodes A B,
    // one call returns W(A, B) and leaves the stream at its end. A wrapper that wants more
    // elements than are left still gets nodes, through Child.
    JapaneseNodePtr Take(int depth = 0) {
        const GrammarTemplate* added = AtEnd() ? nullptr : elements_[next_];
        if (!AtEnd()) ++next_;
        if (!added) return Child();
        JapaneseNodePtr wrapper = MakeInsertedNode(added->category);
        if (added->kind == transfer_layout::grammar_template::kMarked) {
            wrapper->nodeFlags |= node_flags::kParseFlag1;
        }
        // The table bounds the count, so a wrapper stream is not deeper than it.
        for (int c = 0; c < added->childCount && depth < 256; ++c) {
            AppendChild(*wrapper, Take(depth + 1));
        }
        return wrapper;
    }
    std::deque<JapaneseNodePtr>& Rest() { return children_; }

  private:
    JapaneseNodePtr Child() {
        // A rule may ask for more constituents than the node has; a "GONE" node fills the place,
        // so that Take never returns null and AppendChild can dereference its result.
        if (children_.empty()) return MakeInsertedNode(RequiredCategory("GONE"));
        JapaneseNodePtr child = std::move(children_.front());
        children_.pop_front();
        return child;
    }

    std::vector<const GrammarTemplate*> elements_;
    std::size_t next_ = 0;
    std::deque<JapaneseNodePtr> children_;
};

void InsertWrappers(JapaneseTreeNode& node, const std::vector<GrammarItem>& items) {
    const bool any = std::any_of(items.begin(), items.end(),
                                 [](const GrammarItem& item) { return !item.templates.empty(); });
    if (!any) return;
    // Each detach moves the next sibling up to first child, so the loop empties the node from the
    // front and the queue keeps the order.
    std::deque<JapaneseNodePtr> children;
    while (node.firstChild) children.push_back(DetachJapaneseNode(*node.firstChild));
    WrapperStream stream(items, std::move(children));
    while (!stream.AtEnd()) AppendChild(node, stream.Take());
    // Children beyond the rule's items keep their words, at the end.
    for (JapaneseNodePtr& rest : stream.Rest()) AppendChild(node, std::move(rest));
}

// Goes children first, so that with one inserted noun-like node inside another the inner one has
// been handled before the outer one looks at it. The first noun-like child whose record has bit
// 0x02 set gives the record.
void CopyFeaturesUp(JapaneseTreeNode& root) {
    for (JapaneseTreeNode* node : NodesChildrenFirst(root)) {
        if (!node->HasFlag(node_flags::kInserted) || !CategoryInClass(kNounLike, node->category)) {
            continue;
        }
        for (const JapaneseTreeNode* c = node->firstChild.get(); c; c = c->next.get()) {
            if (CategoryInClass(kNounLike, c->category) && (c->features[0].flags & 0x02)) {
                node->features[0].CopyFrom(c->features[0]);
                break;
            }
        }
    }
}

std::uint16_t GrammarLine(const TransferTables& tables, std::uint16_t rule) {
    const RuleAnnotation* annotation = rule == kNoRule ? nullptr : tables.Annotation(rule);
    return annotation ? annotation->grammarLine : 0;
}

// Moves the filler into the gap's place; the gap node goes.
void FillGap(JapaneseTreeNode& gap, JapaneseTreeNode& filler) {
    // The gap marks the place, so it is removed only after the filler stands before it. The filler
    // must not contain the gap: it would take the gap along when detached and then be inserted
    // into its own subtree.
    JapaneseNodePtr moved = DetachJapaneseNode(filler);
    InsertBefore(gap, std::move(moved));
    DetachJapaneseNode(gap);
}

// Looks at the following sibling of each node on the path, from the gap's parent up to the root,
// and takes the nearest inserted "S1". Such a sibling lies off the path and so cannot contain the
// gap. A path shorter than two means there is no gap, or that it is the root and has no place to
// fill.
bool FillRaisedClause(JapaneseTreeNode& root) {
    static const std::uint32_t raisedGap = RequiredCategory("<t4>");
    const std::vector<JapaneseTreeNode*> path = PathToCategory(root, raisedGap);
    if (path.size() < 2) return false;
    for (std::size_t i = path.size() - 1; i-- > 0;) {
        JapaneseTreeNode* clause = path[i]->next.get();
        if (clause && HasCategory(*clause, "S1") && clause->HasFlag(node_flags::kInserted)) {
            FillGap(*path.back(), *clause);
            return true;
        }
    }
    return false;
}

// Looks upwards for a subordinate clause whose first child is a phrase and whose second is the
// main clause on the path to the gap. The phrase goes into the gap and a marker takes its place:
// clause(front, main(... <e>)) becomes clause(RCOMP, main(... front)), or QCOMP where the clause's
// name starts with Q.
bool FillRelativeClause(JapaneseTreeNode& root) {
    static const std::uint32_t emptyGap = RequiredCategory("<e>");
    const std::vector<JapaneseTreeNode*> path = PathToCategory(root, emptyGap);
    if (path.size() < 2) return false;
    for (std::size_t i = path.size() - 1; i-- > 0;) {
        JapaneseTreeNode& clause = *path[i];
        JapaneseTreeNode* front = clause.firstChild.get();
        if (!CategoryInClass(kSubordinateClauses, clause.category) ||
            !CategoryInClass(kMainClauses, path[i + 1]->category) || !front ||
            front->next.get() != path[i + 1] || !CategoryInClass(kPhrases, front->category)) {
            continue;
        }
        const bool question = CategoryName(clause.category).starts_with('Q');
        JapaneseNodePtr moved = DetachJapaneseNode(*front);
        // With the phrase detached, the main clause is the first child, so there is a node to
        // insert before.
        InsertBefore(*clause.firstChild,
                     MakeInsertedNode(RequiredCategory(question ? "QCOMP" : "RCOMP")));
        JapaneseTreeNode& gap = *path.back();
        InsertBefore(gap, std::move(moved));
        DetachJapaneseNode(gap);
        return true;
    }
    return false;
}

// The node's children and, below them, the children of inserted nodes.
void CollectGapScope(JapaneseTreeNode& node, std::vector<JapaneseTreeNode*>& scope, int depth) {
    for (JapaneseTreeNode* c = node.firstChild.get(); c; c = c->next.get()) {
        scope.push_back(c);
        // Wrappers nest only as deep as the templates made them.
        if (c->HasFlag(node_flags::kInserted) && depth < 256) CollectGapScope(*c, scope, depth + 1);
    }
}

template <typename IsFiller>
void FillGapInScope(JapaneseTreeNode& node, std::string_view gapName, IsFiller isFiller,
                    const TransferTables& tables) {
    std::vector<JapaneseTreeNode*> scope;
    CollectGapScope(node, scope, 0);
    JapaneseTreeNode* gap = nullptr;
    JapaneseTreeNode* filler = nullptr;
    // The last gap and the first filler in pre-order are the ones used.
    for (JapaneseTreeNode* at : scope) {
        if (HasCategory(*at, gapName)) gap = at;
        if (!filler && isFiller(*at)) filler = at;
    }
    if (!gap) return;
    // A filler that encloses the gap cannot be moved into it, so that case ends in the diagnostic
    // as a missing filler does.
    if (filler && !IsWithin(*gap, *filler)) return FillGap(*gap, *filler);
    const std::string line = std::to_string(GrammarLine(tables, node.rule));
    ReportDiagnostic("nothing to fill " + std::string(gapName) + " (grammar line " + line + ")",
                     std::string(gapName) + ", " + line);
}

}  // namespace

std::vector<JapaneseTreeNode*> PathToCategory(JapaneseTreeNode& root, std::uint32_t category) {
    for (JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root)) {
        if (node->category != category) continue;
        std::vector<JapaneseTreeNode*> path;
        // Stops at the given root even where that node has a parent, so the path starts at `root`.
        for (JapaneseTreeNode* at = node; at; at = at == &root ? nullptr : at->Parent()) {
            path.push_back(at);
        }
        std::reverse(path.begin(), path.end());
        return path;
    }
    return {};
}

void InsertGrammarTraceNodes(JapaneseTreeNode& root, const TransferTables& tables) {
    for (JapaneseTreeNode* node : NodesChildrenFirst(root)) {
        const RuleAnnotation* annotation =
            node->rule == kNoRule ? nullptr : tables.Annotation(node->rule);
        if (!annotation || annotation->items.empty()) continue;
        // The empty nodes go in first because the wrapper stream takes one child for each item but
        // the last, and the items for empty nodes count among them.
        InsertEmptyNodes(*node, annotation->items);
        InsertWrappers(*node, annotation->items);
    }
    for (JapaneseTreeNode* node : NodesChildrenFirst(root)) {
        if (node != &root && CategoryName(node->category).starts_with('@')) {
            ReplaceByChildren(*node);
        }
    }
    // Runs after the "@" nodes are gone, because it looks only at direct children and their
    // removal brings nodes up a level.
    CopyFeaturesUp(root);
}

void ResolveClauseGaps(JapaneseTreeNode& root, const TransferTables& tables) {
    // Every round that returns true has removed one gap node, so both loops end.
    while (FillRaisedClause(root)) {
    }
    while (FillRelativeClause(root)) {
    }
    // A fill moves only nodes below the current one, so the walk can go on from it and reads the
    // children as they stand after the fill.
    for (JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root)) {
        if (node->HasFlag(node_flags::kInserted) || !node->firstChild) continue;
        FillGapInScope(
            *node, "<t2>",
            [](const JapaneseTreeNode& n) {
                return n.HasFlag(node_flags::kParseFlag1) &&
                       CategoryInClass(kComparativeClauses, n.category);
            },
            tables);
        FillGapInScope(
            *node, "<t3>", [](const JapaneseTreeNode& n) { return HasCategory(n, "AUX"); }, tables);
    }
}

}  // namespace ej
