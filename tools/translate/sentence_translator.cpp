#include "tools/translate/sentence_translator.h"

#include "ej-engine/lexical/hit_limit_exception.h"
#include "ej-engine/transfer/transfer_driver.h"
#include "ej-engine/transfer/tree_builder.h"

TranslatedSentence TranslateSentence(ej::EJAnalysisSession& session,
                                     const ej::GrammarTables& grammar,
                                     const ej::TransferTables& transfer,
                                     const ej::TransferOptions& transferOptions,
                                     const ej::JapaneseOutputSettings& output) {
    TranslatedSentence result;
    result.parse = std::make_unique<ej::SessionParseState>();
    result.parse->Reset(session.chart.TokenCount());
    try {
        result.analysis =
            ej::SentenceDriver(session, grammar, *result.parse).AnalyzeEnglishSentence();
    } catch (const ej::HitLimitException& e) {
        result.limitHit = e.what();
        result.analysis = ej::kAnalysisNoParse;
        return result;
    }
    if (result.analysis == ej::kAnalysisNoParse) return result;
    result.tree = ej::JapaneseTreeBuilder(session, grammar, output.showArts)
                      .BuildJapaneseTree(result.parse->forest);
    if (!result.tree) {
        result.analysis = ej::kAnalysisNoParse;
        return result;
    }
    ej::TransferSentence(*result.tree, transfer, transferOptions, session);
    result.japanese = ej::WriteJapaneseSentence(*result.tree, session.tokenRecords, output);
    return result;
}
