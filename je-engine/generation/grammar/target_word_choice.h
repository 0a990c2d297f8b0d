// The choice of a word's target word among its candidate lines by the
// user's technical field ("TECH_FIELD", "TECH_FIELD_PRIORITY"), with the
// learned choice as the fallback, and two small text helpers of the
// English forms.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/rules/lexical_table.h"

namespace je {

inline constexpr int kCandidateLinesMax = 150;

// A candidate line cut at its TAB: the "#tfld=" value (running on to the
// line's end) and the text behind its 0x02 byte, when it has them.
struct CandidateLine {
    std::string line;
    std::optional<std::string> field;
    std::optional<std::string> rest;
};

// Candidate lines separated by LF, at most 150.
int tw_lines_split(const std::string& candidates, std::vector<CandidateLine>& out);

// A setting of the custom setting table: true with its value when present.
using SettingReader = std::function<bool(const char* name, std::string& value)>;
// The learned choice among the candidates, -1 when there is none.
using LearnedChoice = std::function<int()>;

// The candidate the technical field chooses among the first n, or -1.
int tech_field_setting(LexicalTable& table, const std::vector<CandidateLine>& lines, int n,
                       const SettingReader& settings);
// 0 with the choice by field, else by learning; 1 when neither chooses.
int tw_choose_by_field(LexicalTable& table, const std::vector<CandidateLine>& lines, int n,
                       const SettingReader& settings, const LearnedChoice& learned, int& choice);

// 1 when the character at pos is a '-' inside a word: not first, with
// neither a blank nor a '-' before it and neither the end, a blank nor a
// '-' after it.
int is_inner_hyphen(std::string_view text, std::size_t pos);
// 0 when the last n characters of text equal the first n of suffix, else 1
// (also for an n longer than either).
int ends_with(std::string_view text, std::string_view suffix, std::size_t n);

}  // namespace je
