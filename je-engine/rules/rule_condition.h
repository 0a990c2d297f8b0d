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

// The term kinds that test a text field of the word with a wildcard pattern
// (kind 25 only in this direction); kinds 0-22 test a property.
inline constexpr int kRuleKindSurface = 23;
inline constexpr int kRuleKindPos = 24;
inline constexpr int kRuleKindSubpos = 25;
inline constexpr int kRuleKindForm = 26;

// 1 when the term holds, else 0.
int rlmatch(const RuleMatchContext& context, int kind, const char* value, const RuleWord& word,
            int negated, const RuleNameSlot* nameTable);
inline constexpr std::uint16_t kRuleTermOffset = 0x00FF;
inline constexpr std::uint16_t kRuleTermNegated = 0x2000;
inline constexpr std::uint16_t kRuleTermOr = 0x4000;
inline constexpr std::uint16_t kRuleTermNewGroup = 0x8000;

// The terms of a condition up to the first with offset 0 (at most ten).
inline int rule_term_count(const std::uint16_t* terms) {
    int count = 0;
    while (count < kRuleMaxTerms && (terms[count] & kRuleTermOffset) != 0) ++count;
    return count;
}

// The kind of a term word (bits 8-12).
inline int rule_term_kind(std::uint16_t term) { return (term >> 8) & 0x1F; }

// The and/or walk over the terms of a condition (their term words), and
// binding tighter than or, short cuts taken; `evaluate(i)` tells whether
// term i holds, negation included. An empty condition holds unless its
// first word is negated.
template <typename Evaluate>
bool rule_terms_hold(const std::uint16_t* terms, int count, const Evaluate& evaluate) {
    if (count == 0) return (terms[0] & kRuleTermNegated) == 0;
    // The next term after `i` with all of `bits` set (any of them when `any`).
    auto skipTo = [&](int i, std::uint16_t bits, bool any) {
        for (int j = i + 1; j < count; ++j) {
            const std::uint16_t set = terms[j] & bits;
            if (any ? set != 0 : set == bits) return j;
        }
        return count;
    };
    bool result = evaluate(0);
    int i = 1;
    while (i < count) {
        const std::uint16_t term = terms[i];
        const bool joinedByOr = (term & kRuleTermOr) != 0;
        const bool newGroup = (term & kRuleTermNewGroup) != 0;
        if (!joinedByOr && !newGroup) {
            if (result) {
                result = evaluate(i++);
                continue;
            }
            const int j = skipTo(i, kRuleTermOr | kRuleTermNewGroup, true);
            if (j == count) break;
            if ((terms[j] & kRuleTermNewGroup) != 0) {
                i = j;
            } else {
                result = evaluate(j);
                i = j + 1;
            }
        } else if (joinedByOr && !newGroup) {
            if (!result) {
                result = evaluate(i++);
                continue;
            }
            i = skipTo(i, kRuleTermNewGroup, true);
        } else if (joinedByOr) {
            if (result) return true;
            result = evaluate(i++);
        } else {
            if (result) {
                result = evaluate(i++);
                continue;
            }
            const int j = skipTo(i, kRuleTermNewGroup | kRuleTermOr, false);
            if (j == count) break;
            result = evaluate(j);
            i = j + 1;
        }
    }
    return result;
}

// 1 when the condition holds, else 0. Each term's value text is at
// textBase + ruleOffset + the term's offset.
int rlmatch_terms(const RuleMatchContext& context, const std::uint16_t* terms, const RuleWord& word,
                  std::int16_t ruleOffset, const char* textBase, const RuleNameSlot* nameTable);
