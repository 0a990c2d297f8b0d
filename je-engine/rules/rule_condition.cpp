/*
 * Decides whether one source word meets a rule condition. rlmatch_terms unpacks each term word
 * into a kind and a value text, and the and/or walk asks for a term's result only when it needs
 * it. Each term goes through rlmatch, which picks the comparison by kind and applies the negation
 * last. A comparison that cannot be made counts as not holding, so its negated term holds.
 */
#include "je-engine/rules/rule_condition.h"

#include <cstring>
#include <string>

namespace {

constexpr int kLastPropertyKind = 22;

// Together with the property kinds 0-22 these use up all 32 values of the five kind bits in a term
// word.
enum FieldKind {
    kSurface = kRuleKindSurface,
    kPos = kRuleKindPos,
    kSubpos = kRuleKindSubpos,
    kForm = kRuleKindForm,
    kNumber = 27,
    kGender = 28,
    kSwcnt = 29,
    kMerge = 30,
    kWordFlag = 31,
};

bool Verbose(const RuleMatchContext& context) {
    return context.diagnostics != nullptr && context.diagnostics->verbose != 0;
}

bool Wildcard(const RuleMatchContext& context, const char* text, const char* pattern) {
    // The matcher returns 0 for a match. Without a matcher nothing matches.
    return context.wildcardMatch != nullptr && context.wildcardMatch(text, pattern) == 0;
}

bool PropertyHolds(const RuleMatchContext& context, const char* value, const RuleWord& word,
                   const RuleNameSlot* nameTable, int kind) {
    if (context.area == nullptr || nameTable == nullptr) return false;
    // The bounded length also copes with a name that fills all 8 bytes and leaves no room for a
    // NUL.
    const std::string name(nameTable[kind], strnlen(nameTable[kind], sizeof(RuleNameSlot)));
    const int code = prop_match(*context.area, word.properties, name.c_str(), value);
    if (code == 0) return true;
    // Codes 1 and 2 are quiet misses; other nonzero codes are reported, at verbose level 1 only,
    // and count as misses too.
    if (code != 1 && code != 2 && context.diagnostics != nullptr &&
        context.diagnostics->verbose == 1)
        std::fprintf(context.diagnostics->out, "*** property compare error %d\n", code);
    return false;
}

// Every bit of each value character set in the word's character there.
bool SubposBitsHold(const char* text, const char* value) {
    const std::size_t textLength = std::strlen(text);
    for (std::size_t i = 0; i < 5 && value[i] != '\0'; ++i) {
        // Beyond the end of the word's text 0x40 ('@') stands in, so a value '@' still holds there
        // and 'A' (0x41) does not. Within the text, 'C' (0x43) satisfies 'A', but 'B' (0x42) lacks
        // bit 0x01.
        const auto have = static_cast<std::uint8_t>(i < textLength ? text[i] : 0x40);
        const auto want = static_cast<std::uint8_t>(value[i]);
        if ((have & want) != want) return false;
    }
    return true;
}

bool OneCharacter(const RuleMatchContext& context, const char* value, char field,
                  const char* label) {
    // A value longer than one character never holds and is reported when verbose; an empty one
    // fails silently.
    if (value[0] != '\0' && value[1] != '\0') {
        if (Verbose(context))
            std::fprintf(context.diagnostics->out, "*** Found Error in rlmatch (%s=%s)\n", label,
                         value);
        return false;
    }
    return value[0] != '\0' && value[0] == field;
}

bool CountHolds(const char* value, std::uint8_t count) {
    while (*value == ' ') ++value;
    unsigned long number = 0;
    for (; *value >= '0' && *value <= '9'; ++value) {
        number = number * 10 + static_cast<unsigned long>(*value - '0');
        // Leaving as soon as the number passes 255 keeps long digit strings from overflowing; no
        // 8-bit count could equal it anyway.
        if (number > 255) return false;
    }
    // Reading stops at the first non-digit, so "12x" compares as 12, and a value without digits
    // compares as 0.
    return number == count;
}

bool WordFlagHolds(char letter, const std::uint8_t flags[2]) {
    switch (letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter) {
        case 'A':
            return (flags[0] & 0x80) != 0;
        case 'B':
            return (flags[0] & 0x10) != 0;
        case 'I':
            // Tests two bits and holds if either is set, so it holds wherever 'B' does.
            return (flags[0] & 0x30) != 0;
        case 'K':
            return (flags[0] & 0x40) != 0;
        case 'H':
            return (flags[1] & 0x80) != 0;
        case 'T':
            return (flags[1] & 0x40) != 0;
        case 'D':
            return (flags[1] & 0x20) != 0;
        case 'F':
            return (flags[1] & 0x10) != 0;
        case 'N':
            return (flags[1] & 0x08) != 0;
        case 'E':
            return (flags[1] & 0x04) != 0;
        case 'C':
            return (flags[1] & 0x02) != 0;
        case 'P':
            return (flags[1] & 0x01) != 0;
        default:
            return false;
    }
}

bool Compare(const RuleMatchContext& context, int kind, const char* value, const RuleWord& word,
             const RuleNameSlot* nameTable) {
    // The range check also bounds the index into the name table, which needs a slot for each
    // property kind used.
    if (kind >= 0 && kind <= kLastPropertyKind)
        return PropertyHolds(context, value, word, nameTable, kind);
    switch (kind) {
        case kSurface:
            return Wildcard(context, word.surface, value);
        case kPos:
            return Wildcard(context, word.pos, value);
        case kSubpos:
            // Direction 0 compares bits character by character; any other direction treats the
            // value as a wildcard pattern.
            return context.directionCode != 0 ? Wildcard(context, word.subpos, value)
                                              : SubposBitsHold(word.subpos, value);
        case kForm:
            return Wildcard(context, word.form, value);
        case kNumber:
            return OneCharacter(context, value, word.number, "number");
        case kGender:
            return OneCharacter(context, value, word.gender, "gender");
        case kSwcnt:
            return CountHolds(value, word.swcnt);
        case kMerge:
            // "NO" asks for a word whose merge field is zero, which the one-character comparison
            // below cannot express.
            if (std::strcmp(value, "NO") == 0) return word.merge == 0;
            return value[0] != '\0' && value[1] == '\0' && value[0] == word.merge;
        case kWordFlag:
            // Only the first character is looked at; an empty value passes NUL, which matches no
            // flag letter.
            return WordFlagHolds(value[0], word.flags);
        default:
            return false;
    }
}

}  // namespace

int rlmatch(const RuleMatchContext& context, int kind, const char* value, const RuleWord& word,
            int negated, const RuleNameSlot* nameTable) {
    const bool holds = Compare(context, kind, value, word, nameTable);
    // Negation turns the final result around, including misses caused by a null area, a missing
    // matcher or a malformed value.
    return holds != (negated != 0) ? 1 : 0;
}

int rlmatch_terms(const RuleMatchContext& context, const std::uint16_t* terms, const RuleWord& word,
                  std::int16_t ruleOffset, const char* textBase, const RuleNameSlot* nameTable) {
    const auto evaluate = [&](int i) {
        const std::uint16_t term = terms[i];
        // The low byte reaches at most 255 bytes past the rule's offset. For example, term 0x3805
        // is kind 24 (pos), negated, with its value text at ruleOffset + 5.
        const char* value = textBase + ruleOffset + (term & kRuleTermOffset);
        return rlmatch(context, rule_term_kind(term), value, word,
                       (term & kRuleTermNegated) != 0 ? 1 : 0, nameTable) != 0;
    };
    // The terms array needs at least one word even for an empty condition, because the walk then
    // reads the first word's negation bit.
    return rule_terms_hold(terms, rule_term_count(terms), evaluate) ? 1 : 0;
}
