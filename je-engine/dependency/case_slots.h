// Compiling a case-pattern text into case slots: one slot per pattern, its
// texts kept in the case string area, its condition compiled into rule code.
// Surface markers are rewritten for voice and mood by the frame type and kind.
#pragma once

#include <string>
#include <string_view>

#include "je-engine/dependency/case_tables.h"

// Longest four-field text compiled (kakuworklen).
inline constexpr std::size_t kCaseWorkLength = 900;

// Appends the slots of `pattern` (build mode 1 or 2) at the table's end; 0
// with the number added in `count`, or 1 on failure (slots already counted
// stay in the table; the caller commits nothing).
int case_slots_build(CaseTables& tables, std::string_view pattern, int mode, int& count,
                     int frameType, int kind);

// "[c1\w1,c2]" to "if (c1) then svs(w1); else {if (c2) then NUL;}"; -1 when
// the field ends before its `]`.
int cond_field_to_rule(std::string_view field, std::string& rule);

// A flat-form text ("[markers]=label/...") in the four-field form, the label
// (or the markers' English case) as deep case. Stops before the first bad
// pattern or one that would pass `limit` bytes; 0 when all were converted.
int flat_case_pattern_convert(std::string_view text, std::string& out, std::size_t limit);
