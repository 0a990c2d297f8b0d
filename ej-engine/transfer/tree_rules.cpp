#include "ej-engine/transfer/tree_rules.h"

#include <algorithm>
#include <compare>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "ej-engine/parse/category_classes.h"
#include "ej-engine/transfer/tree_rule_matcher.h"
#include "ej-engine/transfer/vocabulary_set.h"

namespace ej {

bool TreeHasNumberCategory(const JapaneseTreeNode& root) {
    for (const JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root)) {
        if (CategoryName(node->category).find("NUMBER") != std::string_view::npos) return true;
    }
    return false;
}

namespace {

// The categories of the tree's nodes by the hash of their names, sorted, each once: a rule
// looks its category up among a few numbers.
struct TreeCategory {
    std::size_t hash;
    std::string_view name;
    auto operator<=>(const TreeCategory&) const = default;
};

void CollectCategories(const JapaneseTreeNode& root, std::vector<TreeCategory>& categories) {
    categories.clear();
    for (const JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root)) {
        const std::string_view name = CategoryName(node->category);
        categories.push_back({std::hash<std::string_view>{}(name), name});
    }
    std::sort(categories.begin(), categories.end());
    categories.erase(std::unique(categories.begin(), categories.end()), categories.end());
}

// False when no node of the tree can begin a match of the rule: its first slot, tested on the
// node where a match starts, names a category that no node has.
bool MayStartIn(const TreeRule& rule, const std::vector<TreeCategory>& categories) {
    if (rule.startCategory.empty()) return true;
    auto it = std::lower_bound(
        categories.begin(), categories.end(), rule.startCategoryHash,
        [](const TreeCategory& category, std::size_t hash) { return category.hash < hash; });
    for (; it != categories.end() && it->hash == rule.startCategoryHash; ++it)
        if (it->name == rule.startCategory) return true;
    return false;
}

// The tree's nodes by category, each category's in pre-order, and those
// whose category a pattern takes: a rule with a start category or pattern
// begins its walk at these alone.
class StartNodes {
  public:
    void Collect(JapaneseTreeNode& root) {
        preOrder_.clear();
        for (JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root))
            preOrder_.push_back(node);
        byCategory_ = preOrder_;
        std::stable_sort(byCategory_.begin(), byCategory_.end(), ByCategory);
        byPattern_.clear();
    }
    std::span<JapaneseTreeNode* const> OfCategory(std::uint32_t category) const {
        const auto first = std::partition_point(
            byCategory_.begin(), byCategory_.end(),
            [&](const JapaneseTreeNode* node) { return node->category < category; });
        const auto last = std::partition_point(
            first, byCategory_.end(),
            [&](const JapaneseTreeNode* node) { return node->category == category; });
        return {first, last};
    }
    // The few patterns rules start with are each tested once at each node.
    std::span<JapaneseTreeNode* const> OfPattern(std::string_view pattern) {
        for (const auto& [known, nodes] : byPattern_)
            if (known == pattern) return nodes;
        std::vector<JapaneseTreeNode*>& nodes = byPattern_.emplace_back(pattern, 0).second;
        for (JapaneseTreeNode* node : preOrder_) {
            if (RuleStringMatches(pattern, CategoryName(node->category))) nodes.push_back(node);
        }
        return nodes;
    }

  private:
    static bool ByCategory(const JapaneseTreeNode* a, const JapaneseTreeNode* b) {
        return a->category < b->category;
    }
    std::vector<JapaneseTreeNode*> preOrder_;
    std::vector<JapaneseTreeNode*> byCategory_;
    std::vector<std::pair<std::string_view, std::vector<JapaneseTreeNode*>>> byPattern_;
};

}  // namespace

std::size_t ApplyTreeRules(JapaneseTreeNode& root, const TransferTables& tables,
                           const TransferOptions& options, bool fragment) {
    const auto rules = tables.Rules();
    const std::size_t end = TreeHasNumberCategory(root) ? rules.size() : tables.GeneralRuleCount();
    VocabularySet vocabulary;
    BuildVocabularySet(root, tables, vocabulary);
    // Counted again only after a rule has applied, since only that changes the tree.
    std::size_t nodeCount = CountJapaneseNodes(root);
    std::vector<TreeCategory> categories;
    CollectCategories(root, categories);
    StartNodes starts;
    starts.Collect(root);
    RelatedHeadwords related;
    // Only the rules the vocabulary may let through are tried, in index order; a rule that
    // applies adds the words it writes, so the rules after it are looked up again.
    std::vector<std::uint64_t> candidates;
    tables.RuleIndex().Candidates(vocabulary, candidates);
    for (std::size_t index = TreeRuleIndex::NextCandidate(candidates, 0, end); index < end;
         index = TreeRuleIndex::NextCandidate(candidates, index + 1, end)) {
        const TreeRule& rule = rules[index];
        if (fragment && rule.slots.size() > 1) continue;
        if (!MayStartIn(rule, categories) || !VocabularyAllows(rule, vocabulary) ||
            !RuleOptionsHold(rule, options))
            continue;
        TreeRuleMatcher matcher(root, rule, tables, vocabulary, options.showGlom, &related);
        bool applied;
        if (rule.startCategoryCode != TreeRule::kNoStartCode) {
            applied = matcher.MatchRule(nodeCount, starts.OfCategory(rule.startCategoryCode));
        } else if (!rule.startPattern.empty()) {
            applied = matcher.MatchRule(nodeCount, starts.OfPattern(rule.startPattern));
        } else {
            applied = matcher.MatchRule(nodeCount);
        }
        if (applied) {
            nodeCount = CountJapaneseNodes(root);
            CollectCategories(root, categories);
            starts.Collect(root);
            related.Clear();
            tables.RuleIndex().Candidates(vocabulary, candidates);
        }
    }
    return end;
}

}  // namespace ej
