/*
 * A lookup is answered by walking a tree of word forms: the word is the root, each rule set turns
 * a form into further forms, and a form that has passed the last rule set is looked up in the
 * rewritten dictionary. Entries found go back through the acceptors of the forms on their path,
 * which may refuse them or change them. Installed hooks take the place of the rule sets, the
 * dictionary or the shared lookup, and affect only what is made after they are installed.
 */
#include "ej-engine/dictionary/rewriting_dictionary.h"

#include <optional>

#include "ej-engine/dictionary/word_lists.h"

namespace ej {

// Yields the candidate's word as the single form. The incoming acceptor is not carried on, since
// the walk asks the acceptors of all levels itself.
ForwardIterator<RuleApplicationResult<Entry_EX>> RewriterRuleSetRep::Apply(
    const RuleApplicationResult<Entry_EX>& candidate, MaybeAnyLongerCallback* callback) {
    if (kind_ == RewriterRuleSetKind::Hyphen && callback && !candidate.word.empty() &&
        candidate.word.back() == '-') {
        callback->MaybeAnyLonger();
    }
    return MakeSingleIterator(
        RuleApplicationResult<Entry_EX>{candidate.word, TrivialEntryAcceptor<Entry_EX>()});
}

namespace {
RewritingHooks& InstalledHooks() {
    static RewritingHooks hooks;
    return hooks;
}
}  // namespace

void InstallRewritingHooks(const RewritingHooks& hooks) { InstalledHooks() = hooks; }

std::unique_ptr<SharedRewritingLookup> ShareRewritingLookup(
    const std::vector<Dictionary_EX>& members) {
    if (!InstalledHooks().shareLookup) return nullptr;
    return InstalledHooks().shareLookup(members);
}

// The order decides the depth at which each set is applied. The two number ranges do not overlap,
// so at most one extra set leads: 20000 gives ZXJRewriter and the five common sets, 500 gives
// FirstWordAffix and those five, 998 just the five.
std::vector<RuleSet<Entry_EX>> RewritingRuleSetsFor(std::uint16_t number) {
    if (InstalledHooks().ruleSetsFor) return InstalledHooks().ruleSetsFor(number);
    std::vector<RewriterRuleSetKind> kinds;
    if (number >= 10000 && number <= 30000) kinds.push_back(RewriterRuleSetKind::ZXJRewriter);
    if (number >= 100 && number <= 997) kinds.push_back(RewriterRuleSetKind::FirstWordAffix);
    for (auto kind : {RewriterRuleSetKind::Hyphen, RewriterRuleSetKind::AffixFirstTable,
                      RewriterRuleSetKind::Morphology, RewriterRuleSetKind::AffixSecondTable,
                      RewriterRuleSetKind::CaseMatching}) {
        kinds.push_back(kind);
    }
    std::vector<RuleSet<Entry_EX>> ruleSets;
    for (auto kind : kinds) ruleSets.emplace_back(std::make_unique<RewriterRuleSetRep>(kind));
    return ruleSets;
}

namespace {

// One lookup: a depth-first walk over the forms the rule sets make, consulting
// the rewritten dictionary for every complete path.
class EntryResultIteratorRep final : public ForwardIteratorRep_<Entry_EX> {
  public:
    using Form = RuleApplicationResult<Entry_EX>;

    // Searches at once, so that a new iterator already stands on its first entry or at the end.
    EntryResultIteratorRep(const RewritingDictionaryRep_& owner, std::string word,
                           std::shared_ptr<SourceEntryMap> sources,
                           MaybeAnyLongerCallback* callback)
        : rewritten_(owner.Rewritten()),
          scratch_(owner.Scratch()),
          ruleSets_(owner.RuleSets()),
          sources_(std::move(sources)),
          callback_(callback) {
        path_.push_back(
            MakeSingleIterator(Form{std::move(word), TrivialEntryAcceptor<Entry_EX>()}));
        FindNext();
    }

    std::unique_ptr<ForwardIteratorRep_<Entry_EX>> Clone() const override {
        return std::make_unique<EntryResultIteratorRep>(*this);
    }
    void Current(Entry_EX& out) const override {
        if (!current_) throw std::logic_error("Current at the end of an iterator");
        out = *current_;
    }
    void Next() override { FindNext(); }
    bool SameAs(const ForwardIteratorRep_<Entry_EX>&) const override { return false; }
    bool AtEnd() const override { return !current_.has_value(); }

