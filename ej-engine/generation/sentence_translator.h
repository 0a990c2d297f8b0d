// One analysed English sentence through the parser, the Japanese tree of its
// best parse, the transfer and the output: the road every translation of the
// engine takes after the lexical step.
#pragma once

#include <memory>
#include <string>

#include "ej-engine/generation/japanese_output.h"
#include "ej-engine/parse/grammar_tables.h"
#include "ej-engine/parse/kbest_table.h"
#include "ej-engine/parse/sentence_driver.h"
#include "ej-engine/transfer/japanese_tree.h"
#include "ej-engine/transfer/transfer_tables.h"
#include "ej-engine/transfer/translation_options.h"

namespace ej {

struct TranslatedSentence {
    int analysis = kAnalysisNoParse;
    std::string limitHit;                      // the message when the parser hit a limit
    std::unique_ptr<SessionParseState> parse;  // the tree's nodes point into its forest
    std::unique_ptr<KBestTable> table;         // the readings' scores; null in single-best mode
    JapaneseNodePtr tree;                      // null without a parse
    std::string japanese;                      // Shift-JIS, empty without a parse
};

// A parse state of an earlier sentence, when given, is used again: its chart, arena and forest
// keep their blocks, which a long text then allocates once.
TranslatedSentence TranslateSentence(EJAnalysisSession& session, const GrammarTables& grammar,
                                     const TransferTables& transfer,
                                     const TransferOptions& transferOptions,
                                     const JapaneseOutputSettings& output,
                                     std::unique_ptr<SessionParseState> recycled = nullptr);

// The parse state of a sentence that is done with, its forest emptied, for the next one; the
// sentence's tree and score table, which point into it, go first. Null when it has none.
std::unique_ptr<SessionParseState> ReleaseParseState(TranslatedSentence& sentence);

// The tree, transfer and output of the reading the score table now chooses (after the
// alternatives selector pinned a stretch and chose an entry). False when that reading has no
// tree; the sentence then keeps what it had.
bool RegenerateSentence(TranslatedSentence& sentence, EJAnalysisSession& session,
                        const GrammarTables& grammar, const TransferTables& transfer,
                        const TransferOptions& transferOptions,
                        const JapaneseOutputSettings& output);

}  // namespace ej
