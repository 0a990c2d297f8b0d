#include "ej-engine/generation/sentence_translator.h"

#include "ej-engine/lexical/hit_limit_exception.h"
#include "ej-engine/transfer/transfer_driver.h"
#include "ej-engine/transfer/tree_builder.h"

namespace ej {

namespace {

// Quotation marks are written as the source wrote them, straight single or
// double quotes, as program texts quote names and values ('RIGHT', "OK");
// others keep the translation's 「」.
void KeepSourceQuotes(JapaneseTreeNode& root, const EJAnalysisSession& session) {
    static const auto open = FindCategory("OPENQ"), close = FindCategory("CLOSEQ");
    for (JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root)) {
        if (node->firstChild || node->spanLength != 0 || !node->jtext) continue;
        if (!(open && node->category == *open) && !(close && node->category == *close)) continue;
        const std::string source = session.SpanSourceText(node->spanEnd, node->spanEnd);
        if (source == "{'}" || source == "{\"}") node->jtext = source;
    }
}

// The Japanese tree of the chosen reading through the transfer into text; null without one.
JapaneseNodePtr BuildTranslatedTree(TranslatedSentence& sentence, EJAnalysisSession& session,
                                    const GrammarTables& grammar, const TransferTables& transfer,
                                    const TransferOptions& transferOptions,
                                    const JapaneseOutputSettings& output, std::string* japanese) {
    JapaneseNodePtr tree = JapaneseTreeBuilder(session, grammar, output.showArts)
                               .BuildJapaneseTree(sentence.parse->forest, sentence.table.get());
    if (!tree) return nullptr;
    TransferSentence(*tree, transfer, transferOptions, session);
    KeepSourceQuotes(*tree, session);
    *japanese = WriteJapaneseSentence(*tree, session.tokenRecords, output);
    return tree;
}

}  // namespace

TranslatedSentence TranslateSentence(EJAnalysisSession& session, const GrammarTables& grammar,
                                     const TransferTables& transfer,
                                     const TransferOptions& transferOptions,
                                     const JapaneseOutputSettings& output,
                                     std::unique_ptr<SessionParseState> recycled) {
    TranslatedSentence result;
    result.parse = recycled ? std::move(recycled) : std::make_unique<SessionParseState>();
    result.parse->Reset(session.chart.TokenCount());
    // Outside single-best mode the forest keeps every derivation unranked: the
    // best reading is the first of the score table's whole-sentence list.
    try {
        result.analysis = SentenceDriver(session, grammar, *result.parse).AnalyzeEnglishSentence();
        if (result.analysis != kAnalysisNoParse) {
            result.table = SetUpScoreTable(session, result.parse->forest);
        }
    } catch (const HitLimitException& e) {
        result.limitHit = e.what();
        result.analysis = kAnalysisNoParse;
        return result;
    }
    if (result.analysis == kAnalysisNoParse) return result;
    result.tree = BuildTranslatedTree(result, session, grammar, transfer, transferOptions, output,
                                      &result.japanese);
    if (!result.tree) result.analysis = kAnalysisNoParse;
    return result;
}

std::unique_ptr<SessionParseState> ReleaseParseState(TranslatedSentence& sentence) {
    sentence.tree.reset();
    sentence.table.reset();
    // Its forest's translations go now: it holds no dictionary entries while it waits.
    if (sentence.parse) sentence.parse->forest.Release();
    return std::move(sentence.parse);
}

bool RegenerateSentence(TranslatedSentence& sentence, EJAnalysisSession& session,
                        const GrammarTables& grammar, const TransferTables& transfer,
                        const TransferOptions& transferOptions,
                        const JapaneseOutputSettings& output) {
    if (!sentence.parse || sentence.analysis == kAnalysisNoParse) return false;
    std::string japanese;
    JapaneseNodePtr tree = BuildTranslatedTree(sentence, session, grammar, transfer,
                                               transferOptions, output, &japanese);
    if (!tree) return false;
    sentence.tree = std::move(tree);
    sentence.japanese = std::move(japanese);
    return true;
}

}  // namespace ej
