// Rule conditions on one source word: up to ten terms, each a test of one
// field or one property of the word, joined by and/or with one level of
// grouping. Term word bits: 0-7 value offset (0 ends the list), 8-12 kind,
// 13 negated, 14 joined by or, 15 opens a new group.
#pragma once

#include <cstdint>

#include "je-engine/rules/property_area.h"
#include "je-engine/rules/rule_diagnostics.h"

// The fields of a source-word record that conditions test; the record itself
// belongs to the analysis.
struct RuleWord {
    std::int16_t properties = -1;
    const char* surface = "";
    const char* pos = "";
    const char* subpos = "";  // conjugation or sub-part-of-speech text
    const char* form = "";
    char number = 0;
    char gender = 0;
    std::uint8_t swcnt = 0;
    char merge = 0;
    std::uint8_t flags[2] = {0, 0};
};

// What a condition runs against besides the word.
struct RuleMatchContext {
    PropArea* area = nullptr;
    // 1 (Japanese to English) in this engine; 0 turns kind 25 into a bit test.
    int directionCode = 1;
    // The engine's wildcard match ('*', '?', '@'; 0 = match).
    int (*wildcardMatch)(const char* text, const char* pattern) = nullptr;
    const RuleDiagnostics* diagnostics = nullptr;
};

// A table of 8-byte slots, each a NUL-terminated property name, by kind.
using RuleNameSlot = char[8];

inline constexpr int kRuleMaxTerms = 10;

// 1 when the term holds, else 0.
int rlmatch(const RuleMatchContext& context, int kind, const char* value, const RuleWord& word,
            int negated, const RuleNameSlot* nameTable);
// 1 when the condition holds, else 0. Each term's value text is at
// textBase + ruleOffset + the term's offset.
int rlmatch_terms(const RuleMatchContext& context, const std::uint16_t* terms, const RuleWord& word,
                  std::int16_t ruleOffset, const char* textBase, const RuleNameSlot* nameTable);
