/*
 * Runs the transfer passes over one sentence's tree, changing it in place. TransferSentence
 * chooses the road from the session's flags: TransferFragments, or TransferParse, which prepares
 * the tree and ends in TransferTree. Each pass works on what the one before it left, so their
 * order is part of the result.
 */
#include "ej-engine/transfer/transfer_driver.h"

#include "ej-engine/transfer/final_parenthesis.h"
#include "ej-engine/transfer/grammar_templates.h"
#include "ej-engine/transfer/japanese_tree_text.h"
#include "ej-engine/transfer/number_words.h"
#include "ej-engine/transfer/phrase_patterns.h"
#include "ej-engine/transfer/title_case.h"
#include "ej-engine/transfer/tree_edits.h"
#include "ej-engine/transfer/tree_fixups.h"
#include "ej-engine/transfer/tree_rules.h"

namespace ej {

void MarkGlomBreaks(JapaneseTreeNode& root, bool showGlom) {
    if (showGlom) return;
    // Converted once, at the first call that gets this far.
    static const std::string breakMark = TreeTextFromUtf8("∥");
    for (JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root)) {
        if (node->category == grammar_layout::kGlomCategory) node->jtext = breakMark;
    }
}

void UnwrapGroupingNodes(JapaneseTreeNode& root) {
    // Children come first, so nested grouping nodes dissolve from the inside out: the inner one is
    // replaced by its words before the outer one gives way. The root stays, as the caller holds
    // it.
    for (JapaneseTreeNode* node : NodesChildrenFirst(root)) {
        if (node != &root && node->category >= kFirstGroupingCategory) ReplaceByChildren(*node);
    }
}

void TransferTree(JapaneseTreeNode& root, const TransferTables& tables,
                  const TransferOptions& options) {
    ApplyPhrasePatterns(root);
    FixUpTree(root);
    ApplyTreeRules(root, tables, options, false);
    ConvertNumberWords(root, tables);
    MoveFinalParenthesisToEnd(root);
    MoveFinalEllipsisToEnd(root);
}

void TransferFragments(JapaneseTreeNode& root, const TransferTables& tables,
                       const TransferOptions& options) {
    MarkGlomBreaks(root, options.showGlom);
    ApplyTreeRules(root, tables, options, true);
}

void TransferParse(JapaneseTreeNode& root, const TransferTables& tables,
                   const TransferOptions& options, const SourceTextOf& sourceText,
                   TitleCasing casing) {
    UnwrapGroupingNodes(root);
    InsertGrammarTraceNodes(root, tables);
    ResolveClauseGaps(root, tables);
    // Pass 0 finishes over the whole tree before pass 1 starts.
    ApplyConversionCodes(root, 0, tables, sourceText);
    ApplyConversionCodes(root, 1, tables, sourceText);
    // Must come before TransferTree, whose tree rules test the mark.
    MarkTitleCasing(root, casing);
    TransferTree(root, tables, options);
}

void TransferSentence(JapaneseTreeNode& root, const TransferTables& tables, TransferOptions options,
                      const EJAnalysisSession& session) {
    // The options were passed by value, so the caller's own are not changed.
    options.technical = session.settings.technicalFields;
    if (session.flags & kFragmentCoverDone) return TransferFragments(root, tables, options);
    TransferParse(
        root, tables, options,
        [&session](const JapaneseTreeNode& node) {
            const std::size_t last = node.spanEnd;
            // The length is capped at the span's end, so that the start cannot wrap below zero: an
            // end of 3 with a length of 5 starts at 0.
            return session.SpanSourceText(last - std::min<std::size_t>(node.spanLength, last),
                                          last);
        },
        TitleCasingOf(session.tokenRecords));
}

}  // namespace ej
