// The transfer of one sentence's tree: on the fragment-cover road only the
// GLOM breaks and the one-slot tree rules; on the normal road the grouping
// nodes go, the grammar's templates and gaps, the conversion codes, then the
// phrase patterns, the fix-ups, every tree rule and the number words.
#pragma once

#include "ej-engine/lexical/ej_analysis_session.h"
#include "ej-engine/transfer/conversion_codes.h"
#include "ej-engine/transfer/japanese_tree.h"
#include "ej-engine/transfer/title_case.h"
#include "ej-engine/transfer/transfer_tables.h"
#include "ej-engine/transfer/translation_options.h"

namespace ej {

// Transfers the tree in place. The technical fields come from the session's
// settings, the rest of the options from the style; the source text of
// spans (for the source-text conversion) from the session.
void TransferSentence(JapaneseTreeNode& root, const TransferTables& tables, TransferOptions options,
                      const EJAnalysisSession& session);

// The two roads, for callers that hold the pieces themselves. The casing of
// the sentence's words marks its title for the tree rules.
void TransferFragments(JapaneseTreeNode& root, const TransferTables& tables,
                       const TransferOptions& options);
void TransferParse(JapaneseTreeNode& root, const TransferTables& tables,
                   const TransferOptions& options, const SourceTextOf& sourceText,
                   TitleCasing casing = TitleCasing::kOther);

// Every "GLOM" node gets the break mark "∥" as its text unless GLOMs are shown.
void MarkGlomBreaks(JapaneseTreeNode& root, bool showGlom);
// Every grouping node below the root gives its place to its children.
void UnwrapGroupingNodes(JapaneseTreeNode& root);
// The normal road's last step: phrase patterns, fix-ups, tree rules, numbers.
void TransferTree(JapaneseTreeNode& root, const TransferTables& tables,
                  const TransferOptions& options);

}  // namespace ej
