#include "engine-server/frame/example_sentence_patterns.h"

#include "ej-engine/dictionary/example_variables.h"

bool ExampleSentencePatterns::MatchSentencePattern(const std::string& sentence,
                                                   const std::string& candidateKey,
                                                   PatternSubstitutions& substitutions,
                                                   TMASearch& search) {
    VariablePairList pairs;
    std::vector<EqualRange> equal;
    if (!MatchExampleWithVariables(sentence, candidateKey, pairs, &equal)) return false;
    for (const VariablePair& pair : pairs.Pairs())
        substitutions.emplace_back(pair.replaced, pair.replacement);
    if (substitutions.empty()) return false;
    MatchSpanList spans;
    for (const EqualRange& range : equal) spans.push_back({range.start, range.end});
    search.AddMatch(std::move(spans), 100);
    return true;
}

bool ExampleSentencePatterns::IsDayNameAt(const char* text) {
    return text && StartsWithWeekdayName(text);
}

bool ExampleSentencePatterns::IsMonthNameAt(const char* text) {
    return text && StartsWithMonthName(text);
}

SentencePatternRules& EngineSentencePatterns() {
    static ExampleSentencePatterns rules;
    return rules;
}
