// The rule-term matcher over lattice words for the rules of bunsetsu.dic:
// a condition of up to ten terms whose texts lie in delbuf and whose
// property names stand in the 8-byte slots of delprop.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "je-engine/lookup/euc_char.h"
#include "je-engine/morphology/bunsetsu_tables.h"
#include "je-engine/morphology/source_word_lattice.h"
#include "je-engine/rules/property_area.h"
#include "je-engine/rules/rule_condition.h"

namespace je {

class RuleTermMatcher {
  public:
    // A condition's deciding first byte (MayHold): a few bytes, which a walk
    // trying one condition on many words copies to keep in registers.
    class LeadTest {
      public:
        bool MayHold(const SourceWord& word) const {
            // A condition that cannot be read has no deciding byte.
            if (byte_ < 0) return readable_;
            const auto* fields =
                reinterpret_cast<const std::uint8_t*>(static_cast<const SourceWordFields*>(&word));
            return fields[offset_] == byte_;
        }

      private:
        friend class RuleTermMatcher;
        int byte_ = -1;             // -1 none
        std::uint16_t offset_ = 0;  // of the field in the word's record
        bool readable_ = true;
    };

    // A condition read once from the loaded tables: each term's value and
    // pattern found, so that testing a word needs no bounds checks or
    // measuring of the texts. Valid while the tables stay loaded.
    class Condition {
      public:
        Condition() = default;

      private:
        friend class RuleTermMatcher;
        struct Term {
            std::uint8_t kind = 0;
            bool negated = false;
            const char* value = "";
            WildcardPattern pattern;
        };
        std::array<std::uint16_t, kRuleMaxTerms> words_{};
        std::array<Term, kRuleMaxTerms> terms_{};
        int count_ = 0;
        bool fieldsOnly_ = true;  // no term reads the word's properties
        // When every term must hold: a field term's first byte, which a word
        // must begin that field with. Unreadable when a term's text leaves
        // delbuf.
        LeadTest lead_;
    };

    RuleTermMatcher(const BunsetsuTables& tables, PropArea& properties)
        : tables_(tables), properties_(properties) {}

    // The ten terms, whose texts count from delbuf + base. A term whose text
    // leaves delbuf makes a condition that never holds.
    Condition Compile(const std::uint16_t* terms, std::int16_t base) const;
    bool Holds(const Condition& condition, const SourceWord& word) const;
    // False when the word fails the condition at the first byte of a field
    // it names, as most words do (Holds then says false too): inline, for
    // the passes that try a condition on every word.
    static bool MayHold(const Condition& condition, const SourceWord& word) {
        return condition.lead_.MayHold(word);
    }
    static const LeadTest& Lead(const Condition& condition) { return condition.lead_; }
    bool Holds(const std::uint16_t* terms, std::int16_t base, const SourceWord& word) const {
        return Holds(Compile(terms, base), word);
    }
    // The condition of the longest-match reduction (rgddic): whether a chain
    // word gives way to a longer word over it. Compiled once per load.
    // Asked of most words of every sentence: a category's kept answer is
    // read here, without a call.
    bool GivesWay(const SourceWord& word) {
        return AnswersByCategory() ? GivesWayByCategory(word) : AskGivesWay(word);
    }
    // Whether the condition, compiled for the tables as loaded now, gives
    // one answer per category: a pass that asks of every word asks this
    // once, then GivesWayByCategory of each word while the tables stay.
    bool AnswersByCategory() const { return reductionLoad_ == tables_.LoadCount() && byCategory_; }
    bool GivesWayByCategory(const SourceWord& word) {
        const std::uint64_t category = CategoryKey(word);
        const std::uint64_t answer = categoryAnswers_[CategorySlot(category)];
        if (AnswerFor(answer, category)) return (answer & kHolds) != 0;
        return AskGivesWay(word);
    }

  private:
    // The word and context of the property tests, built once per word.
    struct PropertyTest {
        PropertyTest(const SourceWord& source, PropArea& properties);
        RuleWord word;
        RuleMatchContext context;
    };
    bool TermHolds(const Condition::Term& term, const SourceWord& word,
                   std::optional<PropertyTest>& property) const;
    // Where the word's field a term of the kind names begins in its record.
    static std::uint16_t FieldOffset(std::uint8_t kind) {
        switch (kind) {
            case kRuleKindSurface:
                return offsetof(SourceWordFields, surface);
            case kRuleKindPos:
                return offsetof(SourceWordFields, pos);
            case kRuleKindSubpos:
                return offsetof(SourceWordFields, conj);
            default:
                return offsetof(SourceWordFields, category);
        }
    }
    // A term on one of the word's fields, negation included.
    static bool FieldHolds(const Condition::Term& term, const SourceWord& word);
    static bool IsField(int kind);
    bool AskGivesWay(const SourceWord& word);
    // The category field's bytes (those after the NUL count too: a field is
    // compared whole) and the slot of its kept answer.
    // The key is made in registers from two loads: six bytes copied into a
    // word on the stack and read back whole would wait for the stores to
    // finish, for every word of every sentence. It only has to be the same
    // for the same bytes.
    static std::uint64_t CategoryKey(const SourceWord& word) {
        static_assert(sizeof word.category == 6);
        std::uint32_t low;
        std::uint16_t high;
        std::memcpy(&low, word.category, sizeof low);
        std::memcpy(&high, word.category + sizeof low, sizeof high);
        return low | std::uint64_t{high} << 32;
    }
    static std::size_t CategorySlot(std::uint64_t category) {
        return (category * 0x9E3779B97F4A7C15ull) >> (64 - kCategorySlotBits);
    }

    static constexpr std::uint64_t kNotCompiled = UINT64_MAX;
    const BunsetsuTables& tables_;
    PropArea& properties_;
    Condition reduction_;
    std::uint64_t reductionLoad_ = kNotCompiled;
    // A reduction condition of category terms alone gives one answer per
    // category: asked of most words of every sentence, it is kept for the
    // categories met. A slot holds the last category that hashed to it in
    // its low six bytes, kAsked and the answer (kHolds) above them: eight
    // bytes a slot, half the cache lines of a slot with a separate flag.
    static constexpr std::uint64_t kHolds = std::uint64_t{1} << 48;
    static constexpr std::uint64_t kAsked = std::uint64_t{1} << 49;
    // Whether the slot holds the category's answer: the slot differs from
    // the category in the answer's bit at most, once asked.
    static bool AnswerFor(std::uint64_t slot, std::uint64_t category) {
        return ((slot ^ category) | kHolds) == (kAsked | kHolds);
    }
    bool byCategory_ = false;
    // In 256 slots the categories of ordinary text evicted each other some
    // 25,000 times in 24,000 lines; 1,024 keep them.
    static constexpr int kCategorySlotBits = 10;
    std::array<std::uint64_t, std::size_t{1} << kCategorySlotBits>
        categoryAnswers_{};  // 0: none asked
};

}  // namespace je
