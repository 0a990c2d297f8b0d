// The virtual arcs of dependency analysis: for each modifying link, scored
// candidate arcs to its possible heads. Rule actions set, extend, score and
// withdraw them for the current (lower, upper) pair; a capacity reached
// switches the sentence to rescue mode (one "asis" arc per link).
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/dependency/case_tables.h"

inline constexpr std::uint8_t kArcChosen = 0x01;
inline constexpr std::uint8_t kArcSlda = 0x20;
inline constexpr std::uint8_t kArcSldaKept = 0x08;

struct VirtualArc {
    std::int16_t firstRecord = 0;
    std::int16_t selected = 0;
    std::uint8_t alternatives = 0;
    std::uint8_t lower = 0;
    std::uint8_t upper = 0;
    std::uint8_t flags = 0;
};

struct ArcScore {
    std::string name;  // at most 9 bytes
    std::int16_t score = 0;
    std::int16_t caseEntry = -1;
    std::int16_t caseBonus = 0;
    std::uint8_t mark = 0;
};

// Leaving the current candidate by the error point: an error, `abort` or a
// capacity that sends the sentence to rescue mode.
class ArcSettingExit : public std::runtime_error {
  public:
    explicit ArcSettingExit(const char* why) : std::runtime_error(why) {}
};

class DependencyArcs {
  public:
    static constexpr std::size_t kArcCapacity = 200;    // Varcnum
    static constexpr std::size_t kScoreCapacity = 600;  // Arcscrnum
    static constexpr std::size_t kLinkArcSlots = 19;    // Uvarcnum, Dvarcnum
    static constexpr std::size_t kLogCapacity = 200;    // varchlist
    static constexpr std::size_t kLinks = CaseTables::kLinkCount;

    DependencyArcs() { Reset(static_cast<int>(kLinks) - 1); }

    // Empties the arcs, records and log; clears the stop flag.
    void Reset(int linkCount);
    // The label an "asis" record takes for this lower link.
    void SetLinkLabel(int link, std::string_view label);

    // The pair the actions work on; the log and the action mark start empty.
    void BeginCandidate(int lower, int upper);
    bool ActionMade() const { return actionMade_; }

    int arc_set_virtual(std::string_view name);      // sva
    int arc_add_alternative(std::string_view name);  // ava
    int arc_score_add(int value);                    // svs
    int arc_undo();                                  // dva
    int arc_select_latest();                         // slda

    // Picks `link`'s head arc by its selected scores (ties: the first, one
    // point higher) and flags it; marks the case slot of its record as used.
    // The arc, or -1 when the link has none.
    int choose_head_arc(int link, CaseTables* cases);

    // Every link below `linkCount` with two or more head arcs.
    std::vector<int> AmbiguousLinks(int linkCount) const;

    bool Stopped() const { return stop_; }
    bool Rescue() const { return rescue_; }
    void SetRescue() { rescue_ = true; }
    // A new arc-setting run starts outside rescue mode.
    void ClearRescue() { rescue_ = false; }

    std::size_t ArcCount() const { return arcCount_; }
    std::size_t ScoreCount() const { return scoreCount_; }
    VirtualArc& Arc(std::size_t i) { return arcs_[i]; }
    const VirtualArc& Arc(std::size_t i) const { return arcs_[i]; }
    ArcScore& Score(std::size_t i) { return scores_[i]; }
    const ArcScore& Score(std::size_t i) const { return scores_[i]; }
    // Appends a score record for case matching; its index, or -1 when the
    // table is full.
    int AppendScore(const ArcScore& record);

    // Arc numbers in which the link is the lower (up) or upper (down) end.
    std::vector<int> UpArcs(int link) const;
    std::vector<int> DownArcs(int link) const;

  private:
    struct LogEntry {
        std::uint8_t kind;  // 0 sva, 1 ava
        std::int16_t arcs;
        std::int16_t scores;
        std::int16_t uvarcs;
    };

    [[noreturn]] void ToRescue(const char* why);
    bool Log(std::uint8_t kind);
    void MakeRecord(std::string_view name);
    int DownCount(int link) const;

    std::array<VirtualArc, kArcCapacity> arcs_{};
    std::array<ArcScore, kScoreCapacity> scores_{};
    std::array<std::array<std::int16_t, kLinkArcSlots>, kLinks> up_{};
    std::array<std::array<std::int16_t, kLinkArcSlots>, kLinks> down_{};
    std::array<std::int16_t, kLinks> upCount_{};
    std::array<std::string, kLinks> labels_{};
    std::vector<LogEntry> log_;
    std::size_t arcCount_ = 0;
    std::size_t scoreCount_ = 0;
    int lower_ = 0;
    int upper_ = 0;
    bool actionMade_ = false;
    bool logFull_ = false;
    bool stop_ = false;
    bool rescue_ = false;
};
