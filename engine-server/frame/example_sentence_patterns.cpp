/*
 * Decides whether a stored example fits a sentence apart from its replaceable parts, hands the
 * caller the replacements and records the unchanged stretches as a match in the search. One shared
 * object without state serves the callers, so nothing carries over between lookups.
 */
#include "engine-server/frame/example_sentence_patterns.h"

#include "ej-engine/dictionary/example_variables.h"

bool ExampleSentencePatterns::MatchSentencePattern(const std::string& sentence,
                                                   const std::string& candidateKey,
                                                   ej::PatternSubstitutions& substitutions,
                                                   ej::TMASearch& search) {
    ej::VariablePairList pairs;
    std::vector<ej::EqualRange> equal;
    if (!MatchExampleWithVariables(sentence, candidateKey, pairs, &equal)) return false;
    for (const ej::VariablePair& pair : pairs.Pairs())
        substitutions.emplace_back(pair.replaced, pair.replacement);
    // When no pair was found and the list came in empty, the match is refused before the search is
    // touched.
    if (substitutions.empty()) return false;
    ej::MatchSpanList spans;
    for (const ej::EqualRange& range : equal) spans.push_back({range.start, range.end});
    search.AddMatch(std::move(spans), 100);
    return true;
}

bool ExampleSentencePatterns::IsDayNameAt(const char* text) {
    return text && ej::StartsWithWeekdayName(text);
}

bool ExampleSentencePatterns::IsMonthNameAt(const char* text) {
    return text && ej::StartsWithMonthName(text);
}

ej::SentencePatternRules& EngineSentencePatterns() {
    static ExampleSentencePatterns rules;
    return rules;
}
