// Loads any input as compiled grammar tables; tables that load must carry a
// short sentence through the chart parser and the forest builder: a damaged
// file gives CorruptGrammarTables, a grammar too big for the sentence
// HitLimitException, never a crash, a hang or a read out of bounds.
#include <cstdint>
#include <span>
#include <string>

#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/lexical/ej_analysis_session.h"
#include "ej-engine/lexical/hit_limit_exception.h"
#include "ej-engine/parse/forest_builder.h"
#include "ej-engine/parse/grammar_tables.h"
#include "ej-engine/parse/sentence_parser.h"

namespace {

// Three words whose readings are the daughters of the first rules, so that
// the rules have something to apply to.
void SetSentence(ej::EJAnalysisSession& session, const ej::GrammarTables& grammar) {
    constexpr std::size_t kWords = 3;
    session.chart = ej::LexicalChart(kWords);
    for (std::size_t i = 0; i < kWords; ++i) {
        const ej::Entry_EX entry = GetOrAddEntry(session.tempDictA, "w" + std::to_string(i));
        for (std::uint16_t r = 1; r < grammar.RuleCount() && r <= 4; ++r) {
            const ej::GrammarRule& rule = grammar.Rule(r);
            const std::uint16_t category =
                (i + r) % 2 == 0 || rule.IsUnary() ? rule.left : rule.right;
            const ej::FinePOS_EX reading = entry.AddFinePOS();
            reading.rep().SetPOSCode(reading.key(), category);
            reading.rep().SetFeatureStrings(reading.key(), {"SC", "", ""});
            const ej::Paraphrase_EX translation = reading.AddParaphrase();
            translation.rep().SetParaphraseText(translation.key(), "t");
            ej::ChartItem item;
            item.left = static_cast<std::uint32_t>(session.lexicalItems.size());
            item.split = ej::kLexicalSplit;
            session.lexicalItems.push_back(reading);
            session.chart.Cell(0, i).items.push_back(item);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const ej::GrammarTables grammar = ej::GrammarTables::FromBytes(std::span(data, size));
        ej::EJAnalysisSession session{ej::EJTranslationSettings()};
        SetSentence(session, grammar);
        session.flags = ej::kSingleBestMode;
        session.pruneItemLimit = 10;
        ej::ParseChart chart(session.chart.TokenCount());
        const ej::TokenClassFlags marks = ej::MarkTokenClassFlags(session);
        ej::SentenceParser(session, grammar, chart).ParseAllSpans();
        ej::ParseForest forest;
        ej::ForestBuilder(session, grammar, chart, forest, marks).BuildTrees();
    } catch (const ej::CorruptGrammarTables&) {
    } catch (const ej::HitLimitException&) {
    }
    return 0;
}
