// The passes that apply tree-pattern rules to a sentence's tree: a lexical
// pass, whose rules come from each word (or a default by part of speech), and
// a structural pass, whose rules come from a rule file. Each rule is tried at
// every node of the tree in traversal order against the snapshot of the tree
// before the pass; where its source pattern matches, the target pattern is
// built in the working tree and the rule's actions run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "je-engine/transfer/rule_files.h"
#include "je-engine/transfer/rule_tables.h"
#include "je-engine/transfer/transfer_state.h"

namespace je {

// A rule of a rule file made current: the rule with its patterns, deleted
// variables and action, and what the pass needs of its record. The elements
// keep the link marks the compiler gave them: 0 where source and target agree
// (the arc is kept), -1 where the arc is cut or made.
struct SelectedRule {
    TransferRule rule;
    TransferRuleRecord record;
};

// 0 at the end of the table, 1 a pattern rule made current, 2 a control
// statement (passed over by the structural pass).
int ptn_entry_select(const TransferDic& dictionary, int index, SelectedRule& selected);
// The dictionary's rule at the index, decoded on first use and kept in the
// dictionary; null past the table.
const SelectedRule* selected_rule(TransferDic& dictionary, int index);

// The rules of one word for the lexical pass, in their order; an empty list
// when the word has none. `list` is the rule list the stage asks for.
using LexicalRuleSource =
    std::function<std::vector<TransferRule>(const NodeFeatures& word, int list, int stage)>;

struct PatternTransferPass {
    std::vector<std::uint8_t> done;  // one mark per node
    int noRuleApplied = 0;
    int cooccurrenceStop = -1;
    int rulesTried = 0;
    int rulesApplied = 0;
};

// kind 0: lexical pass only; 1: structural pass only; 2: lexical then
// structural; 3: structural then lexical. The source tree is copied into the
// working tree, the passes run, and the result is copied to the destination
// (which may be the source). 0, or a negative error.
// In the transfer stage (2) a word without rules of its own takes the default
// rule of its part of speech from `defaults` (when given).
int pattern_transfer(TransferState& state, PatternTransferPass& pass, const TreeTables& source,
                     TreeTables& destination, int kind, int lexicalList, int structuralMode,
                     int stage, TransferDic* dictionary, const LexicalRuleSource& lexical,
                     const DefaultRuleTable* defaults = nullptr);
int lexical_pass(TransferState& state, PatternTransferPass& pass, int list, int stage,
                 const LexicalRuleSource& lexical, const DefaultRuleTable* defaults = nullptr);

// A lexical rule written as text ("1=#/[conditions][actions]"): 0 with the
// rule, -1 when the text breaks the notation or a pattern does not fit.
int lexical_rule_from_text(std::string_view text, TransferRule& rule);
// A rule from the tables its texts were cut into.
void transfer_rule_from_tables(const PatternRuleTables& tables, std::string action,
                               TransferRule& rule);
// Whether the word heads an applied translation pattern (its ptnhd is "y").
bool word_is_pattern_head(PropArea& area, const NodeFeatures& word);
// Whether the word is a co-occurrence word the analysis put into the
// lattice (its identity word carries its rule's number): where none of its
// rule's patterns fits, the pass stops at it; any other word whose
// co-occurrence patterns all fail keeps its own rules.
bool word_is_lattice_cooccurrence(const NodeFeatures& word);
// The dictionary's condition memo is the pass's work array.
int structural_pass(TransferState& state, PatternTransferPass& pass, int mode,
                    TransferDic& dictionary);
// The sub-rule group of a structural rule at one node, from its first rule.
int sub_structural_pass(TransferState& state, PatternTransferPass& pass, int node, int first,
                        int mode, TransferDic& dictionary);
// The sub-rules of a lexical rule that matched, tried in order at the node,
// each (after the first) on the tree the tries before it left.
int sub_lexical_pass(TransferState& state, PatternTransferPass& pass, int node,
                     std::vector<TransferRule>& subRules);

// Copies the working tree over the snapshot: the state the next tries match.
void commit_work_set(TransferState& state);

}  // namespace je
