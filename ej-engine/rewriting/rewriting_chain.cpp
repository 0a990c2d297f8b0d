#include "ej-engine/rewriting/rewriting_chain.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <span>

#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/dictionary/compiled_dictionary_rep.h"
#include "ej-engine/dictionary/eight_byte_text.h"
#include "ej-engine/dictionary/ud_dictionary.h"
#include "ej-engine/rewriting/affix_rules.h"
#include "ej-engine/rewriting/case_hyphen_zxj.h"
#include "ej-engine/rewriting/derivation_template.h"
#include "ej-engine/rewriting/source_morphology.h"

namespace ej {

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
// Members of a composite that one search serves, a bit each.
constexpr std::size_t kMaxSharedMembers = 8;
using MemberMask = std::uint32_t;
}  // namespace

// One member's part of a search: the level its chain may have before the
// levels the members share, its lookups in its rewritten dictionary and the
// entries it accepts.
class MemberSearch {
  public:
    void Start(RewritingChainDictionaryRep& owner, std::size_t sharedLevels,
               std::vector<Entry_EX>& found) {
        owner_ = &owner;
        sources_ = owner.SourceEntries();
        found_ = &found;
        head_ = owner.chain_.size() > sharedLevels ? owner.chain_.front() : nullptr;
        probeCount_ = 0;
        nextProbe_ = 0;
        asked_ = false;
        prefetched_ = {};
    }
    // Lets the entries go; the room stays for the next search.
    void Finish() {
        for (std::size_t i = 0; i < probed_.size(); ++i) stems_[i].Forget();
        probed_.clear();
        sources_.reset();
        found_ = nullptr;
    }

    bool HasHead() const { return head_ != nullptr; }
    // The word is folded once for the prefetch and its own lookup.
    void Prefetch(std::string_view word) {
        CompiledDictionaryRep* compiled = owner_->compiled_;
        if (!compiled) return;
        prefetched_ = word;
        prefetchedFolded_ = CompiledDictionaryFile::FoldWord(word);
        compiled->File().PrefetchEntries(prefetchedFolded_);
    }
    // A compiled dictionary, which screens beginnings with a filter and
    // finds whole words in a hash index.
    bool HasFilter() const { return owner_->filter_ != nullptr; }
    // Whether the rewritten dictionary has entries for the word (a lookup
    // without a callback, remembered for the path's own).
    bool FindsWord(std::string_view word) { return !Entries(word, nullptr).empty(); }
    // Whether every entry found in the rewritten dictionary is one that the
    // affix and variant acceptors turn down.
    bool FindsZxjDictionaryEntries() const { return owner_->FindsZxjDictionaryEntries(); }
    // False only when no key of the rewritten dictionary begins with the text.
    bool MayBeginKey(std::string_view beginning) {
        if (const HeadwordPrefixFilter* filter = owner_->filter_)
            return filter->MayBeginHeadword(beginning);
        // The levels of a walk often ask the dictionary for the same beginning
        // in turn, and its own answer may take a lock.
        if (asked_ && askedBeginning_.View() == beginning) return askedAnswer_;
        const bool answer = owner_->Rewritten().rep()->MayBeginKey(beginning);
        asked_ = askedBeginning_.Assign(beginning);
        askedAnswer_ = answer;
        return answer;
    }
    // The head level's first result for the word.
    std::string_view FirstHead(std::string_view word, MaybeAnyLongerCallback* callback) {
        headCursor_.Reset();
        head_->First(headCursor_, word, callback);
        return headCursor_.word.View();
    }
    // False once the head level has no further result (a stopped cursor
    // has none).
    bool NextHead(std::string_view word) {
        if (headCursor_.stop) return false;
        head_->Next(headCursor_, word);
        return !headCursor_.done;
    }
    std::string_view HeadWord() const { return headCursor_.word.View(); }

