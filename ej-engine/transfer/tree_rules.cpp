#include "ej-engine/transfer/tree_rules.h"

#include <algorithm>
#include <compare>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/parse/category_classes.h"
#include "ej-engine/parse/grammar_table_layout.h"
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

// The categories of the tree's nodes: by number, and by the hash of their names, sorted,
// each once; a rule whose start category has a number of its own is looked up by it, any
// other among a few hashes.
class TreeCategories {
  public:
    void Collect(const JapaneseTreeNode& root) {
        for (const std::uint32_t category : numbered_) present_[category / 64] = 0;
        numbered_.clear();
        byHash_.clear();
        for (const JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root)) {
            const std::string_view name = CategoryName(node->category);
            byHash_.push_back({std::hash<std::string_view>{}(name), name});
            if (node->category < kNumbers) {
                present_[node->category / 64] |= std::uint64_t{1} << (node->category % 64);
                numbered_.push_back(node->category);
            }
        }
        std::sort(byHash_.begin(), byHash_.end());
        byHash_.erase(std::unique(byHash_.begin(), byHash_.end()), byHash_.end());
    }

    // False when no node of the tree can begin a match of the rule: its first slot, tested
    // on the node where a match starts, names a category that no node has.
    bool MayStart(const TreeRule& rule) const {
        if (rule.startCategory.empty()) return true;
        if (rule.startCategoryCode != TreeRule::kNoStartCode) {
            const std::uint32_t code = rule.startCategoryCode;
            return code < kNumbers && (present_[code / 64] >> (code % 64) & 1u) != 0;
        }
        auto it = std::lower_bound(
            byHash_.begin(), byHash_.end(), rule.startCategoryHash,
            [](const TreeCategory& category, std::size_t hash) { return category.hash < hash; });
        for (; it != byHash_.end() && it->hash == rule.startCategoryHash; ++it)
            if (it->name == rule.startCategory) return true;
        return false;
    }

  private:
    struct TreeCategory {
        std::size_t hash;
        std::string_view name;
        auto operator<=>(const TreeCategory&) const = default;
    };
    // The numbers a start category can have: those of the grammar's named categories.
    static constexpr std::uint32_t kNumbers = grammar_layout::kFirstInternalCategory;
    std::vector<std::uint64_t> present_ = std::vector<std::uint64_t>(kNumbers / 64 + 1, 0);
    std::vector<std::uint32_t> numbered_;  // the categories whose bits are set
    std::vector<TreeCategory> byHash_;
};

// The tree's nodes by category, each category's in pre-order, and those
// whose category a pattern takes, or that have a related headword, a
// headword or a Japanese text: a rule with a start category, pattern, word or
// text begins its walk at these alone.
class StartNodes {
  public:
    void Collect(JapaneseTreeNode& root) {
        preOrder_.clear();
        for (JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root))
            preOrder_.push_back(node);
        byCategory_ = preOrder_;
        std::stable_sort(byCategory_.begin(), byCategory_.end(), ByCategory);
        byPattern_.clear();
        byWord_.Forget();
        byHeadword_.Forget();
        byText_.Forget();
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
    // The nodes with a word whose related headword, folded, is `word`.
    std::span<JapaneseTreeNode* const> OfWord(std::string_view word, RelatedHeadwords& related) {
        if (!byWord_.made)
            byWord_.Make(preOrder_,
                         [&](const JapaneseTreeNode& node) -> std::optional<std::string> {
                             if (!node.finePOS) return std::nullopt;
                             return LowerAscii(related.Of(node));
                         });
        return byWord_.Of(word);
    }
    // The nodes with a word whose headword is `headword`.
    std::span<JapaneseTreeNode* const> OfHeadword(std::string_view headword) {
        if (!byHeadword_.made)
            byHeadword_.Make(preOrder_,
                             [](const JapaneseTreeNode& node) -> std::optional<std::string> {
                                 if (!node.finePOS) return std::nullopt;
                                 return Headword(node);
                             });
        return byHeadword_.Of(headword);
    }
    // The nodes whose Japanese text is `text`.
    std::span<JapaneseTreeNode* const> OfText(std::string_view text) {
        if (!byText_.made)
            byText_.Make(preOrder_, [](const JapaneseTreeNode& node) { return node.jtext; });
        return byText_.Of(text);
    }

