// Named, weighted components of the score of a candidate analysis.
#pragma once

#include <array>
#include <string_view>

class AnalysisCandidate;  // of the analysis core
using AnalysisScoreFunction = double (*)(const AnalysisCandidate&);

struct AnalysisScoreComponent {
    std::string_view name;
    float weight;
    AnalysisScoreFunction function;  // set by the analysis core
};

enum AnalysisScoreComponentIndex {
    kRulep,
    kSbal,
    kDictp,
    kCaps,
    kSelres,
    kDist,
    kUsertot,
    kAnalysisScoreComponentCount
};

using AnalysisScoreComponentTable =
    std::array<AnalysisScoreComponent, kAnalysisScoreComponentCount>;

// The process-wide table, filled before anything is translated.
AnalysisScoreComponentTable& AnalysisScoreComponents();
// The scale factor the chain applies to its breadth count (the weight of "usertot").
float AnalysisBreadthScale();

// The values of the components for one candidate, as the scoring functions give them.
struct AnalysisScoreValues {
    std::array<double, kAnalysisScoreComponentCount> value{};
    bool hasSecondPart = false;
    bool dictionaryFlag = false;  // the candidate's flag 4
    double dynamicWeight = 0;     // the analysis's own weight for "usertot"
};

double CombineAnalysisScore(const AnalysisScoreValues& values);
