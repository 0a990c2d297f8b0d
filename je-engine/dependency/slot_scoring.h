// The scoring terms case-slot matching adds when it weighs a dependent
// against a slot of its predicate: slot-surface agreement, particle classes
// and the small topic and agent terms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    // The word position of the node record (0: none).
    virtual int WordPosition(int link) const = 0;
    // The label of the arc to the link's parent, and the link's children
    // with their arc labels in slot order.
    virtual std::string UpLabel(int link) const = 0;
    virtual int Parent(int link) const = 0;  // -1 for none
    virtual std::vector<std::pair<std::string, int>> Children(int link) const = 0;
    // The link's `cp` rule field: -1 or 0 for none, else a reference.
    virtual std::int32_t CaseFrameReference(int link) const = 0;
    // The link's own (expanded) dictionary case pattern; empty when none.
    virtual std::string CasePattern(int link) const = 0;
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

    // Topic heuristics for a "が" or "を" slot; other slots score 0.
    int topic_slot_score(std::string_view topic, std::string_view slotSurface, int d, int p) const;

    int passive_ni_agent_score(int p, int d, int slot) const;
    int topic_noun_score(int p, int d, std::string_view particle, int slot) const;
    int dwg_topic_score(int p, int slot) const;

  private:
    bool Has(int link, std::string_view name, std::string& value) const {
        return links_.Feature(link, name, value);
    }
    bool PropertyContains(int link, std::string_view name, std::string_view item) const;
    // The first kaku or kkaku child of p marked by `particle`, or -1.
    int MarkedDependent(int p, std::string_view particle) const;
    void RunConditions(const CaseSlot& slot, std::int16_t& score, int d);

    const DependencyLinks& links_;
    const CaseTables& cases_;
    SlotMatchState& state_;
};

// "に" -8, "の" 1, else 0.
int particle_ni_no_score(std::string_view particle);