  private:
    // With two rule sets, path_ grows to three iterators; depth 2 then equals the rule-set count
    // and the top form is looked up. When the lookup runs out, the top iterator moves on; when the
    // top itself runs out, it is popped and the one below moves on. An ended bottom level ends the
    // walk with current_ empty, and further calls find the same state.
    void FindNext() {
        current_.reset();
        for (;;) {
            if (lookup_) {
                if (lookup_->AtEnd()) {
                    lookup_.reset();
                    path_.back().Next();
                    continue;
                }
                const Entry_EX found = lookup_->Current();
                Entry_EX candidate = found;
                bool accepted = true;
                // Goes from the last rule set back to the word itself. Each acceptor gets the
                // candidate as the deeper ones left it, and the first refusal stops the loop.
                for (auto level = path_.rbegin(); level != path_.rend() && accepted; ++level) {
                    Form form = level->Current();
                    accepted = form.acceptor.Accept(candidate, scratch_);
                }
                if (accepted) {
                    // Acceptors are notified only once the whole path has agreed, so a refusal
                    // further down leaves the earlier ones untold.
                    for (auto level = path_.rbegin(); level != path_.rend(); ++level) {
                        level->Current().acceptor.NoteAccepted();
                    }
                    // Entries delivered unchanged need no mapping. If the same rep turns up again,
                    // try_emplace keeps its first source.
                    if (sources_ && !IsSameEntryOf(candidate, found)) {
                        sources_->try_emplace(candidate.rep(), candidate, found);
                    }
                    current_ = candidate;
                }
                // Steps past this entry before returning, so that the next call resumes behind it;
                // current_ still holds the entry.
                lookup_->Next();
                if (accepted) return;
                continue;
            }
            auto& top = path_.back();
            if (top.AtEnd()) {
                if (path_.size() == 1) return;
                path_.pop_back();
                path_.back().Next();
                continue;
            }
            // Taken before the push below, which may move path_'s elements and leave top dangling.
            const Form form = top.Current();
            const std::size_t depth = path_.size() - 1;
            if (depth == ruleSets_.size()) {
                lookup_ = rewritten_.LookupString(form.word, callback_);
            } else {
                path_.push_back(ruleSets_[depth].Apply(form, callback_));
            }
        }
    }

    Dictionary_EX rewritten_;
    Dictionary_EX scratch_;
    std::vector<RuleSet<Entry_EX>> ruleSets_;
    std::optional<ForwardIterator<Entry_EX>> lookup_;
    // One iterator per level; the bottom one yields the looked-up word.
    std::vector<ForwardIterator<Form>> path_;
    std::optional<Entry_EX> current_;
    std::shared_ptr<SourceEntryMap> sources_;
    MaybeAnyLongerCallback* callback_;
};

}  // namespace

RewritingDictionaryRep_::RewritingDictionaryRep_(Dictionary_EX rewritten,
                                                 std::vector<RuleSet<Entry_EX>> ruleSets)
    : rewritten_(std::move(rewritten)), ruleSets_(std::move(ruleSets)) {
    // Changed copies report the number of the dictionary their source came from.
    scratch_.CreateTemporary();
    scratch_.rep()->SetNumber(rewritten_.GetNumber());
}

ForwardIterator<Entry_EX> RewritingDictionaryRep_::Lookup(const char* word, std::size_t length,
                                                          MaybeAnyLongerCallback* callback) {
    // Longer input is cut to kMaxWordLength bytes, not refused.
    std::string form(word, std::min(length, RuleApplicationResult<Entry_EX>::kMaxWordLength));
    return ForwardIterator<Entry_EX>(
        std::make_unique<EntryResultIteratorRep>(*this, std::move(form), sources_, callback));
}

bool RewritingDictionaryRep_::ClaimsEntry(const Entry_EX& entry) const {
    const Dictionary_EX owner = entry.GetDictionary();
    return owner == rewritten_ || owner == scratch_;
}

// An entry of the rewritten dictionary is its own source. Another is searched for by its rep, and
// comes back as it is when remembering is off or no source was noted.
Entry_EX RewritingDictionaryRep_::GetSourceEntry(const Entry_EX& entry) const {
    if (entry.GetDictionary() == rewritten_ || !sources_) return entry;
    auto it = sources_->find(entry.rep());
    return it == sources_->end() ? entry : it->second.second;
}

// Turning it on twice keeps the sources gathered so far; turning it off and on again starts an
// empty map.
void RewritingDictionaryRep_::SetRememberSourceEntries(bool on) {
    if (!on) {
        sources_.reset();
    } else if (!sources_) {
        sources_ = std::make_shared<SourceEntryMap>();
    }
}

// Word-list wrappers are made on first request and kept in wordLists_, so repeated requests get
// the same object and the plain pointer stays good while this rep lives. Learning is refused
// whatever the rewritten dictionary offers; other names are passed to it.
DictionaryInterface_* RewritingDictionary_EX_Rep::GetInterface(const std::string& name) {
    if (name == "DictionaryLearningInterface") return nullptr;
    if (name == "LowerCaseWordsInterface_" || name == "CannotBeginSentInterface_" ||
        name == "CannotEndSentInterface_" || name == "CanUseUpPeriodInterface_" ||
        name == "SingleWordsWithPeriodsInterface_") {
        auto& wrapper = wordLists_[name];
        if (!wrapper) wrapper = MakeWordListLookup(name, this);
        return wrapper.get();
    }
    return Rewritten().rep()->GetInterface(name);
}

Dictionary_EX MakeRewritingDictionary(const Dictionary_EX& rewritten,
                                      std::vector<RuleSet<Entry_EX>> ruleSets) {
    if (InstalledHooks().makeDictionary)
        return InstalledHooks().makeDictionary(rewritten, std::move(ruleSets));
    return Dictionary_EX::FromRep(new RewritingDictionary_EX_Rep(rewritten, std::move(ruleSets)));
}

void Dictionary_EX::InitRewriting(const Dictionary_EX& rewritten) {
    *this = MakeRewritingDictionary(rewritten, RewritingRuleSetsFor(rewritten.GetNumber()));
}

std::vector<Dictionary_EX> MakeRewritingDictionaries(const std::vector<Dictionary_EX>& members) {
    std::vector<Dictionary_EX> rewriting(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) rewriting[i].InitRewriting(members[i]);
    return rewriting;
}

}  // namespace ej
