// The layout conversion's analysis over the engine's morphological analyser.
#pragma once

#include "je-engine/layout/layout_analysis.h"
#include "je-engine/morphology/morph_analyzer.h"

namespace je {

class MorphLayoutAnalysis : public LayoutAnalysis {
  public:
    explicit MorphLayoutAnalysis(MorphAnalyzer& analyzer) : analyzer_(analyzer) {}
    bool Analyze(std::string_view euc, std::vector<LatticeWord>& words) override;
    std::string Reading(const LatticeWord& word) override;

  private:
    MorphAnalyzer& analyzer_;
};

}  // namespace je
