/*
 * Copies a lattice word's fields into a RuleWord and lets rlmatch_terms judge it, once the text
 * offsets of the terms are known to lie in delbuf.
 */
#include "je-engine/analysis/rule_term_matcher.h"

#include <algorithm>

#include "je-engine/analysis/euc_char.h"
#include "je-engine/rules/rule_condition.h"

namespace je {

namespace {

using namespace bunsetsu_format;

// Turns the result round: a match gives 0, as with strcmp.
int WildcardHook(const char* text, const char* pattern) {
    return WildcardMatch(text, pattern) ? 0 : 1;
}

}  // namespace

bool RuleTermMatcher::Holds(const std::uint16_t* terms, std::int16_t base,
                            const SourceWord& word) const {
    const auto delbuf = tables_.SectionBytes(kDelbuf);
    // A zero low byte ends the terms early.
    for (int t = 0; t < kItemTerms && (terms[t] & 0xFF) != 0; ++t) {
        const int offset = base + (terms[t] & 0xFF);
        // The matcher gets a bare pointer without a length, so a NUL must follow within delbuf.
        if (offset < 0 || static_cast<std::size_t>(offset) >= delbuf.size() ||
            std::find(delbuf.begin() + offset, delbuf.end(), 0) == delbuf.end())
            return false;
    }
    RuleWord ruleWord;
    ruleWord.properties = word.props;
    ruleWord.surface = word.surface;
    ruleWord.pos = word.pos;
    ruleWord.subpos = word.conj;
    ruleWord.form = word.category;
    ruleWord.gender = static_cast<char>(word.gender);
    // High byte first: 0x1234 gives 0x12, then 0x34.
    ruleWord.flags[0] = static_cast<std::uint8_t>(word.word_flags >> 8);
    ruleWord.flags[1] = static_cast<std::uint8_t>(word.word_flags);
    RuleMatchContext context;
    context.area = &properties_;
    context.wildcardMatch = WildcardHook;
    return rlmatch_terms(context, terms, ruleWord, base,
                         reinterpret_cast<const char*>(delbuf.data()),
                         tables_.RuleNames().data()) != 0;
}

bool RuleTermMatcher::GivesWay(const SourceWord& word) const {
    // Base -1 makes the offsets count from one: low byte 1 reads delbuf[0].
    return Holds(tables_.ReductionCondition().data(), -1, word);
}

}  // namespace je
