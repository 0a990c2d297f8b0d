// A dictionary that answers a lookup with the entries of its rewritten
// dictionary found under the forms its rule sets make of the word.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "ej-engine/dictionary/dictionary_model.h"

namespace ej {

// Which rule set of the rewriting sequence a rule-set rep is.
enum class RewriterRuleSetKind {
    ZXJRewriter,
    FirstWordAffix,
    Hyphen,
    AffixFirstTable,
    Morphology,
    AffixSecondTable,
    CaseMatching,
};

// The rule sets of the rewriting sequence. The rule tables are not written
// yet: each set passes its candidate on unchanged with a trivial acceptor (the
// hyphen set also tells the callback when the word ends with a hyphen).
class RewriterRuleSetRep final : public RuleSetRep_<Entry_EX> {
  public:
    explicit RewriterRuleSetRep(RewriterRuleSetKind kind) : kind_(kind) {}
    RewriterRuleSetKind Kind() const { return kind_; }
    ForwardIterator<RuleApplicationResult<Entry_EX>> Apply(
        const RuleApplicationResult<Entry_EX>& candidate,
        MaybeAnyLongerCallback* callback) override;
    std::unique_ptr<RuleSetRep_<Entry_EX>> Clone() const override {
        return std::make_unique<RewriterRuleSetRep>(kind_);
    }

  private:
    RewriterRuleSetKind kind_;
};

// The rule sets for a rewritten dictionary of that number, in order.
std::vector<RuleSet<Entry_EX>> RewritingRuleSetsFor(std::uint16_t dictionaryNumber);

// One lookup over several rewriting dictionaries whose rule sets are the
// same, so that the forms of a word are made once for all of them.
class SharedRewritingLookup {
  public:
    virtual ~SharedRewritingLookup() = default;
    // The entries each member's own lookup finds, in member order.
    virtual ForwardIterator<Entry_EX> Lookup(const char* word, std::size_t length,
                                             MaybeAnyLongerCallback* callback) = 0;
};

// The rewriting library (which this library cannot name) puts the engine's
// rule sets and its own lookup in place of the pass-through ones when an
// engine starts (InstallEngineRewriting); until then lookups pass through.
struct RewritingHooks {
    std::vector<RuleSet<Entry_EX>> (*ruleSetsFor)(std::uint16_t dictionaryNumber) = nullptr;
    Dictionary_EX (*makeDictionary)(const Dictionary_EX& rewritten,
                                    std::vector<RuleSet<Entry_EX>> ruleSets) = nullptr;
    // Null when the members cannot share their lookups; the lookup refers
    // to the members, which its owner keeps.
    std::unique_ptr<SharedRewritingLookup> (*shareLookup)(
        const std::vector<Dictionary_EX>& members) = nullptr;
};
void InstallRewritingHooks(const RewritingHooks& hooks);
// Through the installed hook; null without one.
std::unique_ptr<SharedRewritingLookup> ShareRewritingLookup(
    const std::vector<Dictionary_EX>& members);

// A delivered entry mapped to the entry of the rewritten dictionary it was
// made from, keyed by entry identity.
using SourceEntryMap = std::map<const EntryRep_EX*, std::pair<Entry_EX, Entry_EX>>;

class RewritingDictionaryRep_ : public DictionaryRep_EX {
  public:
    RewritingDictionaryRep_(Dictionary_EX rewritten, std::vector<RuleSet<Entry_EX>> ruleSets);

    std::uint16_t GetNumber() override { return rewritten_.GetNumber(); }
    void SetNumber(std::uint16_t) override { ThrowNotSupported(); }
    CategorySet GetCategorySet() override { return rewritten_.GetCategorySet(); }
    void SetCategorySet(const CategorySet&) override { ThrowNotSupported(); }
    ForwardIterator<Entry_EX> Lookup(const char* word, std::size_t length,
                                     MaybeAnyLongerCallback* callback) override;
    ForwardIterator<Entry_EX> LookupPrefix(const std::string&) override { ThrowNotSupported(); }
    DictionaryInterface_* GetInterface(const std::string&) override { return nullptr; }
    bool IsModifiable() override { return false; }
    BidirectionalIterator<Entry_EX> BeginEntries() override { ThrowNotSupported(); }
    BidirectionalIterator<Entry_EX> EndEntries() override { ThrowNotSupported(); }
    BidirectionalIterator<Entry_EX> FindEntry(const Entry_EX&) override { ThrowNotSupported(); }
    Entry_EX AddEntry(const std::string&) override { ThrowNotSupported(); }
    void RemoveEntry(const Entry_EX&) override { ThrowNotSupported(); }

    bool ClaimsEntry(const Entry_EX& entry) const;
    Entry_EX GetSourceEntry(const Entry_EX& entry) const;
    // Turned on and off by the rewriting composite that owns the dictionary;
    // running lookups keep the map they started with.
    void SetRememberSourceEntries(bool on);
    const Dictionary_EX& Rewritten() const { return rewritten_; }
    const Dictionary_EX& Scratch() const { return scratch_; }
    const std::vector<RuleSet<Entry_EX>>& RuleSets() const { return ruleSets_; }

  protected:
    // Null while the composite does not ask for source entries.
    std::shared_ptr<SourceEntryMap> SourceEntries() const { return sources_; }

  private:
    Dictionary_EX rewritten_;
    Dictionary_EX scratch_;
    std::vector<RuleSet<Entry_EX>> ruleSets_;
    std::shared_ptr<SourceEntryMap> sources_;
};

// Adds the word lists that answer by a rewriting lookup.
class RewritingDictionary_EX_Rep : public RewritingDictionaryRep_ {
  public:
    using RewritingDictionaryRep_::RewritingDictionaryRep_;
    DictionaryInterface_* GetInterface(const std::string& name) override;

  private:
    std::map<std::string, std::unique_ptr<WordListInterface_>> wordLists_;
};

// A rewriting dictionary with the given rule sets (the engine uses InitRewriting).
Dictionary_EX MakeRewritingDictionary(const Dictionary_EX& rewritten,
                                      std::vector<RuleSet<Entry_EX>> ruleSets);
std::vector<Dictionary_EX> MakeRewritingDictionaries(const std::vector<Dictionary_EX>& members);

}  // namespace ej
