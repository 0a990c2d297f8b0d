#include "je-engine/analysis/rule_term_matcher.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "je-engine/analysis/euc_char.h"
#include "je-engine/rules/rule_condition.h"

namespace je {

namespace {

using namespace bunsetsu_format;

int WildcardHook(const char* text, const char* pattern) {
    return WildcardMatch(text, pattern) ? 0 : 1;
}

}  // namespace

bool RuleTermMatcher::Holds(const std::uint16_t* terms, std::int16_t base,
                            const SourceWord& word) const {
    const auto delbuf = tables_.SectionBytes(kDelbuf);
    const auto delprop = tables_.SectionBytes(kDelprop);
    for (int t = 0; t < kItemTerms && (terms[t] & 0xFF) != 0; ++t) {
        const int offset = base + (terms[t] & 0xFF);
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
    ruleWord.flags[0] = static_cast<std::uint8_t>(word.word_flags >> 8);
    ruleWord.flags[1] = static_cast<std::uint8_t>(word.word_flags);
    RuleMatchContext context;
    context.area = &properties_;
    context.wildcardMatch = WildcardHook;
    // Slots of up to 7 bytes and their NUL, whatever the file holds.
    std::array<RuleNameSlot, kRuleNameSlots> names{};
    std::memcpy(names.data(), delprop.data(), std::min(delprop.size(), sizeof names));
    for (auto& name : names) name[kRuleNameSlot - 1] = 0;
    return rlmatch_terms(context, terms, ruleWord, base,
                         reinterpret_cast<const char*>(delbuf.data()), names.data()) != 0;
}

bool RuleTermMatcher::GivesWay(const SourceWord& word) const {
    const auto header = tables_.SectionBytes(kRgddic);
    if (header.size() < 2 * kItemTerms) return false;
    std::array<std::uint16_t, kItemTerms> terms{};
    for (int t = 0; t < kItemTerms; ++t)
        terms[t] = static_cast<std::uint16_t>(header[2 * t] | header[2 * t + 1] << 8);
    return Holds(terms.data(), -1, word);
}

}  // namespace je
