// One tree rule against one tree: every place where the rule's slots match
// a sequence of nodes is found in pre-order, and the rule's actions are
// applied there (category and class changes, Japanese texts, removed words,
// inserted copies and nodes, slot codes and marks).
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ej-engine/transfer/slot_search.h"
#include "ej-engine/transfer/transfer_tables.h"
#include "ej-engine/transfer/vocabulary_set.h"

namespace ej {

// The related headwords of a tree's nodes (RelatedHeadword), which many rules
// test: kept while the tree stays as it is, and cleared when a rule changes it.
class RelatedHeadwords {
  public:
    const std::string& Of(const JapaneseTreeNode& node);
    void Clear() { known_.clear(); }

  private:
    std::vector<std::pair<const JapaneseTreeNode*, std::string>> known_;
};

class TreeRuleMatcher : public SlotSearch {
  public:
    // related: the tree's headwords found so far, or null; it is left alone
    // once the rule has changed the tree, and must then be cleared.
    TreeRuleMatcher(JapaneseTreeNode& root, const TreeRule& rule, const TransferTables& tables,
                    VocabularySet& vocabulary, bool showGlom, RelatedHeadwords* related = nullptr)
        : SlotSearch(root),
          root_(root),
          rule_(rule),
          tables_(tables),
          vocabulary_(vocabulary),
          showGlom_(showGlom),
          related_(related) {}

    // Walks the whole tree once, applying the actions at every match, at most
    // a few times for each of the tree's `nodeCount` nodes; true when any applied.
    bool MatchRule(std::size_t nodeCount);
    // The same given, in pre-order, the tree's nodes where the rule's first
    // slot may match (those of its category, or word): the walk goes from one to
    // the next of them until the rule first applies, and on from there over the
    // changed tree.
    bool MatchRule(std::size_t nodeCount, std::span<JapaneseTreeNode* const> starts);

    // One condition on one node.
    bool TestCondition(JapaneseTreeNode& node, const TreeRuleItem& item);

  protected:
    std::size_t SlotCount() const override { return rule_.slots.size(); }
    std::uint8_t SkipMode(std::size_t slot) const override { return rule_.slots[slot].skipMode; }
    std::uint8_t AnchorMode(std::size_t slot) const override {
        return rule_.slots[slot].anchorMode;
    }
    bool TestSlot(JapaneseTreeNode& node, std::size_t slot) override;

  private:
    // Tries a match at the node, applying the actions when it matches; then
    // start is where the walk goes on from (an ancestor the actions emptied).
    bool MatchAt(JapaneseTreeNode*& start);
    bool StartsAt(const JapaneseTreeNode& node) const;
    // False when the node fails one of the first slot's cheap tests.
    bool MayStartAt(JapaneseTreeNode& node);
    // Whether an ancestor chain whose first name is the set may pass the node, by its parent.
    bool FirstAncestorMayPass(const JapaneseTreeNode& node, std::uint16_t set) const;
    std::string_view Related(const JapaneseTreeNode& node);
    void ApplyRuleActions();
    void ApplyAction(JapaneseTreeNode& target, const TreeRuleItem& item);
    JapaneseTreeNode* Target(std::size_t slot, const TreeRuleItem& item);
    void MakeGone(JapaneseTreeNode& node);
    void SetJapaneseText(JapaneseTreeNode& node, std::string text);
    void AddCodes(transfer_layout::SymbolDictionary which, std::string_view text) {
        AddSymbolCodes(tables_.Dictionary(which), text, vocabulary_);
    }

    bool SameWordAsEarlier(const JapaneseTreeNode& node, const TreeRuleItem& item);
    static bool TagCondition(const JapaneseTreeNode& node, const std::string& text);
    bool SpanBegin(JapaneseTreeNode& node, std::string_view text);
    bool SpanEnd(JapaneseTreeNode& node);

    JapaneseTreeNode& root_;
    const TreeRule& rule_;
    const TransferTables& tables_;
    VocabularySet& vocabulary_;
    bool showGlom_;
    RelatedHeadwords* related_;
    std::string relatedText_;  // Related's answer when there is no cache
    std::map<std::uint32_t, JapaneseNodePtr> copies_;
    std::vector<JapaneseTreeNode*> spanBegins_;
    std::string spanText_;
    JapaneseTreeNode* spanNode_ = nullptr;
    std::vector<JapaneseTreeNode*> gone_;  // nodes the last actions emptied
};

// Gives a category test or an ancestor chain its category sets, made in `sets`.
void CompileCategoryTests(TreeRuleItem& item, CategoryNameSets& sets);

// The string match of the rule conditions: prefix up to a "*", a leading "*"
// for an ending on a whole-character boundary, "*" alone for anything.
bool RuleStringMatches(std::string_view pattern, std::string_view text, bool ignoreCase = false);

}  // namespace ej
