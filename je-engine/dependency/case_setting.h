// The case-setting pass of dependency analysis: frames for every predicate,
// its dependents matched against them, adnominal clauses scored against the
// nouns they modify, and one head arc chosen per link.
#pragma once

#include <vector>

#include "je-engine/dependency/case_frames.h"
#include "je-engine/dependency/case_matching.h"
#include "je-engine/dependency/dependency_arcs.h"

class CaseSetting {
  public:
    CaseSetting(const DependencyLinks& links, CaseTables& cases, DependencyArcs& arcs)
        : links_(links), cases_(cases), arcs_(arcs), frames_(cases, links) {}

    // Over the links in bottom-up order: 0, or 1 when a step failed.
    int pcaseset(const std::vector<int>& bottomUp);

    // Splits each arc of the modifying clause `l` into one alternative per
    // slot of its predicate plus "t2", "t3", "t4"; 1 when the score records
    // run out.
    int score_adnominal_arcs(int l);
    void score_arc_alternatives(int arc, int l);

  private:
    int csinf_object_score(int lower, int upper) const;
    bool Contains(int link, const char* name, const char* item) const;

    const DependencyLinks& links_;
    CaseTables& cases_;
    DependencyArcs& arcs_;
    CaseFrames frames_;
};
