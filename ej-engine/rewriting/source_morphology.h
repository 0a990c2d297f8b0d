// Spelling variants of English words: British and American spellings, Latin
// and English plurals, letters repeated for emphasis. The rule set yields the
// word and then each variant of each of its words put back in place; entries
// found through a variant score lower than the same entries found as written.
#pragma once

#include <string_view>

#include "ej-engine/rewriting/cursor_rule_set.h"

namespace ej {

class Morphology_E_Source_RewriterRuleSetRep final
    : public StatelessRuleSetRep<Morphology_E_Source_RewriterRuleSetRep> {
  public:
    void First(RuleCursor& cursor, std::string_view word,
               MaybeAnyLongerCallback* callback) const override;
    void Next(RuleCursor& cursor, std::string_view word) const override;
    bool Accept(const RuleCursor& cursor, std::string_view word, Entry_EX& entry,
                AcceptContext& context) const override;
    // Variants are never looked up in such a dictionary.
    bool RefusesZxjDictionaryEntries(const RuleCursor& cursor) const override {
        return cursor.step != 0;
    }
    bool LaterResultsRefuseZxjDictionaryEntries() const override { return true; }
};

RuleSet<Entry_EX> MakeMorphologyRuleSet();

// Receives variants as they are made.
class VariantOutput {
  public:
    virtual void Output(std::string_view variant) = 0;

  protected:
    ~VariantOutput() = default;
};

template <class Receive>
class VariantReceiver final : public VariantOutput {
  public:
    explicit VariantReceiver(Receive receive) : receive_(receive) {}
    void Output(std::string_view variant) override { receive_(variant); }

  private:
    Receive receive_;
};

// Every spelling variant of one word, in order: infix rules, ending rules,
// letter runs. Allocates nothing.
void SpellingVariants(std::string_view word, VariantOutput& output);
// The spellings with each run of a repeated letter written once or twice
// (at most 64); none unless some letter is repeated three times or more.
void LetterRunVariants(std::string_view word, VariantOutput& output);

// Entries found through a variant: copied with every score 4096 lower.
bool AcceptLoweredEntry(Entry_EX& entry, AcceptContext& context);

}  // namespace ej
