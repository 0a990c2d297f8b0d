#include "ej-engine/generation/sentence_translator.h"

#include "ej-engine/lexical/hit_limit_exception.h"
#include "ej-engine/parse/kbest_table.h"
#include "ej-engine/transfer/transfer_driver.h"
#include "ej-engine/transfer/tree_builder.h"

namespace ej {

TranslatedSentence TranslateSentence(EJAnalysisSession& session, const GrammarTables& grammar,
                                     const TransferTables& transfer,
                                     const TransferOptions& transferOptions,
                                     const JapaneseOutputSettings& output) {
    TranslatedSentence result;
    result.parse = std::make_unique<SessionParseState>();
    result.parse->Reset(session.chart.TokenCount());
    // Outside single-best mode the forest keeps every derivation unranked: the
    // best reading is the first of the score table's whole-sentence list.
    std::unique_ptr<KBestTable> table;
    try {
        result.analysis = SentenceDriver(session, grammar, *result.parse).AnalyzeEnglishSentence();
        if (result.analysis != kAnalysisNoParse) {
            table = SetUpScoreTable(session, result.parse->forest);
        }
    } catch (const HitLimitException& e) {
        result.limitHit = e.what();
        result.analysis = kAnalysisNoParse;
        return result;
    }
    if (result.analysis == kAnalysisNoParse) return result;
    result.tree = JapaneseTreeBuilder(session, grammar, output.showArts)
                      .BuildJapaneseTree(result.parse->forest, table.get());
    if (!result.tree) {
        result.analysis = kAnalysisNoParse;
        return result;
    }
    TransferSentence(*result.tree, transfer, transferOptions, session);
    result.japanese = WriteJapaneseSentence(*result.tree, session.tokenRecords, output);
    return result;
}

}  // namespace ej
