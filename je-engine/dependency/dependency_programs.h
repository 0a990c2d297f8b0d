// Dependency rule programs: compiled condition-rule code run for one
// modifier link (`*`) and one head candidate (`@`). Conditions test the two
// links, links reached from them over labelled arcs and score variables;
// actions set, extend, score and withdraw virtual arcs, set node properties
// or leave the candidate.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/dependency/dependency_arcs.h"
#include "je-engine/dependency/network_links.h"

inline constexpr std::size_t kKkrMax = 28000;  // KKRMAX

// A `skip` action: the next candidate, without the candidate tests.
class KkrSkip : public std::exception {
  public:
    const char* what() const noexcept override { return "skip"; }
};

// Score variables: they live across links and candidates until `init`.
class ScoreVariables {
  public:
    static constexpr std::size_t kCapacity = 100;
    static constexpr std::size_t kNameLimit = 19;

    void Clear() { vars_.clear(); }
    // Mode 0 sets (creating), 1 adds to an existing one; 0 done, 1 refused.
    int Store(std::string_view name, std::int16_t value, int mode);
    bool Get(std::string_view name, std::int16_t& value) const;

  private:
    std::vector<std::pair<std::string, std::int16_t>> vars_;
};

// The stored program's byte code (its length prefix removed), or 1 when
// its length is 0 or reaches KKRMAX.
int pvget(std::string_view stored, std::vector<std::uint8_t>& program);

class KkrProgramRun {
  public:
    KkrProgramRun(NetworkLinks& links, DependencyArcs& arcs, ScoreVariables& variables,
                  std::span<const std::uint8_t> code)
        : links_(links), arcs_(arcs), variables_(variables), code_(code) {}

    // Runs from the node at `offset`: 0 when it holds. The error point is
    // an ArcSettingExit; `skip` a KkrSkip.
    int kkr_eval(std::size_t offset, int lower, int upper, int pass);
    bool Aborted() const { return abort_; }
    // The links and pass the leaves see outside a run.
    void SetContext(int lower, int upper, int pass) {
        lower_ = lower, upper_ = upper, pass_ = pass;
    }

    int pvarc_condition(std::string_view text);
    int kkr_action(std::string_view text);

    // Word-position distance of two links; false when either has none.
    bool node_distance(int a, int b, int& distance) const;

  private:
    struct Bind {
        char name;
        int link;
    };
    [[noreturn]] static void ErrorPoint(const char* why) { throw ArcSettingExit(why); }
    std::size_t Read16(std::size_t at) const;
    std::string_view Text(std::size_t node) const;
    // `*`, `*d` or `@` at the text's start; its link and the length read.
    int NodeReference(std::string_view text, std::size_t& used) const;
    // Hops from `link` to the end of the path; `bind` is the last hop's name.
    bool FollowPath(std::string_view& text, int link, std::vector<int>& set, char& bind);
    std::vector<std::string> Operand(std::string_view text);
    int PropertyTest(const std::vector<int>& set, char bind, std::string_view name,
                     std::string_view op, std::string_view rhs);
    int ScoreCompare(std::string_view text) const;
    int ScoreAssign(std::string_view text, int mode);
    int SetFeatures(std::string_view text, int mode);
    void Bound(char name, int link);

    NetworkLinks& links_;
    DependencyArcs& arcs_;
    ScoreVariables& variables_;
    std::span<const std::uint8_t> code_;
    std::vector<Bind> binds_;
    int lower_ = 0, upper_ = 0, pass_ = 0;
    int depth_ = 0, steps_ = 0;
    bool abort_ = false;
};

// Splits "NAME op REST" at the first operator character; false when none.
bool split_operator(std::string_view text, std::string_view& name, std::string_view& op,
                    std::string_view& rest);
