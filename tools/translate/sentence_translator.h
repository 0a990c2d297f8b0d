// One analysed English sentence through the parser, the Japanese tree of its
// best parse, the transfer and the output: the chain zt_translate runs, kept
// apart from its printing so that tests check the Japanese it writes.
#pragma once

#include <memory>
#include <string>

#include "ej-engine/generation/japanese_output.h"
#include "ej-engine/parse/grammar_tables.h"
#include "ej-engine/parse/sentence_driver.h"
#include "ej-engine/transfer/japanese_tree.h"
#include "ej-engine/transfer/transfer_tables.h"
#include "ej-engine/transfer/translation_options.h"

struct TranslatedSentence {
    int analysis = ej::kAnalysisNoParse;
    std::string limitHit;                          // the message when the parser hit a limit
    std::unique_ptr<ej::SessionParseState> parse;  // the tree's nodes point into its forest
    ej::JapaneseNodePtr tree;                      // null without a parse
    std::string japanese;                          // Shift-JIS, empty without a parse
};

TranslatedSentence TranslateSentence(ej::EJAnalysisSession& session,
                                     const ej::GrammarTables& grammar,
                                     const ej::TransferTables& transfer,
                                     const ej::TransferOptions& transferOptions,
                                     const ej::JapaneseOutputSettings& output);
