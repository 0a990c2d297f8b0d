// Parse scoring: the evaluator of compiled condition rules whose conditions
// test the properties of links and whose actions add to a score.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// What the conditions read: links reached by a hop path, and their
// properties. Kept apart so the evaluator does not depend on one tree.
class ScoringSubject {
  public:
    virtual ~ScoringSubject() = default;
    // The link reached from `link` by `path` ("_..." or "~..." hops), or false.
    virtual bool ResolveLink(std::string_view path, int link, int& out) const = 0;
    // The property's value, or false when the link does not have it.
    virtual bool Feature(int link, std::string_view name, std::string& value) const = 0;
};

// The run state a caller resets before each program run.
struct PscoreState {
    bool action = false;  // an svs or NUL action ran
    int failure = 0;      // 1 a condition failed, 2 only a sem one with credit
    std::int16_t semCredit = 0;
    bool penalty = false;    // a failed condition guarded a penalty
    std::int16_t bonus = 0;  // fixed amounts added by actions
};

class PscoreRun {
  public:
    // `code` as compiled, its 2-byte length first.
    PscoreRun(const ScoringSubject& subject, std::span<const std::uint8_t> code, PscoreState& state)
        : subject_(subject), code_(code), state_(state) {}

    // Runs the program from its first node on `link`; 0 when it holds.
    int Run(std::int16_t& score, int link);

    int pscore_condition(std::string_view text, int link);
    int pscore_action(std::string_view text, std::int16_t& score);

  private:
    int Eval(std::size_t node, std::int16_t& score, int link, int depth);
    bool ReadText(std::size_t node, std::string_view& text) const;
    bool Read16(std::size_t at, std::size_t& value) const;
    bool IsPenalty(std::size_t node) const;

    const ScoringSubject& subject_;
    std::span<const std::uint8_t> code_;
    PscoreState& state_;
    // Nodes evaluated by this run: nodes may be shared, so a damaged program can ask for
    // exponentially many evaluations within the depth limit.
    std::size_t steps_ = 0;
};

// The link a condition talks about: "" or "*." the link itself, "*_" or "*~"
// and a hop path up to "."; false when the text is malformed or the path
// reaches nothing.
bool case_condition_link(const ScoringSubject& subject, std::string_view text, int link, int& out);
