// Affix rules: a prefix stripped or an ending rewritten, each rule with the
// derivation template that turns an entry of the stem into one of the word;
// the three rule tables and the rule sets of the rewriting chain over them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ej-engine/rewriting/cursor_rule_set.h"
#include "ej-engine/rewriting/derivation_template.h"

namespace ej {

struct AffixRule {
    const DerivationTemplate* derivation = nullptr;
    bool groupStart = true;  // false: an alternative of the group above
    bool prefixMode = false;
    std::string replacement;
    std::string pattern;  // the prefix (lower case) or the ending pattern

    // The rewritten word, or false when the rule does not apply.
    bool Apply(std::string_view word, RewrittenWord& out) const;
};

// The rewritten word of the ending pattern language (C, D, V, W; other
// characters without ASCII case): false when the pattern does not end the
// word, the stem is shorter than minStem, or stem + replacement + 1 exceeds
// bufferSize.
bool AffixPatternRewrite(RewrittenWord& out, std::size_t bufferSize, std::string_view word,
                         std::string_view replacement, std::string_view pattern,
                         std::size_t minStem);

class MalformedAffixRules : public std::runtime_error {
  public:
    MalformedAffixRules(int line, const std::string& what)
        : std::runtime_error("affix rules, line " + std::to_string(line) + ": " + what) {}
};

struct AffixRuleTables {
    std::deque<DerivationTemplate> templates;  // the rules point into it
    std::vector<AffixRule> firstWord;
    std::vector<AffixRule> prefix;
    std::vector<AffixRule> suffix;
};

// Throws MalformedAffixRules.
AffixRuleTables ParseAffixRules(std::string_view text);
// The tables built into the engine (data/ej/affix-rules.txt).
const AffixRuleTables& BuiltInAffixRules();

// The rules of a table that may apply to a word, found by the word's first
// bytes (prefix rules) and last bytes (ending rules) instead of trying every
// rule of the table.
class AffixRuleIndex {
    static constexpr std::size_t kIndexedBytes = 3;

  public:
    explicit AffixRuleIndex(std::span<const AffixRule> rules);

    // The candidates for one word.
    class Candidates {
      public:
        // From the index on, the first rule that may apply to the word (every
        // other fails on it); the table's size when none is left.
        std::size_t Next(std::size_t index) const;

        std::uint64_t Word(std::size_t w) const;

      private:
        friend class AffixRuleIndex;

        std::size_t count_ = 0;
        std::size_t words_ = 0;
        std::size_t known_ = 0;  // bytes of the word the sets below stand for
        // A table without prefix rules (or ending rules) reads no sets for them.
        std::size_t knownFirst_ = 0;
        std::size_t knownLast_ = 0;
        std::array<const std::uint64_t*, kIndexedBytes> first_{};
        std::array<const std::uint64_t*, kIndexedBytes> last_{};
    };
    Candidates For(std::string_view word) const;
    // The candidates as a bit set, for tables of fewer than kMaxRuleBits rules.
    static constexpr std::size_t kMaxRuleBits = 256;
    using RuleBits = std::array<std::uint64_t, kMaxRuleBits / 64>;
    static_assert(std::is_same_v<RuleBits, decltype(RuleCursor::rules)>);
    bool FitsRuleBits() const { return words_ <= kMaxRuleBits / 64; }
    void BitsFor(std::string_view word, RuleBits& bits) const;
    // From the index on, the first rule in the set; the table's size when none is left.
    std::size_t NextIn(const RuleBits& bits, std::size_t index) const;
    std::size_t NextCandidate(std::string_view word, std::size_t index) const {
        return For(word).Next(index);
    }

    // Among the ending rules that may apply to a word with those last two
    // bytes: the longest pattern, and the most a result is shorter than the
    // word.
    struct Endings {
        std::uint8_t longestPattern = 0;
        std::int8_t mostShortened = 0;
    };
    const Endings& EndingsFor(std::string_view word) const;

  private:
    // One set of rules per byte position and (lowered) byte value, a bit per
    // rule, words_ words each.
    void AddEnding(const AffixRule& rule);
    // The column of the byte before a word's last: its letter, or kLetters.
    static std::size_t LetterColumn(char byte);
    const std::uint64_t* Set(const std::vector<std::uint64_t>& sets, std::size_t position,
                             char byte) const;