    // Offers the entries of the path's last word to the acceptors of the
    // path (the shared levels, then the head level for the word); stopped
    // gets the shared levels whose rule set takes no further result for this
    // member.
    //
    // Out of line, and Offer inlined into each: the walk that calls them
    // stays small, and a plain lookup pays nothing for runs.
    [[gnu::noinline]] void LookUp(std::span<RuleCursor> levels, std::span<MemberMask> stopped,
                                  MemberMask member, std::string_view word,
                                  MaybeAnyLongerCallback* callback) {
        const std::span<const Entry_EX> entries =
            Entries(levels[levels.size() - 1].word.View(), callback);
        if (!entries.empty()) Offer(levels, stopped, member, word, entries);
    }
    // The same for results of the level before the last that all give the
    // word looked up (their cursor positions, in turn): offered one after
    // another, with one lookup.
    [[gnu::noinline]] void LookUpRun(std::span<RuleCursor> levels, std::span<MemberMask> stopped,
                                     MemberMask member, std::string_view word,
                                     MaybeAnyLongerCallback* callback,
                                     std::span<const std::uint32_t> run) {
        const std::size_t shared = levels.size() - 1;
        const std::span<const Entry_EX> entries = Entries(levels[shared].word.View(), callback);
        if (entries.empty()) return;
        RuleCursor& runCursor = levels[shared - 1];
        for (const std::uint32_t position : run) {
            runCursor.position = position;
            Offer(levels, stopped, member, word, entries);
            // As the walk leaves a level whose rule set this member stopped.
            if (stopped[shared - 1] & member) break;
        }
        runCursor.position = run.back();
    }

  private:
    [[gnu::always_inline]] inline void Offer(std::span<RuleCursor> levels,
                                             std::span<MemberMask> stopped, MemberMask member,
                                             std::string_view word,
                                             std::span<const Entry_EX> entries) {
        const std::size_t shared = levels.size() - 1;
        const CursorRuleSetRep* const* chain = owner_->chain_.data() + (head_ ? 1 : 0);
        const auto first = static_cast<std::size_t>(entries.data() - probed_.data());
        // The last level's acceptor sees the entry as found and the word
        // looked up: its answer holds for every path to this probe.
        const bool lastByResult = chain[shared - 1]->AcceptsByResultAlone();
        // Then the level before it sees the entry as found too: most entries
        // it turns down are turned down before they are copied.
        const CursorRuleSetRep* before = lastByResult && shared >= 2 ? chain[shared - 2] : nullptr;
        for (std::size_t index = 0; index < entries.size(); ++index) {
            Verdict& verdict = verdicts_[first + index];
            if (lastByResult && verdict == Verdict::kRefused) continue;
            AcceptContext context{owner_->Scratch(), &owner_->derived_, index,
                                  &stems_[first + index]};
            if (before && before->Refuses(levels[shared - 1], levels[shared - 2].word.View(),
                                          entries[index], context))
                continue;
            Entry_EX candidate = entries[index];
            bool accepted = true;
            std::size_t level = shared;
            if (lastByResult) {
                if (verdict == Verdict::kUnknown) {
                    accepted = chain[shared - 1]->Accept(
                        levels[shared], levels[shared - 1].word.View(), candidate, context);
                    verdict = accepted ? Verdict::kAccepted : Verdict::kRefused;
                }
                --level;
            }
            for (; level >= 1 && accepted; --level) {
                accepted = chain[level - 1]->Accept(levels[level], levels[level - 1].word.View(),
                                                    candidate, context);
            }
            if (accepted && head_) accepted = head_->Accept(headCursor_, word, candidate, context);
            if (!accepted) continue;
            for (std::size_t level = shared; level >= 1; --level) {
                // The walk's cursor is shared: the member's stop goes to its mask.
                RuleCursor& cursor = levels[level];
                const bool stop = cursor.stop;
                cursor.stop = false;
                chain[level - 1]->EntryAccepted(cursor);
                if (cursor.stop) stopped[level] |= member;
                cursor.stop = stop;
            }
            if (head_) head_->EntryAccepted(headCursor_);
            if (sources_ && !IsSameEntryOf(candidate, entries[index]))
                sources_->try_emplace(candidate.rep(), candidate, entries[index]);
            found_->push_back(std::move(candidate));
        }
    }

    // A word looked up and where its entries stand in probed_.
    struct Probe {
        RewrittenWord word;
        std::uint32_t first = 0;
        std::uint32_t end = 0;
    };

