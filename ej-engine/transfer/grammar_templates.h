// The grammar's own reshaping of the tree before the conversion codes: each
// grammar rule's items insert empty gap nodes and wrapper nodes around the
// constituents it built; then the clauses the grammar displaced are moved
// into their gaps ("<t4>" raised clauses, "<e>" relative and question
// clauses, "<t2>" comparative clauses, "<t3>" auxiliaries).
#pragma once

#include <vector>

#include "ej-engine/transfer/japanese_tree.h"
#include "ej-engine/transfer/transfer_tables.h"

namespace ej {

// Empty nodes and wrappers by the rules' items, "@" nodes taken out, and
// feature records copied up to inserted noun-like nodes.
void InsertGrammarTraceNodes(JapaneseTreeNode& root, const TransferTables& tables);
// Raised, relative, question, comparative and auxiliary gaps filled; a gap
// without a filler stays, with a diagnostic for "<t2>" and "<t3>".
void ResolveClauseGaps(JapaneseTreeNode& root, const TransferTables& tables);
// The nodes from the root down to the first node of the category in
// pre-order, both included; empty when there is none.
std::vector<JapaneseTreeNode*> PathToCategory(JapaneseTreeNode& root, std::uint32_t category);

}  // namespace ej
