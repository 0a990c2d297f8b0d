/*
 * Turns the saved patterns of a sentence into transfer rules. ptn_bank_head_ids writes a pattern's
 * identity into the head word's dictionary number, and the service from ptn_head_rules later reads
 * the ID back from it and has ptn_transfer_rule build the rule, so the bank must be marked before
 * the service is asked.
 */
#include "je-engine/patterns/pattern_transfer.h"

#include "je-engine/transfer/transfer_passes.h"

namespace je {

int ptn_transfer_rule(const PatternMatchTables& tables, std::string_view headword, std::int32_t id,
                      TransferRule& rule, const PatternTextDiagnostics& diagnostics) {
    SavedPattern pattern;
    if (ptn_saved_find(tables, headword, id, pattern) != 0) return -1;
    PatternRuleTexts texts;
    if (ptn_rule_texts(pattern, texts, diagnostics) != 0) return -1;
    PatternRuleTables ruleTables;
    if (ptn_tables_alloc(ruleTables) != 0) return -1;
    if (ptn_rule_conditions(ruleTables, texts.source, texts.target, texts.matchConstraints) != 0)
        return -1;
    map_deleted_vars(ruleTables, "", texts.source, texts.target);
    // Reached only when the steps before it succeeded, so a return of -1 leaves the caller's rule
    // as it was.
    rule = TransferRule{};
    transfer_rule_from_tables(ruleTables, texts.actions, rule);
    return 0;
}

std::function<std::vector<TransferRule>(const NodeFeatures& word)> ptn_head_rules(
    const PatternMatchTables& tables, const PatternTextDiagnostics& diagnostics) {
    // The tables are held by reference, so the matches are read when a word asks, not when the
    // service is made.
    return [&tables, diagnostics](const NodeFeatures& word) {
        std::vector<TransferRule> rules(1);
        const auto id = static_cast<std::int32_t>(word.dicnum & kPtnIdMask);
        if (ptn_transfer_rule(tables, word.sw, id, rules[0], diagnostics) != 0) rules.clear();
        return rules;
    };
}

void ptn_bank_head_ids(const PatternMatchTables& tables, PropArea& area, TreeTables& bank) {
    if (tables.selected < 0 || tables.selected >= static_cast<int>(tables.items.size())) return;
    const auto saved =
        static_cast<std::size_t>(tables.items[static_cast<std::size_t>(tables.selected)].pattern);
    if (saved >= tables.saved.size()) return;
    const SavedPattern& pattern = tables.saved[saved];
    for (int n = 0; n < bank.count && n < nodeno; ++n) {
        NodeFeatures& word = bank.nodeftr[bank.tnode[static_cast<std::size_t>(n)].feature];
        // The surface alone is not enough, since the same word may stand elsewhere in the sentence
        // unmarked.
        if (word.sw == pattern.headword && word_is_pattern_head(area, word))
            word.dicnum = static_cast<std::uint32_t>(kPatternElementInfo + pattern.id);
    }
}

}  // namespace je