    // The entries are only read until the next lookup, which may move them.
    std::span<const Entry_EX> Entries(std::string_view word, MaybeAnyLongerCallback* callback) {
        // Newest first: the results of a level mostly give the same stem in
        // turn (a plural's "s" in six groups).
        for (std::size_t i = 1; i <= probeCount_; ++i) {
            const Probe& probe = probes_[(nextProbe_ + kRememberedProbes - i) % kRememberedProbes];
            if (eight_bytes::Same(probe.word.View(), word))
                return {probed_.data() + probe.first, probed_.data() + probe.end};
        }
        Probe& probe = probes_[nextProbe_];
        nextProbe_ = (nextProbe_ + 1) % kRememberedProbes;
        if (probeCount_ < kRememberedProbes) ++probeCount_;
        probe.word.Assign(word);
        // Entries of a probe that is no longer remembered stay: a lookup
        // finds few entries, and a search makes few probes.
        probe.first = probe.end = static_cast<std::uint32_t>(probed_.size());
        // Without a callback only headwords equal to the word matter, which
        // a compiled dictionary finds in its hash index as fast as a filter.
        const HeadwordPrefixFilter* filter = owner_->filter_;
        if (filter && callback && !filter->MayBeginHeadword(word)) return {};
        if (owner_->compiled_ && eight_bytes::Same(word, prefetched_)) {
            owner_->compiled_->AppendEntries(word, prefetchedFolded_, callback, probed_);
        } else {
            owner_->Rewritten().rep()->AppendEntries(word.data(), word.size(), callback, probed_);
        }
        probe.end = static_cast<std::uint32_t>(probed_.size());
        if (stems_.size() < probed_.size()) stems_.resize(probed_.size());
        if (verdicts_.size() < probed_.size()) verdicts_.resize(probed_.size());
        std::fill(verdicts_.begin() + probe.first, verdicts_.begin() + probe.end,
                  Verdict::kUnknown);
        return {probed_.data() + probe.first, probed_.data() + probe.end};
    }

    RewritingChainDictionaryRep* owner_ = nullptr;
    const CursorRuleSetRep* head_ = nullptr;  // null: the chain is all shared levels
    RuleCursor headCursor_;
    std::shared_ptr<SourceEntryMap> sources_;
    // The last beginning asked of the rewritten dictionary's keys, and its answer.
    RewrittenWord askedBeginning_;
    bool asked_ = false;
    bool askedAnswer_ = false;
    // The word prefetched in a compiled dictionary and its folding.
    std::string_view prefetched_;
    CompiledDictionaryFile::FoldedWord prefetchedFolded_;
    std::array<Probe, kRememberedProbes> probes_;
    std::size_t probeCount_ = 0;
    std::size_t nextProbe_ = 0;
    std::vector<Entry_EX> probed_;  // the entries of every probe, in turn
    // By place in probed_: what the affix acceptors read of the entry, so
    // that the rules that give the same stem read it once.
    std::vector<StemReadings> stems_;
    // By place in probed_: the last level's answer for the entry.
    enum class Verdict : std::uint8_t { kUnknown, kAccepted, kRefused };
    std::vector<Verdict> verdicts_;
    std::vector<Entry_EX>* found_ = nullptr;
};

