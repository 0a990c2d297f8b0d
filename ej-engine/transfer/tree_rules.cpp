#include "ej-engine/transfer/tree_rules.h"

#include "ej-engine/transfer/tree_rule_matcher.h"
#include "ej-engine/transfer/vocabulary_set.h"

namespace ej {

bool TreeHasNumberCategory(const JapaneseTreeNode& root) {
    for (const JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root)) {
        if (CategoryName(node->category).find("NUMBER") != std::string_view::npos) return true;
    }
    return false;
}

std::size_t ApplyTreeRules(JapaneseTreeNode& root, const TransferTables& tables,
                           const TransferOptions& options, bool fragment) {
    const auto rules = tables.Rules();
    const std::size_t end = TreeHasNumberCategory(root) ? rules.size() : tables.GeneralRuleCount();
    VocabularySet vocabulary;
    BuildVocabularySet(root, tables, vocabulary);
    // Counted again only after a rule has applied, since only that changes the tree.
    std::size_t nodeCount = CountJapaneseNodes(root);
    std::size_t index = 0;
    for (; index < end; ++index) {
        const TreeRule& rule = rules[index];
        if (fragment && rule.slots.size() > 1) continue;
        if (!VocabularyAllows(rule, vocabulary) || !RuleOptionsHold(rule, options)) continue;
        if (TreeRuleMatcher(root, rule, tables, vocabulary, options.showGlom)
                .MatchRule(nodeCount)) {
            nodeCount = CountJapaneseNodes(root);
        }
    }
    return index;
}

}  // namespace ej
