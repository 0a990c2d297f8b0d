// Conversion codes: the grammar's reordering of a node's children into
// Japanese order. A code names a permutation of the children ("data terms"),
// may drop some, may add new nodes such as a particle group, and one code
// replaces a constituent by its English source text.
#pragma once

#include <functional>
#include <string>

#include "ej-engine/transfer/japanese_tree.h"
#include "ej-engine/transfer/transfer_tables.h"

namespace ej {

// The English words of a node's span, as the session gives them.
using SourceTextOf = std::function<std::string(const JapaneseTreeNode&)>;

// Pass 0 applies the codes before a rule's separator, pass 1 those after it;
// children are done before their parents.
void ApplyConversionCodes(JapaneseTreeNode& root, int pass, const TransferTables& tables,
                          const SourceTextOf& sourceText);
// One code on one node. A node with too few or too many children for the code
// is left as it was, with a diagnostic.
void ApplyConversionCode(JapaneseTreeNode& node, const ConversionCode& code,
                         const SourceTextOf& sourceText);

}  // namespace ej