// One lookup for members whose chains end in the same rule sets (the shared
// levels; a member may have one level before them): the cursors of the shared
// levels (level 0 their input), walked once for the members whose head level
// leaves the word as it is, and each member's part. A member follows the walk
// until its entries stop a level, as its own lookup would; its head level's
// further results are walked for it alone, after. A search has room for
// kMembers members and serves one lookup at a time.
template <std::size_t kMembers>
class ChainSearch {
  public:
    // sharedLevels: the length of the shortest chain.
    void Start(std::span<RewritingChainDictionaryRep* const> members, std::size_t sharedLevels,
               MaybeAnyLongerCallback* callback) {
        chain_ = members.back()->chain_.data() + members.back()->chain_.size() - sharedLevels;
        sharedLevels_ = sharedLevels;
        memberCount_ = std::min(members.size(), kMembers);
        callback_ = callback;
        zxjMembers_ = 0;
        for (std::size_t i = 0; i < memberCount_; ++i) {
            members_[i].Start(*members[i], sharedLevels, found_[i]);
            // A lookup with a callback makes every probe, for the callback's sake.
            if (!callback && members_[i].FindsZxjDictionaryEntries())
                zxjMembers_ |= MemberMask{1} << i;
        }
        // What the rule sets say of themselves holds for every lookup: a
        // search that serves the same chain again keeps it.
        if (chain_ == preparedChain_ && sharedLevels_ == preparedLevels_) return;
        laterEnd_[sharedLevels_] = 0;
        for (std::size_t level = sharedLevels_; level > 1; --level) {
            const std::size_t changed = chain_[level - 1]->ChangedEnd();
            laterEnd_[level - 1] = changed == kChangesAnyPart || laterEnd_[level] == kChangesAnyPart
                                       ? kChangesAnyPart
                                       : changed + laterEnd_[level];
        }
        for (std::size_t level = 1; level <= sharedLevels_; ++level)
            laterResultsRefuseZxj_[level] =
                chain_[level - 1]->LaterResultsRefuseZxjDictionaryEntries();
        lastYieldsOnlyTheWord_ =
            sharedLevels_ > 0 && chain_[sharedLevels_ - 1]->YieldsOnlyTheWord();
        preparedChain_ = chain_;
        preparedLevels_ = sharedLevels_;
    }

    void Finish() {
        for (std::size_t i = 0; i < memberCount_; ++i) {
            members_[i].Finish();
            found_[i].clear();
        }
    }

    // The entries found, in member order. The lists keep their room, so that
    // a lookup that finds a few entries allocates nothing once the thread has
    // let go of the entries and iterators of earlier lookups.
    ForwardIterator<Entry_EX> Found() {
        std::vector<Entry_EX>* all = nullptr;
        for (std::size_t i = 0; i < memberCount_; ++i) {
            std::vector<Entry_EX>& entries = found_[i];
            if (entries.empty()) continue;
            if (!all) {
                all = &entries;
                continue;
            }
            all->insert(all->end(), std::make_move_iterator(entries.begin()),
                        std::make_move_iterator(entries.end()));
        }
        if (!all) return MakeEmptyIterator<Entry_EX>();
        return MakeIteratorMovingFrom<Entry_EX>(all->begin(), all->end());
    }

    void Run(std::string_view word) {
        word_ = word;
        // The word as written is looked up in every member; the walk's first
        // levels give its memory time to come.
        for (std::size_t i = 0; i < memberCount_; ++i) members_[i].Prefetch(word);
        MemberMask together = 0;
        for (std::size_t i = 0; i < memberCount_; ++i) {
            if (!members_[i].HasHead() ||
                eight_bytes::Same(members_[i].FirstHead(word, callback_), word))
                together |= MemberMask{1} << i;
        }
        WalkFrom(word, together);
        for (std::size_t i = 0; i < memberCount_; ++i) {
            MemberSearch& member = members_[i];
            if (!member.HasHead()) continue;
            const MemberMask alone = MemberMask{1} << i;
            if (!(together & alone)) WalkFrom(member.HeadWord(), alone);
            while (member.NextHead(word)) WalkFrom(member.HeadWord(), alone);
        }
    }

  private:
    void WalkFrom(std::string_view input, MemberMask active) {
        if (active == 0) return;
        levels_[0].word.Assign(input);
        Walk(1, active);
    }

    void LookUp(MemberMask active) {
        for (std::size_t i = 0; i < memberCount_; ++i) {
            const MemberMask member = MemberMask{1} << i;
            if (active & member) {
                members_[i].LookUp({levels_.data(), sharedLevels_ + 1}, stopped_, member, word_,
                                   callback_);
            }
        }
    }

    // The current result of the level before the last and those after it
    // that give the same word (a plural's "s" in several groups), through
    // the last level, which yields only its word: one lookup of the word.
    [[gnu::noinline]] void LookUpRun(std::size_t level, std::string_view input, MemberMask active) {
        RuleCursor& cursor = levels_[level];
        std::size_t length = 0;
        run_[length++] = cursor.position;
        while (length < run_.size() && chain_[level - 1]->NextGivesSameWord(cursor, input))
            run_[length++] = cursor.position;
        // A result alone takes the walk's own way.
        if (length == 1) return Walk(level + 1, active);
        RuleCursor& last = levels_[level + 1];
        last.Reset();
        last.word.Assign(cursor.word.View());
        stopped_[level + 1] = 0;
        for (std::size_t i = 0; i < memberCount_; ++i) {
            const MemberMask member = MemberMask{1} << i;
            if (active & member) {
                members_[i].LookUpRun({levels_.data(), sharedLevels_ + 1}, stopped_, member, word_,
                                      callback_, {run_.data(), length});
            }
        }
    }

