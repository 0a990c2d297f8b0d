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

void RuleTermMatcher::Refresh() const {
    const auto delprop = tables_.SectionBytes(kDelprop);
    const auto header = tables_.SectionBytes(kRgddic);
    if (delprop.size() < rawNames_.size() || header.size() < rawReduction_.size()) {
        names_ = {};
        reduction_ = {kTermNegated};  // nothing gives way
        cached_ = false;
        return;
    }
    if (cached_ && std::equal(rawNames_.begin(), rawNames_.end(), delprop.begin()) &&
        std::equal(rawReduction_.begin(), rawReduction_.end(), header.begin()))
        return;
    cached_ = true;
    std::copy_n(delprop.begin(), rawNames_.size(), rawNames_.begin());
    std::copy_n(header.begin(), rawReduction_.size(), rawReduction_.begin());
    // Slots of up to 7 bytes and their NUL, whatever the file holds.
    for (std::size_t slot = 0; slot < names_.size(); ++slot) {
        std::memcpy(names_[slot], rawNames_.data() + slot * kRuleNameSlot, kRuleNameSlot);
        names_[slot][kRuleNameSlot - 1] = 0;
    }
    for (int t = 0; t < kItemTerms; ++t)
        reduction_[t] = static_cast<std::uint16_t>(rawReduction_[2 * t] | rawReduction_[2 * t + 1] << 8);
}

bool RuleTermMatcher::Holds(const std::uint16_t* terms, std::int16_t base,
                            const SourceWord& word) const {
    const auto delbuf = tables_.SectionBytes(kDelbuf);
    for (int t = 0; t < kItemTerms && (terms[t] & 0xFF) != 0; ++t) {
        const int offset = base + (terms[t] & 0xFF);
        if (offset < 0 || static_cast<std::size_t>(offset) >= delbuf.size() ||
            std::find(delbuf.begin() + offset, delbuf.end(), 0) == delbuf.end())
            return false;
    }
    Refresh();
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
    return rlmatch_terms(context, terms, ruleWord, base,
                         reinterpret_cast<const char*>(delbuf.data()), names_.data()) != 0;
}

bool RuleTermMatcher::GivesWay(const SourceWord& word) const {
    Refresh();
    const std::array<std::uint16_t, kItemTerms> terms = reduction_;
    return Holds(terms.data(), -1, word);
}

}  // namespace je
