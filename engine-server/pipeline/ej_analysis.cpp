/*
 * Turns the user's options into the numbers the analysis core takes. Choices outside their range
 * fall back to a fixed value instead of failing, and fields not set here, such as mode and
 * firstAttempt, keep their defaults.
 */
#include "engine-server/pipeline/ej_analysis.h"

namespace {

// The scale of "usertot" among the analysis score components.
constexpr double kBreadthScale = 0.11;

}  // namespace

EJAnalysisSettings MakeAnalysisSettings(const EJTranslationOptions& options) {
    EJAnalysisSettings s;
    s.priorities = DictionaryPriorityTable(options.dictionaries);
    static constexpr std::uint16_t kBreadthCounts[] = {8, 20, 50};
    // The range check guards the array index; an unknown breadth takes the middle count, 20, which
    // the next statement scales to 20 * 0.11 * 0.01 = 0.022.
    s.breadthCount =
        kBreadthCounts[options.breadth >= 0 && options.breadth <= 2 ? options.breadth : 1];
    s.breadthScaled = s.breadthCount * kBreadthScale * 0.01;
    // Choices 0 to 2 become 11 to 13, and other values become 13.
    s.properNounCode =
        11 + (options.properNouns >= 0 && options.properNouns <= 2 ? options.properNouns : 2);
    s.theyTranslationCode =
        41 + (options.theyTranslation >= 0 && options.theyTranslation <= 3 ? options.theyTranslation
                                                                           : 0);
    s.styleCode =
        21 + (options.politeness >= 0 && options.politeness <= 2 ? options.politeness : 0);
    // The order is reversed: choice 0 gives mode 2, and choice 2 or an unknown one gives 0.
    static constexpr int kDigitModes[] = {2, 1, 0};
    s.digitMode = kDigitModes[options.digitTranslation >= 0 && options.digitTranslation <= 2
                                  ? options.digitTranslation
                                  : 2];
    s.translationOfYou = options.translationOfYou == 1;
    // As the options have always been handed over: 0.01 in single precision, so that 100, 75, 50
    // and 25 become 99, 74, 49 and 24.
    s.speed = static_cast<std::int16_t>(options.speed * static_cast<double>(0.01f) * 100);
    s.dialogue = options.dialogue;
    s.parenthesisAtEnd = options.parenthesisAtEnd;
    s.shortenRepeatedLetters = options.shortenRepeatedLetters;
    s.articles = options.showArticles;
    s.glosses = options.showGlosses;
    s.autoSelectAuxVerb = options.autoSelectAuxVerb;
    s.auxVerbChoices = options.auxVerbChoices;
    s.technicalFields = options.technicalFields;
    return s;
}
