// The engine's rewriting chain: which rule sets a dictionary gets, and the
// rewriting dictionary that runs them without allocating for words that find
// nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/dictionary/headword_prefix_filter.h"
#include "ej-engine/dictionary/rewriting_dictionary.h"
#include "ej-engine/rewriting/cursor_rule_set.h"

namespace ej {

// Puts the chain in place of the dictionary model's pass-through rule sets,
// and the affix rules behind its guesses. What starts an engine calls it
// before it opens dictionaries; calling it again changes nothing.
void InstallEngineRewriting();

// zxj placeholders (numbers 10000 to 30000) or first-word plurals (100 to
// 997), then hyphens, prefixes, spelling variants, endings and case matching.
std::vector<RuleSet<Entry_EX>> EngineRuleSetsFor(std::uint16_t dictionaryNumber);

// Looks a word up depth-first through the chain: every result of rule set k
// is rewritten by rule set k + 1, the results of the last are looked up in the
// rewritten dictionary, and each entry found is offered to the acceptors of
// its path, the last rule set's first. Entries are collected when the lookup
// is made. Rule sets that are not cursor rule sets take the generic walk.
template <std::size_t>
class ChainSearch;
template <class>
class SearchPool;

class CompiledDictionaryRep;

class RewritingChainDictionaryRep final : public RewritingDictionary_EX_Rep {
  public:
    RewritingChainDictionaryRep(Dictionary_EX rewritten, std::vector<RuleSet<Entry_EX>> ruleSets);
    ~RewritingChainDictionaryRep() override;
    ForwardIterator<Entry_EX> Lookup(const char* word, std::size_t length,
                                     MaybeAnyLongerCallback* callback) override;

    // Whether the last levels of both chains are the same rule sets, so that
    // one walk over them serves lookups in both.
    bool SameTailAs(const RewritingChainDictionaryRep& other, std::size_t levels) const;

  private:
    template <std::size_t>
    friend class ChainSearch;
    friend class MemberSearch;
    bool TakesGenericWalk() const;
    // The entries of the rewritten dictionary are its own, and its number
    // lies in 10000 to 30000.
    bool FindsZxjDictionaryEntries() const;

    std::vector<const CursorRuleSetRep*> chain_;  // empty: the generic walk
    DerivedEntries derived_;
    const HeadwordPrefixFilter* filter_ = nullptr;  // null: every word is looked up
    // A compiled or user dictionary: every entry it finds is of that dictionary.
    bool entriesCarryNumber_ = false;
    CompiledDictionaryRep* compiled_ = nullptr;  // the rewritten dictionary, when compiled
    std::unique_ptr<SearchPool<ChainSearch<1>>> searches_;
};

// Readings for a word no dictionary knows from the entry-generating affix
// rules (person names in mac, mc and -ski), made in the temporary dictionary.
bool GuessByGeneratingRules(GuessResult& result, const std::string& word,
                            const Dictionary_EX& scratch);

Dictionary_EX MakeRewritingChainDictionary(const Dictionary_EX& rewritten,
                                           std::vector<RuleSet<Entry_EX>> ruleSets);

}  // namespace ej
