// The small test grammar compiled by the build, and a session whose lexical
// chart holds hand-made readings, for the parser's tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/lexical/ej_analysis_session.h"
#include "ej-engine/parse/grammar_tables.h"

namespace ej::testing {

inline const GrammarTables& TestGrammar() {
    static const GrammarTables grammar =
        GrammarTables::Load(std::string(ZT_BINARY_DIR) + "/data/test-grammar.zgr");
    return grammar;
}

// The grammar made to reach the parser's limits and checks.
inline const GrammarTables& LimitsGrammar() {
    static const GrammarTables grammar =
        GrammarTables::Load(std::string(ZT_BINARY_DIR) + "/data/limits-grammar.zgr");
    return grammar;
}

// A built-in category by name, or a grammar's own category by its number.
inline std::uint16_t CategoryNamed(std::string_view name) {
    if (!name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos) {
        return static_cast<std::uint16_t>(std::stoi(std::string(name)));
    }
    for (int i = 0; i < GrammarSymbolCount(); ++i) {
        if (GrammarSymbolName(i) == name) return static_cast<std::uint16_t>(i);
    }
    return 0;
}

// A word's readings: category name and first feature string; each reading
// has one translation, the word followed by "-ja".
struct TestWord {
    std::string text;
    std::vector<std::pair<std::string, std::string>> readings;
};

// Fills the session's lexical chart with one single-token cell per word.
inline void SetTestSentence(EJAnalysisSession& session, const std::vector<TestWord>& words) {
    session.chart = LexicalChart(words.size());
    session.lexicalItems.clear();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Entry_EX entry = GetOrAddEntry(session.tempDictA, words[i].text);
        for (const auto& [category, features] : words[i].readings) {
            const FinePOS_EX reading = entry.AddFinePOS();
            reading.rep().SetPOSCode(reading.key(), CategoryNamed(category));
            reading.rep().SetFeatureStrings(reading.key(), {features, "", ""});
            const Paraphrase_EX translation = reading.AddParaphrase();
            translation.rep().SetParaphraseText(translation.key(), words[i].text + "-ja");
            ChartItem item;
            item.left = static_cast<std::uint32_t>(session.lexicalItems.size());
            item.split = kLexicalSplit;
            session.lexicalItems.push_back(reading);
            session.chart.Cell(0, i).items.push_back(item);
        }
    }
}

}  // namespace ej::testing
