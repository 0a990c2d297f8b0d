#include "ej-engine/rewriting/rewriting_chain.h"

#include <array>

#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/rewriting/affix_rules.h"
#include "ej-engine/rewriting/case_hyphen_zxj.h"
#include "ej-engine/rewriting/source_morphology.h"

std::vector<RuleSet<Entry_EX>> EngineRuleSetsFor(std::uint16_t number) {
    std::vector<RuleSet<Entry_EX>> chain;
    if (number >= 10000 && number <= 30000) {
        chain.push_back(MakeZxjRuleSet());
    } else if (number >= 100 && number <= 997) {
        chain.push_back(MakeFirstWordRuleSet());
    }
    chain.push_back(MakeHyphenRuleSet());
    chain.push_back(MakePrefixRuleSet());
    chain.push_back(MakeMorphologyRuleSet());
    chain.push_back(MakeSuffixRuleSet());
    chain.push_back(MakeCaseMatchingRuleSet());
    return chain;
}

namespace {
constexpr std::size_t kMaxChainLength = 8;
// Words looked up in the rewritten dictionary during one search, so that a
// stem reached through several rules is looked up once.
constexpr std::size_t kRememberedProbes = 8;
}  // namespace

// One lookup: the cursors of the levels (level 0 the word itself) and the
// entries collected.
class ChainSearch {
  public:
    ChainSearch(RewritingChainDictionaryRep& owner, MaybeAnyLongerCallback* callback)
        : owner_(owner),
          chain_(owner.chain_),
          scratch_(owner.scratch()),
          sources_(owner.SourceEntries()),
          callback_(callback) {}

    void Run(std::string_view word, std::vector<Entry_EX>& found) {
        found_ = &found;
        levels_[0].word.Assign(word);
        Walk(1);
    }

  private:
    struct Probe {
        RewrittenWord word;
        std::vector<Entry_EX> entries;
    };

    void Walk(std::size_t level) {
        if (level > chain_.size()) {
            LookUp();
            return;
        }
        const CursorRuleSetRep& ruleSet = *chain_[level - 1];
        RuleCursor& cursor = levels_[level];
        cursor.Reset();
        const std::string_view input = levels_[level - 1].word.View();
        ruleSet.First(cursor, input, callback_);
        while (!cursor.done) {
            Walk(level + 1);
            ruleSet.Next(cursor, input);
        }
    }

    const std::vector<Entry_EX>& Entries(std::string_view word) {
        for (std::size_t i = 0; i < probeCount_; ++i) {
            if (probes_[i].word.View() == word) return probes_[i].entries;
        }
        Probe& probe = probes_[nextProbe_];
        nextProbe_ = (nextProbe_ + 1) % kRememberedProbes;
        if (probeCount_ < kRememberedProbes) ++probeCount_;
        probe.word.Assign(word);
        probe.entries.clear();
        if (owner_.filter_ && !owner_.filter_->MayBeginHeadword(word)) return probe.entries;
        owner_.rewritten().rep()->AppendEntries(word.data(), word.size(), callback_, probe.entries);
        return probe.entries;
    }

    void LookUp() {
        const std::size_t last = chain_.size();
        const std::vector<Entry_EX>& entries = Entries(levels_[last].word.View());
        for (std::size_t index = 0; index < entries.size(); ++index) {
            Entry_EX candidate = entries[index];
            AcceptContext context{scratch_, &owner_.derived_, index};
            bool accepted = true;
            for (std::size_t level = last; level >= 1 && accepted; --level) {
                accepted = chain_[level - 1]->Accept(levels_[level], levels_[level - 1].word.View(),
                                                     candidate, context);
            }
            if (!accepted) continue;
            for (std::size_t level = last; level >= 1; --level)
                chain_[level - 1]->EntryAccepted(levels_[level]);
            if (sources_ && !IsSameEntryOf(candidate, entries[index]))
                sources_->try_emplace(candidate.rep(), candidate, entries[index]);
            found_->push_back(std::move(candidate));
        }
    }

    RewritingChainDictionaryRep& owner_;
    const std::vector<const CursorRuleSetRep*>& chain_;
    const Dictionary_EX& scratch_;
    std::shared_ptr<SourceEntryMap> sources_;
    MaybeAnyLongerCallback* callback_;
    std::array<RuleCursor, kMaxChainLength + 1> levels_;
    std::array<Probe, kRememberedProbes> probes_;
    std::size_t probeCount_ = 0;
    std::size_t nextProbe_ = 0;
    std::vector<Entry_EX>* found_ = nullptr;
};

RewritingChainDictionaryRep::RewritingChainDictionaryRep(Dictionary_EX rewritten,
                                                         std::vector<RuleSet<Entry_EX>> ruleSets)
    : RewritingDictionary_EX_Rep(std::move(rewritten), std::move(ruleSets)) {
    for (const auto& ruleSet : this->ruleSets()) {
        const auto* cursorSet = dynamic_cast<const CursorRuleSetRep*>(&ruleSet.rep());
        if (!cursorSet || this->ruleSets().size() > kMaxChainLength) {
            chain_.clear();
            return;
        }
        chain_.push_back(cursorSet);
    }
    filter_ = HeadwordPrefixFilter::For(this->rewritten());
}

ForwardIterator<Entry_EX> RewritingChainDictionaryRep::Lookup(const char* word, std::size_t length,
                                                              MaybeAnyLongerCallback* callback) {
    if (chain_.empty() && !ruleSets().empty())
        return RewritingDictionary_EX_Rep::Lookup(word, length, callback);
    std::vector<Entry_EX> found;
    ChainSearch(*this, callback).Run({word, std::min(length, kMaxRewrittenWordLength)}, found);
    if (found.empty()) return MakeEmptyIterator<Entry_EX>();
    if (found.size() == 1) return MakeSingleIterator(std::move(found.front()));
    return MakeVectorIterator(std::move(found));
}

Dictionary_EX MakeRewritingChainDictionary(const Dictionary_EX& rewritten,
                                           std::vector<RuleSet<Entry_EX>> ruleSets) {
    return Dictionary_EX::FromRep(new RewritingChainDictionaryRep(rewritten, std::move(ruleSets)));
}

bool GuessByGeneratingRules(GuessResult& result, const std::string& word,
                            const Dictionary_EX& scratch) {
    bool made = false;
    for (std::size_t index = 0;;) {
        const GeneratingRule rule = NextGeneratingRule(index, word);
        if (!rule.derivation) return made;
        index = rule.nextIndex;
        if (!rule.derivation->generating) continue;
        FinePOS_EX reading = GenerateReading(*rule.derivation, word, rule.word.View(), scratch);
        if (reading.GetEntry().IsNull()) continue;
        result.push_back(std::move(reading));
        made = true;
    }
}

// Linking this library puts the chain in place of the dictionary model's
// pass-through rule sets, and the affix rules behind its guesses (the linker
// is told to keep this file).
extern "C" {
extern const int zt_rewriting_rule_sets_anchor;
const int zt_rewriting_rule_sets_anchor = [] {
    InstallRewritingHooks({&EngineRuleSetsFor, &MakeRewritingChainDictionary});
    InstallAffixRuleGuesser(&GuessByGeneratingRules);
    return 1;
}();
}