    void Walk(std::size_t level, MemberMask active) {
        if (level > sharedLevels_) return LookUp(active);
        const CursorRuleSetRep& ruleSet = *chain_[level - 1];
        const std::string_view input = levels_[level - 1].word.View();
        // Every path ends in the case-matching level, whose one result is
        // its word: taken without the rule set's calls.
        if (level == sharedLevels_ && lastYieldsOnlyTheWord_) {
            RuleCursor& last = levels_[level];
            last.Reset();
            last.word.Assign(input);
            stopped_[level] = 0;
            return LookUp(active);
        }
        // The last level's words go to the lookups, which screen them anyway.
        if (level < sharedLevels_) active = MayFindThrough(level, input, active);
        if (active == 0) return;
        RuleCursor& cursor = levels_[level];
        cursor.Reset();
        stopped_[level] = 0;
        ruleSet.First(cursor, input, callback_);
        // The first result begins no run (see NextGivesSameWord).
        bool runs = false;
        while (!cursor.done) {
            MemberMask below = active;
            if ((below & zxjMembers_) && ruleSet.RefusesZxjDictionaryEntries(cursor))
                below &= ~zxjMembers_;
            if (below != 0) {
                if (runs) {
                    LookUpRun(level, input, below);
                } else {
                    Walk(level + 1, below);
                }
            }
            active &= ~stopped_[level];
            if (active == 0) return;
            // The members left find nothing through the later results.
            if ((active & ~zxjMembers_) == 0 && laterResultsRefuseZxj_[level]) return;
            runs = level + 1 == sharedLevels_ && lastYieldsOnlyTheWord_;
            ruleSet.Next(cursor, input);
        }
    }

    // The active members that may find something through the level and
    // those after it: a member with no key beginning as every word looked up
    // from there does leaves the walk below this point.
    MemberMask MayFindThrough(std::size_t level, std::string_view input, MemberMask active) {
        // Nothing is kept of a word that a later level may change anywhere.
        if (laterEnd_[level] == kChangesAnyPart) return active;
        const std::size_t kept = chain_[level - 1]->KeptBeginning(input, laterEnd_[level]);
        return kept == 0 ? active : ScreenMembers(level, input, kept, active);
    }

    // The part of MayFindThrough for a level that keeps the word's first
    // bytes through the levels after it.
    MemberMask ScreenMembers(std::size_t level, std::string_view input, std::size_t kept,
                             MemberMask active) {
        // A compiled dictionary answers a lookup of a whole word as fast as
        // its filter answers for a beginning. When only the word itself is
        // looked up from here, its lookup stands for the filter (the search
        // remembers what it found for the walk's own lookup). When the level
        // rewrites the word as looked up and its results go to the lookups
        // as they are, each is looked up as the walk comes to it: the filter
        // seldom fails a beginning of a word that a text holds, and the
        // lookup of the word itself mostly stops the level.
        const bool onlyTheWord = kept == input.size() && !callback_;
        const bool lookedUpAsTheyAre =
            !callback_ && laterEnd_[level] == 0 && eight_bytes::Same(input, word_);
        for (std::size_t i = 0; i < memberCount_; ++i) {
            const MemberMask member = MemberMask{1} << i;
            if (!(active & member)) continue;
            MemberSearch& search = members_[i];
            bool may = true;
            if (onlyTheWord && search.HasFilter()) {
                may = search.FindsWord(input);
            } else if (!(lookedUpAsTheyAre && search.HasFilter())) {
                may = search.MayBeginKey(input.substr(0, kept));
            }
            if (!may) active &= ~member;
        }
        return active;
    }

