// The outer loop of the tree rules: the rules the sentence's vocabulary may let
// through (the rule index), in index order, pass the fragment, vocabulary and
// option checks or are skipped, and a rule that passes is matched against the
// whole tree once.
#pragma once

#include <cstddef>

#include "ej-engine/transfer/japanese_tree.h"
#include "ej-engine/transfer/transfer_tables.h"
#include "ej-engine/transfer/translation_options.h"

namespace ej {

// Returns the index after the last rule tried. The number rules (those after
// the general ones) take part only when a category name contains "NUMBER";
// with the fragment flag, only one-slot rules are tried.
std::size_t ApplyTreeRules(JapaneseTreeNode& root, const TransferTables& tables,
                           const TransferOptions& options, bool fragment);

bool TreeHasNumberCategory(const JapaneseTreeNode& root);

}  // namespace ej
