// Dependency arc setting over a built sentence structure: for every link,
// bottom-up, its dependency rule program runs once per head candidate (its
// parent, the parent's parent, ... up to a marked link) and sets scored
// virtual arcs; a link without a program takes the arc "asis" to its parent,
// which keeps the structure the networks built. A capacity reached redoes
// the sentence in rescue mode: one "asis" arc per link.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "je-engine/dependency/dependency_arcs.h"
#include "je-engine/dependency/dependency_programs.h"
#include "je-engine/dependency/network_links.h"

// The stored program of a `kkr` name (the jkkr.dic name table), or none.
using ProgramLookup = std::function<std::optional<std::string_view>(std::string_view)>;

// Order 0: bottom-up (a link after its children); 1: top-down. With a
// property name, only links whose property has the value "rentai". Empty
// when the walk meets a link without a parent or its own parent: the list
// up to the link before it.
std::vector<int> make_exec_list(const NetworkLinks& links, int root, int order,
                                std::string_view property = {});
// The first kind-1 link without a parent, or -1.
int find_root_link(const NetworkLinks& links);

class ArcSetting {
  public:
    ArcSetting(NetworkLinks& links, DependencyArcs& arcs, ScoreVariables& variables,
               ProgramLookup programs)
        : links_(links), arcs_(arcs), variables_(variables), programs_(std::move(programs)) {}

    // 0, or 1 when the links have no root.
    int patcharc();

    const std::vector<int>& BottomUp() const { return bottomUp_; }
    // The head candidates of a link, nearest first.
    std::vector<int> link_head_candidates(int link) const;
    bool head_level_stops(int x, int y) const;
    bool parallel_span_stops(int x, int y) const;

  private:
    // Whether a structure label ("sent", "parag", ...) keeps `link` from
    // running its program.
    bool ProgramBarred(int link) const;
    bool StructureLabelAbove(int link) const;
    // Sets "asis" from x to y; false when that raised the stop flag.
    bool Asis(int x, int y);
    void RunCandidates(int x, const std::vector<std::uint8_t>& program);
    void arc_rescue();

    NetworkLinks& links_;
    DependencyArcs& arcs_;
    ScoreVariables& variables_;
    ProgramLookup programs_;
    std::vector<int> bottomUp_;
    std::vector<std::vector<int>> candidates_;
};