    // The nodes the rule's walk starts from, or none for a walk over the whole tree.
    std::optional<std::span<JapaneseTreeNode* const>> For(const TreeRule& rule,
                                                          RelatedHeadwords& related) {
        if (rule.startWord) return OfWord(*rule.startWord, related);
        if (rule.startHeadword) return OfHeadword(*rule.startHeadword);
        if (rule.startText) return OfText(*rule.startText);
        if (rule.startCategoryCode != TreeRule::kNoStartCode)
            return OfCategory(rule.startCategoryCode);
        if (!rule.startPattern.empty()) return OfPattern(rule.startPattern);
        return std::nullopt;
    }

  private:
    static bool ByCategory(const JapaneseTreeNode* a, const JapaneseTreeNode* b) {
        return a->category < b->category;
    }
    // Nodes by a text of theirs, each text's in pre-order, made when first asked; the texts
    // are sought by their hashes, most rules' text being no node's.
    struct ByKey {
        struct Key {
            std::size_t hash;
            std::string text;
            std::size_t place;  // in pre-order
            auto operator<=>(const Key&) const = default;
        };
        bool made = false;
        std::vector<Key> keys;
        std::vector<JapaneseTreeNode*> nodes;  // in the order of keys

        void Forget() { made = false; }
        template <typename KeyOf>
        void Make(const std::vector<JapaneseTreeNode*>& preOrder, KeyOf keyOf) {
            keys.clear();
            nodes.clear();
            for (std::size_t i = 0; i < preOrder.size(); ++i)
                if (std::optional<std::string> key = keyOf(*preOrder[i])) {
                    const std::size_t hash = std::hash<std::string_view>{}(*key);
                    keys.push_back({hash, std::move(*key), i});
                }
            std::sort(keys.begin(), keys.end());
            for (const Key& key : keys) nodes.push_back(preOrder[key.place]);
            made = true;
        }
        std::span<JapaneseTreeNode* const> Of(std::string_view text) const {
            const std::size_t hash = std::hash<std::string_view>{}(text);
            auto first = std::partition_point(keys.begin(), keys.end(),
                                              [&](const Key& key) { return key.hash < hash; });
            while (first != keys.end() && first->hash == hash && first->text < text) ++first;
            auto last = first;
            while (last != keys.end() && last->hash == hash && last->text == text) ++last;
            return {nodes.data() + (first - keys.begin()), nodes.data() + (last - keys.begin())};
        }
    };
    std::vector<JapaneseTreeNode*> preOrder_;
    std::vector<JapaneseTreeNode*> byCategory_;
    std::vector<std::pair<std::string_view, std::vector<JapaneseTreeNode*>>> byPattern_;
    ByKey byWord_;
    ByKey byHeadword_;
    ByKey byText_;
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
    TreeCategories categories;
    categories.Collect(root);
    StartNodes starts;
    starts.Collect(root);
    RelatedHeadwords related;
    // Only the rules the vocabulary may let through are tried, in index order; a rule that
    // applies adds the words it writes, so the rules after it are looked up again.
    std::vector<std::uint64_t> candidates;
    tables.RuleIndex().Candidates(vocabulary, candidates);
    VocabularySet marked = vocabulary;  // the vocabulary the candidates were marked for
    for (std::size_t index = TreeRuleIndex::NextCandidate(candidates, 0, end); index < end;
         index = TreeRuleIndex::NextCandidate(candidates, index + 1, end)) {
        const TreeRule& rule = rules[index];
        if (fragment && rule.slots.size() > 1) continue;
        if (!categories.MayStart(rule) || !VocabularyAllows(rule, vocabulary) ||
            (!rule.optionFree && !RuleOptionsHold(rule, options)))
            continue;
        // A rule with a start list and none of its nodes in the tree is left alone unwalked.
        const std::optional<std::span<JapaneseTreeNode* const>> from = starts.For(rule, related);
        if (from && from->empty()) continue;
        TreeRuleMatcher matcher(root, rule, tables, vocabulary, options.showGlom, &related);
        const bool applied =
            from ? matcher.MatchRule(nodeCount, *from) : matcher.MatchRule(nodeCount);
        if (applied) {
            nodeCount = CountJapaneseNodes(root);
            categories.Collect(root);
            starts.Collect(root);
            related.Clear();
            // The vocabulary only grows: the rules of its new codes are added.
            tables.RuleIndex().AddCandidates(vocabulary, marked, candidates);
            marked = vocabulary;
        }
    }
    return end;
}

}  // namespace ej
