// Case-slot matching: each "kaku" or "skaku" dependent of a predicate is
// weighed against the predicate's case slots, and its arc gets one scored
// record per slot it may fill.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "je-engine/dependency/case_tables.h"
#include "je-engine/dependency/dependency_arcs.h"
#include "je-engine/dependency/slot_scoring.h"

class CaseMatcher {
  public:
    CaseMatcher(const DependencyLinks& links, const CaseTables& cases, DependencyArcs& arcs)
        : links_(links), cases_(cases), arcs_(arcs) {}

    // 0, or 1 when `p` has no slots at its first case arc.
    int case_match_dependents(int p);

  private:
    struct Fit {
        bool fitted = false;
        std::int16_t score = 0;
        std::int16_t bonus = 0;
    };

    std::string DeepName(int slot, std::string_view fallback) const;
    bool SurfaceHas(int slot, std::string_view marker) const;
    void MatchAssumed(int p, int d, int arc, int particleClass, const std::string& topic,
                      const std::string& label);
    void MatchOwn(int p, int d, int arc, const std::string& label);
    void NearestDependent(int p);
    void AddToArc(int arc, int amount);

    const DependencyLinks& links_;
    const CaseTables& cases_;
    DependencyArcs& arcs_;
    std::unique_ptr<SlotMatchState> state_ = std::make_unique<SlotMatchState>();
    std::array<Fit, CaseTables::kSlotCapacity> fits_{};
};