    const CursorRuleSetRep* const* chain_ = nullptr;  // the shared levels
    std::size_t sharedLevels_ = 0;
    std::size_t memberCount_ = 0;
    MaybeAnyLongerCallback* callback_ = nullptr;
    // Members whose entries no result of an affix or variant rule accepts.
    MemberMask zxjMembers_ = 0;
    std::string_view word_;
    std::array<RuleCursor, kMaxChainLength + 1> levels_;
    std::array<MemberMask, kMaxChainLength + 1> stopped_{};
    std::array<std::uint32_t, 16> run_{};  // see LookUpRun
    // By level: how many bytes at the end of its results the levels after it
    // may change.
    std::array<std::size_t, kMaxChainLength + 1> laterEnd_{};
    // By level: whether its rule set's later results refuse the entries of
    // dictionaries numbered 10000 to 30000.
    std::array<bool, kMaxChainLength + 1> laterResultsRefuseZxj_{};
    // Whether the last shared level's rule set yields only its word.
    bool lastYieldsOnlyTheWord_ = false;
    // The chain laterEnd_ and laterResultsRefuseZxj_ were made for.
    const CursorRuleSetRep* const* preparedChain_ = nullptr;
    std::size_t preparedLevels_ = 0;
    std::array<MemberSearch, kMembers> members_;
    std::array<std::vector<Entry_EX>, kMembers> found_;  // by member
};

// Searches kept between lookups with the room they made, so that a lookup
// neither makes a search nor allocates for its probes once one has run.
template <class Search>
class SearchPool {
  public:
    SearchPool() = default;
    SearchPool(const SearchPool&) = delete;
    SearchPool& operator=(const SearchPool&) = delete;
    ~SearchPool() { delete spare_.load(); }

    std::unique_ptr<Search> Take() {
        // Most lookups in a dictionary run one at a time: they pass one
        // search on without the lock.
        if (Search* spare = spare_.exchange(nullptr, std::memory_order_acquire))
            return std::unique_ptr<Search>(spare);
        std::lock_guard lock(lock_);
        if (free_.empty()) return std::make_unique<Search>();
        std::unique_ptr<Search> search = std::move(free_.back());
        free_.pop_back();
        return search;
    }
    // A search the pool has no room for is let go.
    void Give(std::unique_ptr<Search> search) noexcept {
        search->Finish();
        Search* empty = nullptr;
        if (spare_.compare_exchange_strong(empty, search.get(), std::memory_order_release,
                                           std::memory_order_relaxed)) {
            search.release();
            return;
        }
        std::lock_guard lock(lock_);
        try {
            free_.push_back(std::move(search));
        } catch (const std::bad_alloc&) {
        }
    }

  private:
    std::atomic<Search*> spare_{nullptr};
    std::mutex lock_;
    std::vector<std::unique_ptr<Search>> free_;
};

namespace {

// A search taken from a pool for one lookup and given back after it.
template <class Search>
class PooledSearch {
  public:
    explicit PooledSearch(SearchPool<Search>& pool) : pool_(pool), search_(pool.Take()) {}
    PooledSearch(const PooledSearch&) = delete;
    PooledSearch& operator=(const PooledSearch&) = delete;
    ~PooledSearch() { pool_.Give(std::move(search_)); }
    Search* operator->() const { return search_.get(); }

  private:
    SearchPool<Search>& pool_;
    std::unique_ptr<Search> search_;
};

}  // namespace

RewritingChainDictionaryRep::~RewritingChainDictionaryRep() = default;

RewritingChainDictionaryRep::RewritingChainDictionaryRep(Dictionary_EX rewritten,
                                                         std::vector<RuleSet<Entry_EX>> ruleSets)
    : RewritingDictionary_EX_Rep(std::move(rewritten), std::move(ruleSets)),
      searches_(std::make_unique<SearchPool<ChainSearch<1>>>()) {
    for (const auto& ruleSet : this->RuleSets()) {
        const auto* cursorSet = dynamic_cast<const CursorRuleSetRep*>(&ruleSet.rep());
        if (!cursorSet || this->RuleSets().size() > kMaxChainLength) {
            chain_.clear();
            return;
        }
        chain_.push_back(cursorSet);
    }
    filter_ = HeadwordPrefixFilter::For(this->Rewritten());
    DictionaryRep_EX* rep = this->Rewritten().rep();
    compiled_ = dynamic_cast<CompiledDictionaryRep*>(rep);
    entriesCarryNumber_ = compiled_ || dynamic_cast<const DictionaryRep_EX_50UserDict*>(rep);
}

