// Dependency analysis of one built sentence structure: arc setting, case
// frames and slot matching, then one non-crossing head per modifier; the
// tree is rewritten to the chosen arcs and each head records where its
// case-marked dependents stand.
#pragma once

#include <memory>
#include <vector>

#include "je-engine/dependency/arc_setting.h"
#include "je-engine/dependency/case_setting.h"
#include "je-engine/dependency/head_selection.h"

// What one analysis gave, for the counts of a run.
struct DependencyOutcome {
    bool analysed = false;
    bool rescue = false;
    bool complete = false;  // every modifier has one head, no two cross
    int modifiers = 0;
    int predicates = 0;         // links with a case dependent
    int predicatesSlotted = 0;  // ... all of whose case dependents took a slot
};

struct ChosenArc {
    int modifier = 0;
    int head = 0;
    int arc = 0;  // index into the arc table
};

class DependencyAnalysis {
  public:
    explicit DependencyAnalysis(ProgramLookup programs = {})
        : programs_(std::move(programs)),
          arcs_(std::make_unique<DependencyArcs>()),
          cases_(std::make_unique<CaseTables>()) {}

    // A new part-of-speech sequence: the case tables emptied, frames
    // changed by transfer included.
    void BeginSequence() { cases_->Clear(); }
    // 0, or -1 when a pass failed. Frames that transfer changed since the
    // sequence began are kept; the others are chosen again.
    int dependency_analysis(::PropArea& area, je::NetworkOutput& output);
    // The transfer's `modvpat` action on the frames of this sequence (see
    // CaseFrames::PMODVPAT): 0 done, -1 refused.
    int PMODVPAT(::PropArea& area, je::NetworkOutput& output, std::string_view text,
                 const std::function<int(std::string_view)>& variable);

    const DependencyOutcome& Outcome() const { return outcome_; }
    const std::vector<ChosenArc>& Chosen() const { return chosen_; }
    const DependencyArcs& Arcs() const { return *arcs_; }
    const CaseTables& Cases() const { return *cases_; }

  private:
    // The crossing checks: one head arc per modifier; 1 when none could be
    // chosen for some modifier.
    int ChooseHeads(const NetworkLinks& links, const std::vector<int>& bottomUp);
    void apply_chosen_arcs(NetworkLinks& links);
    void record_case_positions(NetworkLinks& links, const std::vector<int>& bottomUp);
    void Count(const std::vector<int>& bottomUp, const std::vector<bool>& caseArcs);
    // Marks the records of the links with at least two candidate heads.
    void mark_ambiguous_words(je::NetworkOutput& output) const;
    // Gives predicates that carry a passive auxiliary (れ, られ) the voice
    // "pass" unless the networks gave them one.
    static void mark_passive_predicates(NetworkLinks& links);

    ProgramLookup programs_;
    std::unique_ptr<DependencyArcs> arcs_;
    std::unique_ptr<CaseTables> cases_;
    ScoreVariables variables_;
    std::vector<ChosenArc> chosen_;
    DependencyOutcome outcome_;
};
