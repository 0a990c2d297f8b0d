/*
 * Keeps the component weights and adds up a candidate's weighted values, leaving out terms its
 * flags switch off.
 */
#include "engine-server/pipeline/analysis_score_components.h"

AnalysisScoreComponentTable& AnalysisScoreComponents() {
    // The rows must follow the order of the index enum, because the sum looks weights up by it.
    static AnalysisScoreComponentTable table = {{
        {"rulep", 0.178f, nullptr},
        {"sbal", 0.0123f, nullptr},
        {"dictp", 0.18f, nullptr},
        {"caps", 0.034f, nullptr},
        {"selres", 0.16f, nullptr},
        {"dist", 0.021f, nullptr},
        {"usertot", 0.11f, nullptr},
    }};
    return table;
}

float AnalysisBreadthScale() { return 0.11f; }

double CombineAnalysisScore(const AnalysisScoreValues& values) {
    const auto& table = AnalysisScoreComponents();
    auto term = [&](int i) { return values.value[i] * table[i].weight; };
    double score = term(kRulep);
    if (values.hasSecondPart) score += term(kSbal);
    if (values.dictionaryFlag) score += term(kDictp) + term(kCaps);
    score += term(kSelres) + term(kDist);
    // The table's weight is not used here: a value of 2 with dynamicWeight 0.5 adds 1.0.
    if (values.dictionaryFlag && values.dynamicWeight > 0.0000001)
        score += values.value[kUsertot] * values.dynamicWeight;
    return score;
}