bool RewritingChainDictionaryRep::FindsZxjDictionaryEntries() const {
    if (!entriesCarryNumber_) return false;
    const std::uint16_t number = Rewritten().GetNumber();
    return number >= 10000 && number <= 30000;
}

bool RewritingChainDictionaryRep::TakesGenericWalk() const {
    return chain_.empty() && !RuleSets().empty();
}

bool RewritingChainDictionaryRep::SameTailAs(const RewritingChainDictionaryRep& other,
                                             std::size_t levels) const {
    if (TakesGenericWalk() || other.TakesGenericWalk() || chain_.size() < levels ||
        other.chain_.size() < levels) {
        return false;
    }
    for (std::size_t level = 1; level <= levels; ++level) {
        if (!chain_[chain_.size() - level]->SameRulesAs(*other.chain_[other.chain_.size() - level]))
            return false;
    }
    return true;
}

ForwardIterator<Entry_EX> RewritingChainDictionaryRep::Lookup(const char* word, std::size_t length,
                                                              MaybeAnyLongerCallback* callback) {
    if (TakesGenericWalk()) return RewritingDictionary_EX_Rep::Lookup(word, length, callback);
    RewritingChainDictionaryRep* self = this;
    const PooledSearch search(*searches_);
    search->Start({&self, 1}, chain_.size(), callback);
    search->Run({word, std::min(length, kMaxRewrittenWordLength)});
    return search->Found();
}

namespace {

class SharedChainLookup final : public SharedRewritingLookup {
  public:
    SharedChainLookup(std::vector<RewritingChainDictionaryRep*> members, std::size_t sharedLevels)
        : members_(std::move(members)), sharedLevels_(sharedLevels) {}

    ForwardIterator<Entry_EX> Lookup(const char* word, std::size_t length,
                                     MaybeAnyLongerCallback* callback) override {
        const std::string_view text{word, std::min(length, kMaxRewrittenWordLength)};
        // Most composites are a system and a user dictionary.
        if (members_.size() <= 2) return Search(pairs_, text, callback);
        return Search(more_, text, callback);
    }

  private:
    template <std::size_t kMembers>
    ForwardIterator<Entry_EX> Search(SearchPool<ChainSearch<kMembers>>& pool, std::string_view text,
                                     MaybeAnyLongerCallback* callback) {
        const PooledSearch search(pool);
        search->Start(members_, sharedLevels_, callback);
        search->Run(text);
        return search->Found();
    }

    std::vector<RewritingChainDictionaryRep*> members_;
    std::size_t sharedLevels_;
    // Most composites are a system and a user dictionary.
    SearchPool<ChainSearch<2>> pairs_;
    SearchPool<ChainSearch<kMaxSharedMembers>> more_;
};

// Members share the levels their chains end in; a chain may have one more
// level before them (the first-word or zxj rules).
std::unique_ptr<SharedRewritingLookup> ShareChainLookup(const std::vector<Dictionary_EX>& members) {
    if (members.size() < 2 || members.size() > kMaxSharedMembers) return nullptr;
    std::vector<RewritingChainDictionaryRep*> chains;
    std::size_t shortest = kMaxChainLength;
    for (const auto& member : members) {
        auto* chain = dynamic_cast<RewritingChainDictionaryRep*>(member.rep());
        if (!chain) return nullptr;
        chains.push_back(chain);
        shortest = std::min(shortest, chain->RuleSets().size());
    }
    for (const auto* chain : chains) {
        if (chain->RuleSets().size() > shortest + 1 ||
            !chain->SameTailAs(*chains.front(), shortest))
            return nullptr;
    }
    return std::make_unique<SharedChainLookup>(std::move(chains), shortest);
}

}  // namespace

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

void InstallEngineRewriting() {
    // Engines start on several threads at once.
    static std::once_flag installed;
    std::call_once(installed, [] {
        InstallRewritingHooks(
            {&EngineRuleSetsFor, &MakeRewritingChainDictionary, &ShareChainLookup});
        InstallAffixRuleGuesser(&GuessByGeneratingRules);
    });
}

}  // namespace ej