    std::size_t count_;
    std::size_t words_;
    bool hasPrefixRules_ = false;
    bool hasEndingRules_ = false;
    std::vector<std::uint64_t> byFirstBytes_;  // prefix rules, by the word's first bytes
    std::vector<std::uint64_t> byLastBytes_;   // ending rules, by the word's last bytes
    // By the last byte (lowered) and the letter before it (another byte:
    // kLetters), a row of 256 for one-byte words.
    static constexpr std::size_t kLetters = 26;
    std::vector<Endings> endings_;
};

// Yields the word, then for each group the word rewritten by the first of its
// rules that applies; rules of entry-generating templates are skipped. Once an
// entry is accepted through the unchanged word, no rule is tried.
class Affix_EX_RewriterRuleSetRep : public CursorRuleSetRep {
  public:
    explicit Affix_EX_RewriterRuleSetRep(std::span<const AffixRule> rules);
    std::unique_ptr<RuleSetRep_<Entry_EX>> Clone() const override {
        return std::make_unique<Affix_EX_RewriterRuleSetRep>(*this);
    }
    void First(RuleCursor& cursor, std::string_view word,
               MaybeAnyLongerCallback* callback) const override;
    void Next(RuleCursor& cursor, std::string_view word) const override;
    bool NextGivesSameWord(RuleCursor& cursor, std::string_view word) const override;
    bool Refuses(const RuleCursor& cursor, std::string_view word, const Entry_EX& entry,
                 AcceptContext& context) const override;
    bool Accept(const RuleCursor& cursor, std::string_view word, Entry_EX& entry,
                AcceptContext& context) const override;
    void EntryAccepted(RuleCursor& cursor) const override;
    // A stem's entry from such a dictionary derives nothing.
    bool RefusesZxjDictionaryEntries(const RuleCursor& cursor) const override {
        return cursor.position > 0;
    }
    bool LaterResultsRefuseZxjDictionaryEntries() const override { return true; }
    std::size_t ChangedEnd() const override { return changedEnd_; }
    std::size_t KeptBeginning(std::string_view word, std::size_t laterEnd) const override;
    bool SameRulesAs(const CursorRuleSetRep& other) const override {
        return CursorRuleSetRep::SameRulesAs(other) &&
               static_cast<const Affix_EX_RewriterRuleSetRep&>(other).rules_.data() ==
                   rules_.data() &&
               static_cast<const Affix_EX_RewriterRuleSetRep&>(other).rules_.size() ==
                   rules_.size();
    }

  protected:
    // Moves the cursor to the next rule that applies to subject; with
    // resultIsRewrittenSubject the cursor's word is what its rule made of
    // the subject (and nothing more).
    void NextRule(RuleCursor& cursor, std::string_view subject,
                  bool resultIsRewrittenSubject) const;

  private:
    std::span<const AffixRule> rules_;
    std::shared_ptr<const AffixRuleIndex> index_;  // shared by clones
    // By rule: the first rule written as it is (mode, pattern, replacement),
    // shared by clones.
    std::shared_ptr<const std::vector<std::uint16_t>> sameRule_;
    // By rule: the first rule from it on that begins a group (the table's
    // size after the last group), shared by clones.
    std::shared_ptr<const std::vector<std::uint16_t>> groupStarts_;
    std::size_t changedEnd_;  // the longest ending; kChangesAnyPart with prefix rules
};

// The same rules on the first word of a multi-word text, the rest kept.
class FirstWordAffix_EX_RewriterRuleSetRep final : public Affix_EX_RewriterRuleSetRep {
  public:
    using Affix_EX_RewriterRuleSetRep::Affix_EX_RewriterRuleSetRep;
    std::unique_ptr<RuleSetRep_<Entry_EX>> Clone() const override {
        return std::make_unique<FirstWordAffix_EX_RewriterRuleSetRep>(*this);
    }
    void Next(RuleCursor& cursor, std::string_view word) const override;
    bool NextGivesSameWord(RuleCursor&, std::string_view) const override { return false; }
    // The endings change the first word, not the end of the text.
    std::size_t ChangedEnd() const override { return kChangesAnyPart; }
    std::size_t KeptBeginning(std::string_view, std::size_t) const override { return 0; }
};

RuleSet<Entry_EX> MakePrefixRuleSet();
RuleSet<Entry_EX> MakeSuffixRuleSet();
RuleSet<Entry_EX> MakeFirstWordRuleSet();

// The rule walk of the entry generator: from a running index over the prefix
// table (0 to 209) and then the suffix table, the next rule that applies to
// the word (entry-generating templates included); an empty word when none is
// left.
struct GeneratingRule {
    RewrittenWord word;
    const DerivationTemplate* derivation = nullptr;
    std::size_t nextIndex = 0;
};
GeneratingRule NextGeneratingRule(std::size_t index, std::string_view word);

}  // namespace ej
