// The lexical step on plain English text, for developers and measurements: the
// engine's tokenizer and sentence ends, then the engine's own lexical step
// (sentence_lexical_step.h) over the rewriting dictionaries of a compiled
// dictionary.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ej-engine/lexical/ej_analysis_session.h"
#include "engine-server/frame/chain_dictionaries.h"
#include "engine-server/pipeline/compound_token_database.h"
#include "engine-server/pipeline/pipeline_token_services.h"
#include "engine-server/pipeline/token.h"
#include "engine-server/pipeline/token_text_store.h"

// The lexical chart of one sentence with what it was built from.
struct LexicalChartResult {
    std::unique_ptr<ej::EJAnalysisSession> session;
    int lexicalResult = 0;
    std::vector<std::string> unknownWords;
};

class LexicalChartDriver {
  public:
    // The dictionary set: the compiled dictionary wrapped in its rewriting dictionaries.
    explicit LexicalChartDriver(const std::filesystem::path& compiledDictionary);
    // Any dictionaries, each wrapped in its rewriting dictionaries (tests, fuzzing).
    explicit LexicalChartDriver(const std::vector<ej::Dictionary_EX>& dictionaries);

    // The sentences of a text, each as the pipeline tokens up to its end.
    std::vector<std::vector<Token>> Sentences(const std::u16string& text);
    LexicalChartResult BuildChart(const std::vector<Token>& sentence);
    // Every sentence of the text.
    std::vector<LexicalChartResult> BuildCharts(const std::u16string& text);

    const ej::Dictionary_EX& Dictionary() const { return dictionary_; }

  private:
    std::vector<ej::Dictionary_EX> dictionaries_;  // as given: the sentence ends' word lists
    // The sentence ends' composites over them, kept between texts as the engine keeps them.
    std::shared_ptr<CompositeDictionaryPool> composites_;
    ej::Dictionary_EX dictionary_;
    TokenIdCounter counter_;
    TokenTextStore store_;
    CompoundTokenDatabase compounds_;
    PipelineTokenServices services_{&store_, &compounds_, &counter_};
};

// The records and the readings of every cell, one line each.
std::string PrintLexicalChart(const ej::EJAnalysisSession& session);
// Word records (not punctuation or class records) that no chart cell covers
// with a dictionary reading; guesses and identifiers do not count as readings.
struct ReadingCoverage {
    std::size_t words = 0;
    std::size_t withoutReading = 0;
    std::vector<std::string> wordsWithoutReading;  // UTF-8, in sentence order
};
ReadingCoverage MeasureReadingCoverage(const ej::EJAnalysisSession& session);
