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
    rule = TransferRule{};
    transfer_rule_from_tables(ruleTables, texts.actions, rule);
    return 0;
}

std::function<std::vector<TransferRule>(const NodeFeatures& word)> ptn_head_rules(
    const PatternMatchTables& tables, const PatternTextDiagnostics& diagnostics) {
    return [&tables, diagnostics](const NodeFeatures& word) {
        std::vector<TransferRule> rules(1);
        const auto id = static_cast<std::int32_t>(word.dicnum & kPtnIdMask);
        if (ptn_transfer_rule(tables, word.sw, id, rules[0], diagnostics) != 0) rules.clear();
        return rules;
    };
}

}  // namespace je
