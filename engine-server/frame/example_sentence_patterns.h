// The sentence patterns of the example lookup: a stored example serves a sentence that differs
// from it only in numbers, clock times, month and weekday names, with those rewritten in its
// translation.
#pragma once

#include "ej-engine/dictionary/tma_search.h"

class ExampleSentencePatterns final : public ej::SentencePatternRules {
  public:
    bool MatchSentencePattern(const std::string& sentence, const std::string& candidateKey,
                              ej::PatternSubstitutions& substitutions,
                              ej::TMASearch& search) override;
    bool IsDayNameAt(const char* text) override;
    bool IsMonthNameAt(const char* text) override;
};

// The rules every example search of the engine uses; they keep no state.
ej::SentencePatternRules& EngineSentencePatterns();
