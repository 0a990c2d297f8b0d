// Three small rule sets of the rewriting chain: case matching (the last set
// of every chain), hyphenated words looked up joined and spaced, and the
// lexical analyser's punctuation placeholders mapped back to punctuation.
#pragma once

#include <string>
#include <string_view>

#include "ej-engine/rewriting/cursor_rule_set.h"

namespace ej {

// Yields the word; accepts an entry whose headword has the word's case, an
// upper-case letter of the word also standing for the lower-case letter.
class CaseMatchingAcceptor_EX_RewriterRuleSetRep final
    : public StatelessRuleSetRep<CaseMatchingAcceptor_EX_RewriterRuleSetRep> {
  public:
    void First(RuleCursor& cursor, std::string_view word,
               MaybeAnyLongerCallback* callback) const override;
    void Next(RuleCursor& cursor, std::string_view word) const override;
    bool Accept(const RuleCursor& cursor, std::string_view word, Entry_EX& entry,
                AcceptContext& context) const override;
    bool AcceptsByResultAlone() const override { return true; }
    bool YieldsOnlyTheWord() const override { return true; }
    std::size_t ChangedEnd() const override { return 0; }
    std::size_t KeptBeginning(std::string_view word, std::size_t laterEnd) const override {
        return KeptThrough(word.size(), word.size(), laterEnd);
    }
};

// Yields the word with hard hyphens restored, then, when every hyphen joins two
// letters, the word joined and the word spaced at its hyphens.
class HyphenRewriter_EX_RewriterRuleSetRep final
    : public StatelessRuleSetRep<HyphenRewriter_EX_RewriterRuleSetRep> {
  public:
    void First(RuleCursor& cursor, std::string_view word,
               MaybeAnyLongerCallback* callback) const override;
    void Next(RuleCursor& cursor, std::string_view word) const override;
    std::size_t KeptBeginning(std::string_view word, std::size_t laterEnd) const override;
};

// Yields only the word with its punctuation placeholders mapped.
class ZXJRewriter_EX_RewriterRuleSetRep final
    : public StatelessRuleSetRep<ZXJRewriter_EX_RewriterRuleSetRep> {
  public:
    void First(RuleCursor& cursor, std::string_view word,
               MaybeAnyLongerCallback* callback) const override;
    void Next(RuleCursor& cursor, std::string_view word) const override;
};

RuleSet<Entry_EX> MakeCaseMatchingRuleSet();
RuleSet<Entry_EX> MakeHyphenRuleSet();
RuleSet<Entry_EX> MakeZxjRuleSet();

// The headword test of the case-matching acceptor.
bool HeadwordMatchesCase(std::string_view word, std::string_view headword);
// Every "zxqHYPHEN" becomes "-".
std::string ReplaceHardHyphens(std::string_view word);
std::string MapZxjPlaceholders(std::string_view word);

}  // namespace ej
