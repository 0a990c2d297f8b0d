// The scoring terms case-slot matching adds when it weighs a dependent
// against a slot of its predicate: slot-surface agreement, particle classes
// and the small topic and agent terms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "je-engine/dependency/case_tables.h"
#include "je-engine/dependency/parse_scoring.h"

// The links as dependency analysis sees them.
class DependencyLinks : public ScoringSubject {
  public:
    // The node record's attached-word (particle) text, part of speech and
    // surface text.
    virtual std::string Particle(int link) const = 0;
    virtual std::string PartOfSpeech(int link) const = 0;
    virtual std::string Surface(int link) const = 0;
};

// Per predicate call: the slot-matched marks and the case-bonus accumulator.
struct SlotMatchState {
    std::array<std::uint8_t, CaseTables::kSlotCapacity> matched{};
    std::int16_t caseBonus = 0;
    void ResetMarks() { matched.fill(0xFF); }
};

class SlotScorer {
  public:
    SlotScorer(const DependencyLinks& links, const CaseTables& cases, SlotMatchState& state)
        : links_(links), cases_(cases), state_(state) {}

    // 0 with `score` when the slot takes dependent `d` of predicate `p`
    // marked by `caseParticle` (or, failing that, by `alternativeParticle`
    // in the slot's arc cases); 1 when it does not.
    int slot_match_score(int d, int slot, std::string_view alternativeParticle,
                         std::string_view caseParticle, bool reduced, std::int16_t& score, int p);

    // The particle class 0..8 of `d` under predicate `p`; `topic` gets the
    // particle for class 1. `arcName` is the name of the arc's selected record.
    int particle_class(int d, std::string_view arcName, int p, std::string& topic) const;

    int passive_ni_agent_score(int p, int d, int slot) const;
    int topic_noun_score(int p, int d, std::string_view particle, int slot) const;
    int dwg_topic_score(int p, int slot) const;

  private:
    bool Has(int link, std::string_view name, std::string& value) const {
        return links_.Feature(link, name, value);
    }
    bool PropertyContains(int link, std::string_view name, std::string_view item) const;
    void RunConditions(const CaseSlot& slot, std::int16_t& score, int d);

    const DependencyLinks& links_;
    const CaseTables& cases_;
    SlotMatchState& state_;
};

// "に" -8, "の" 1, else 0.
int particle_ni_no_score(std::string_view particle);
