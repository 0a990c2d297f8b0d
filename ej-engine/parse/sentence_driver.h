// The parse driver of one sentence: segments a long sentence, builds every
// chart cell, collects the parse heads of the forest and, when a limit is hit
// or nothing covers the sentence, falls back to a cover of fragments.
#pragma once

#include <cstddef>
#include <optional>

#include "ej-engine/lexical/ej_analysis_session.h"
#include "ej-engine/parse/forest_builder.h"
#include "ej-engine/parse/grammar_tables.h"
#include "ej-engine/parse/parse_chart.h"
#include "ej-engine/parse/parse_forest.h"
#include "ej-engine/parse/parse_scorer.h"

namespace ej {

// Results of AnalyzeEnglishSentence.
inline constexpr int kAnalysisParsed = 0;
inline constexpr int kAnalysisNoParse = 61;
inline constexpr int kAnalysisFragments = 62;

// What a session keeps of its sentence's parse: the chart with its arena,
// the forest and the per-token marks. Each session has its own, so two
// sentences parsed on two threads share nothing but the analysis lock.
struct SessionParseState {
    ParseChart chart{0};
    ParseForest forest;
    TokenClassFlags marks;

    // Forgets the last sentence; arenas keep their blocks for the next.
    void Reset(std::size_t tokenCount) {
        forest.Release();
        chart.Reset(tokenCount);
        marks = TokenClassFlags();
    }
};

class SentenceDriver {
  public:
    SentenceDriver(EJAnalysisSession& session, const GrammarTables& grammar,
                   SessionParseState& state);

    // 0 parsed, 61 no complete tree, 62 translated from fragments. A limit
    // hit (or running out of memory) gives 62 when the fragment fallback is
    // on and passes on as HitLimitException (or std::bad_alloc) when it is off.
    int AnalyzeEnglishSentence();

  private:
    void ParseSentence();
    int FallBackToFragments();
    void RunFragmentCover();
    // Greedy longest match from the left over the lexical items.
    void CoverWithLexicalItems();
    std::optional<ChartItem> BestLexicalItem(std::size_t extra, std::size_t last) const;
    void KeepOnly(std::size_t extra, std::size_t last, ChartItem item);
    void CollectHeads();

    EJAnalysisSession& session_;
    const GrammarTables& grammar_;
    SessionParseState& state_;
    ParseScorer scorer_;
};

}  // namespace ej
