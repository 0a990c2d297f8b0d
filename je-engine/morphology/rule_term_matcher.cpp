/*
 * Compiles rule conditions from the loaded tables and tests them on lattice words. Compile
 * resolves each term's text once and looks for a byte that can reject a word early. Holds tries
 * that byte first, then lets rule_terms_hold combine the terms, asking FieldHolds for the word's
 * own fields and rlmatch for its properties. AskGivesWay keeps one condition compiled for the
 * current load and, where the category alone decides, remembers its answers.
 */
#include "je-engine/morphology/rule_term_matcher.h"

#include <algorithm>
#include <cstring>

namespace je {

namespace {

using namespace bunsetsu_format;

// Reports a match as 0, in the manner of strcmp, the reverse of WildcardMatches.
int WildcardHook(const char* text, const char* pattern) {
    return WildcardMatches(text, pattern) ? 0 : 1;
}

}  // namespace

RuleTermMatcher::Condition RuleTermMatcher::Compile(const std::uint16_t* terms,
                                                    std::int16_t base) const {
    Condition condition;
    const auto delbuf = tables_.SectionBytes(kDelbuf);
    condition.count_ = rule_term_count(terms);
    std::copy_n(terms, kRuleMaxTerms, condition.words_.begin());
    for (int t = 0; t < condition.count_; ++t) {
        const int offset = base + (terms[t] & kRuleTermOffset);
        // The text must start inside delbuf and also end there with a NUL, since it is used as a C
        // string from here on. With base -1, a term offset of 1 means the first byte, and an
        // offset of 0 falls outside.
        if (offset < 0 || static_cast<std::size_t>(offset) >= delbuf.size() ||
            std::find(delbuf.begin() + offset, delbuf.end(), 0) == delbuf.end()) {
            // The remaining terms stay unset, which does no harm: with no lead byte found yet,
            // MayHold answers false and Holds never reaches them.
            condition.lead_.readable_ = false;
            return condition;
        }
        Condition::Term& term = condition.terms_[t];
        term.kind = static_cast<std::uint8_t>(rule_term_kind(terms[t]));
        term.negated = (terms[t] & kRuleTermNegated) != 0;
        term.value = reinterpret_cast<const char*>(delbuf.data() + offset);
        term.pattern = WildcardPattern(term.value);
        condition.fieldsOnly_ = condition.fieldsOnly_ && IsField(term.kind);
    }
    // Terms joined by "and" alone: one that fails decides.
    bool allMustHold = true;
    // Starts at the second term. With "A or B", a word failing A may still hold through B, so no
    // single byte could decide.
    for (int t = 1; t < condition.count_; ++t)
        allMustHold = allMustHold && (terms[t] & (kRuleTermOr | kRuleTermNewGroup)) == 0;
    // A negated term cannot give the byte, as it holds for the very words that lack it.
    for (int t = 0; allMustHold && t < condition.count_; ++t) {
        const Condition::Term& term = condition.terms_[t];
        if (IsField(term.kind) && !term.negated && term.pattern.LeadByte() >= 0) {
            condition.lead_.byte_ = term.pattern.LeadByte();
            condition.lead_.offset_ = FieldOffset(term.kind);
            break;
        }
    }
    return condition;
}

RuleTermMatcher::PropertyTest::PropertyTest(const SourceWord& source, PropArea& properties) {
    word.properties = source.props;
    word.surface = source.surface;
    word.pos = source.pos;
    word.subpos = source.conj;
    word.form = source.category;
    word.gender = static_cast<char>(source.gender);
    // The high byte goes first: word_flags 0x1234 gives 0x12, then 0x34.
    word.flags[0] = static_cast<std::uint8_t>(source.word_flags >> 8);
    word.flags[1] = static_cast<std::uint8_t>(source.word_flags);
    context.area = &properties;
    context.wildcardMatch = WildcardHook;
}

bool RuleTermMatcher::IsField(int kind) {
    return kind == kRuleKindSurface || kind == kRuleKindPos || kind == kRuleKindSubpos ||
           kind == kRuleKindForm;
}

bool RuleTermMatcher::FieldHolds(const Condition::Term& term, const SourceWord& word) {
    bool holds = false;
    switch (term.kind) {
        case kRuleKindSurface:
            holds = term.pattern.MatchesField(word.surface);
            break;
        case kRuleKindPos:
            holds = term.pattern.MatchesField(word.pos);
            break;
        case kRuleKindSubpos:
            holds = term.pattern.MatchesField(word.conj);
            break;
        // Stands for the category, as callers pass only kinds that IsField accepts.
        default:
            holds = term.pattern.MatchesField(word.category);
            break;
    }
    return holds != term.negated;
}

bool RuleTermMatcher::TermHolds(const Condition::Term& term, const SourceWord& word,
                                std::optional<PropertyTest>& property) const {
    if (IsField(term.kind)) return FieldHolds(term, word);
    // The holder lives for one call of Holds, so further property terms on the same word reuse it.
    if (!property) property.emplace(word, properties_);
    return rlmatch(property->context, term.kind, term.value, property->word, term.negated ? 1 : 0,
                   tables_.RuleNames().data()) != 0;
}

bool RuleTermMatcher::Holds(const Condition& condition, const SourceWord& word) const {
    if (!MayHold(condition, word)) return false;
    // Most conditions test fields alone: no property test to make ready.
    if (condition.fieldsOnly_) {
        return rule_terms_hold(condition.words_.data(), condition.count_,
                               [&](int t) { return FieldHolds(condition.terms_[t], word); });
    }
    std::optional<PropertyTest> property;  // built for the first property term
    return rule_terms_hold(condition.words_.data(), condition.count_,
                           [&](int t) { return TermHolds(condition.terms_[t], word, property); });
}

bool RuleTermMatcher::AskGivesWay(const SourceWord& word) {
    // The compiled terms point into delbuf, so a new load makes them stale. The initial count,
    // kNotCompiled, forces the first compilation.
    if (reductionLoad_ != tables_.LoadCount()) {
        reduction_ = Compile(tables_.ReductionCondition().data(), -1);
        reductionLoad_ = tables_.LoadCount();
        byCategory_ =
            std::all_of(reduction_.terms_.begin(), reduction_.terms_.begin() + reduction_.count_,
                        [](const Condition::Term& term) { return term.kind == kRuleKindForm; });
        // Kept answers belong to the former condition and would otherwise be given for the new
        // one.
        categoryAnswers_.fill(0);
    }
    if (!byCategory_) return Holds(reduction_, word);
    const std::uint64_t category = CategoryKey(word);
    std::uint64_t& answer = categoryAnswers_[CategorySlot(category)];
    // Categories sharing a slot overwrite each other, which costs a new test but gives no wrong
    // answer, since the slot also holds the key. The key fills bits 0 to 47, leaving 48 for the
    // answer and 49 for the asked mark.
    if (!AnswerFor(answer, category))
        answer = category | kAsked | (Holds(reduction_, word) ? kHolds : 0);
    return (answer & kHolds) != 0;
}

}  // namespace je
