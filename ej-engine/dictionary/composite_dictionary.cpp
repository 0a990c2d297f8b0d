// Composite dictionaries: an ordered list of dictionaries seen as one.
#include <map>
#include <optional>

#include "ej-engine/dictionary/dictionary_model.h"
#include "ej-engine/dictionary/rewriting_dictionary.h"
#include "ej-engine/dictionary/word_lists.h"

namespace ej {

namespace {

// Yields each member's lookup result in member order, looking the word up in
// a member only when the iteration reaches it.
class CompositeLookupIteratorRep final : public ForwardIteratorRep_<ForwardIterator<Entry_EX>> {
  public:
    // Starts at the member whose result the caller has already looked up; the
    // composite's share keeps its members.
    CompositeLookupIteratorRep(Dictionary_EX composite, const std::vector<Dictionary_EX>& members,
                               std::string word, MaybeAnyLongerCallback* callback,
                               std::size_t position, ForwardIterator<Entry_EX> result)
        : composite_(std::move(composite)),
          members_(members),
          position_(position),
          word_(std::move(word)),
          callback_(callback),
          result_(std::move(result)) {}
    // The copy shares the current result's rep, so whichever of the two advances that result first
    // detaches from the other. It also takes its own share of the composite.
    std::unique_ptr<ForwardIteratorRep_<ForwardIterator<Entry_EX>>> Clone() const override {
        return std::make_unique<CompositeLookupIteratorRep>(*this);
    }
    void Current(ForwardIterator<Entry_EX>& out) const override {
        if (!result_) throw std::logic_error("Current at the end of an iterator");
        out = *result_;
    }
    void Next() override {
        // The position stops at the member count, so calling Next again at the end neither moves
        // it further nor looks anything up.
        if (position_ < members_.size()) ++position_;
        LookUpCurrentMember();
    }
    // There is no notion of equal positions here: the answer is false even for an iterator
    // compared with itself, so loops must end on AtEnd.
    bool SameAs(const ForwardIteratorRep_<ForwardIterator<Entry_EX>>&) const override {
        return false;
    }
    bool AtEnd() const override { return !result_.has_value(); }

    // Hands the current member result over without keeping a share, so that
    // the caller may advance it without copying.
    ForwardIterator<Entry_EX> TakeCurrent() {
        // Requires AtEnd() to be false, because an empty optional must not be dereferenced.
        ForwardIterator<Entry_EX> taken = std::move(*result_);
        // A moved-from optional still counts as holding a value, hence the reset. AtEnd() is now
        // true even when members remain, so the caller has to call Next to go on to the following
        // member.
        result_.reset();
        return taken;
    }

  private:
    void LookUpCurrentMember() {
        result_.reset();
        // A member that does not know the word still leaves a value here, namely an iterator
        // already at its end. Past the last member the optional stays empty, and that is what
        // AtEnd reports.
        if (position_ < members_.size())
            result_ = members_[position_].LookupString(word_, callback_);
    }

    Dictionary_EX composite_;
    // Refers to the vector inside the composite's rep, so it is valid for as long as composite_
    // holds its share.
    const std::vector<Dictionary_EX>& members_;
    std::size_t position_ = 0;
    std::string word_;
    // Not owned. Members reached later are looked up with it from within Next, so it has to
    // outlive the iteration and not merely the Lookup call that started it.
    MaybeAnyLongerCallback* callback_;
    std::optional<ForwardIterator<Entry_EX>> result_;
};

// Flattens the member results; it cannot be cloned.
class CompositeIteratorRep final : public ForwardIteratorRep_<Entry_EX> {
  public:
    // Moves to the first entry at once, so that Current and AtEnd are right before any call of
    // Next.
    explicit CompositeIteratorRep(std::unique_ptr<CompositeLookupIteratorRep> outer)
        : outer_(std::move(outer)) {
        SkipEmptyResults();
    }
    // Null makes CopyOnWriteHandle::WritableRep throw std::logic_error when a shared handle is
    // advanced. Copies can still read the current entry.
    std::unique_ptr<ForwardIteratorRep_<Entry_EX>> Clone() const override { return nullptr; }
    void Current(Entry_EX& out) const override {
        if (!inner_) throw std::logic_error("Current at the end of an iterator");
        inner_->Current(out);
    }
    // With members finding 2, 0 and 1 entries, the first call stays in member 0. The second
    // exhausts it, skips member 1 and lands on the entry of member 2; the third leaves inner_
    // empty, which is the end.
    void Next() override {
        if (!inner_) return;
        inner_->Next();
        if (inner_->AtEnd()) {
            // Emptied before the search goes on: SkipEmptyResults leaves inner_ alone when no
            // further member has entries, and AtEnd relies on it being empty then.
            inner_.reset();
            outer_->Next();
            SkipEmptyResults();
        }
    }
    bool SameAs(const ForwardIteratorRep_<Entry_EX>&) const override { return false; }
    bool AtEnd() const override { return !inner_.has_value(); }

  private:
    void SkipEmptyResults() {
        while (!outer_->AtEnd()) {
            // Taken by move so that inner_ ends up with the sole share and Next advances it in
            // place. A second share would force a clone, which throws when the member is itself a
            // composite with an iterator of this kind.
            auto result = outer_->TakeCurrent();
            if (!result.AtEnd()) {
                inner_ = std::move(result);
                return;
            }
            outer_->Next();
        }
    }

    std::unique_ptr<CompositeLookupIteratorRep> outer_;
    std::optional<ForwardIterator<Entry_EX>> inner_;
};

// Answers lookups by asking its members in order and refuses changes and entry walks with
// NotSupportedOnDictionary. The order of the members is the order in which their entries come out.
class CompositeDictionaryRep_EX : public DictionaryRep_EX {
  public:
    // ShareRewritingLookup reads members_, not the moved-from parameter. That works because
    // members_ is declared, and so initialized, before shared_.
    explicit CompositeDictionaryRep_EX(std::vector<Dictionary_EX> members)
        : members_(std::move(members)), shared_(ShareRewritingLookup(members_)) {}

    std::uint16_t GetNumber() override { ThrowNotSupported(); }
    void SetNumber(std::uint16_t) override { ThrowNotSupported(); }
    CategorySet GetCategorySet() override {
        CategorySet set;
        for (const auto& member : members_) set |= member.GetCategorySet();
        return set;
    }
    void SetCategorySet(const CategorySet&) override { ThrowNotSupported(); }
    // Nothing is allocated until a member finds the word.
    ForwardIterator<Entry_EX> Lookup(const char* word, std::size_t length,
                                     MaybeAnyLongerCallback* callback) override {
        // When a shared lookup exists it answers for the whole composite and the loop below is not
        // reached.
        if (shared_) return shared_->Lookup(word, length, callback);
        // With three members of which the second is the first to find the word, position is 1: the
        // wrapper starts there and the third is looked up when the iteration gets to it. If the
        // third is the first to find it, 2 + 1 equals 3 and its result is returned unwrapped.
        for (std::size_t position = 0; position < members_.size(); ++position) {
            ForwardIterator<Entry_EX> found =
                members_[position].rep()->Lookup(word, length, callback);
            if (found.AtEnd()) continue;
            // The last member's entries are all there is: no wrapper needed.
            if (position + 1 == members_.size()) return found;
            // The iterator takes its own share of this composite, which works from a plain this
            // because the count lives in the rep. The word is copied, as the caller's buffer may
            // be gone when later members are looked up.
            return ForwardIterator<Entry_EX>(
                std::make_unique<CompositeIteratorRep>(std::make_unique<CompositeLookupIteratorRep>(
                    Dictionary_EX::FromRep(this), members_, std::string(word, length), callback,
                    position, std::move(found))));
        }
        return MakeEmptyIterator<Entry_EX>();
    }
    // Members are not asked for prefixes: the result is empty whatever they hold.
    ForwardIterator<Entry_EX> LookupPrefix(const std::string&) override {
        return MakeEmptyIterator<Entry_EX>();
    }
    // Word lists are combined over the members, while for idioms the first member offering them
    // answers alone. Any other name, the learning interface's included, gives null.
    DictionaryInterface_* GetInterface(const std::string& name) override {
        if (IsWordListName(name)) return WordList(name);
        if (name == "AlmightyIdiomInterface_") {
            for (const auto& member : members_) {
                if (auto* idioms = member.rep()->GetInterface(name)) return idioms;
            }
        }
        return nullptr;
    }
    bool IsModifiable() override { return false; }
    BidirectionalIterator<Entry_EX> BeginEntries() override { ThrowNotSupported(); }
    BidirectionalIterator<Entry_EX> EndEntries() override { ThrowNotSupported(); }
    BidirectionalIterator<Entry_EX> FindEntry(const Entry_EX&) override { ThrowNotSupported(); }
    Entry_EX AddEntry(const std::string&) override { ThrowNotSupported(); }
    void RemoveEntry(const Entry_EX&) override { ThrowNotSupported(); }

  protected:
    const std::vector<Dictionary_EX>& Members() const { return members_; }

  private:
    // One member's list is handed out as it is; once two members offer it, a
    // wrapper over the whole composite answers.
    DictionaryInterface_* WordList(const std::string& name) {
        // A wrapper made earlier is returned again, so the pointer handed out for a name stays the
        // same and lives as long as the composite.
        auto made = wrappers_.find(name);
        if (made != wrappers_.end()) return made->second.get();
        DictionaryInterface_* offered = nullptr;
        for (const auto& member : members_) {
            // No offering member gives null. A single one gives its own list, which is not
            // remembered, so the members are asked again at the next call.
            auto* list = member.rep()->GetInterface(name);
            if (!list) continue;
            if (!offered) {
                offered = list;
                continue;
            }
            auto& wrapper = wrappers_[name];
            wrapper = MakeWordListLookup(name, this);
            return wrapper.get();
        }
        return offered;
    }

    // Must stay declared before shared_, whose initializer reads it.
    std::vector<Dictionary_EX> members_;
    std::unique_ptr<SharedRewritingLookup> shared_;  // null: members are looked up one by one
    std::map<std::string, std::unique_ptr<WordListInterface_>> wrappers_;
};

// A composite whose members are rewriting dictionaries, which lets it pass the source-entry calls
// on to them.
class RewritingCompositeDictionaryRep_XX final : public CompositeDictionaryRep_EX {
  public:
    using CompositeDictionaryRep_EX::CompositeDictionaryRep_EX;

    void SetRememberSourceEntries(bool on) {
        remember_ = on;
        for (const auto& member : Members()) Rewriting(member).SetRememberSourceEntries(on);
    }
    Entry_EX GetSourceEntry(const Entry_EX& entry) const {
        // The first member that claims the entry answers. An entry claimed by none comes back
        // unchanged.
        for (const auto& member : Members()) {
            auto& rewriting = Rewriting(member);
            if (rewriting.ClaimsEntry(entry)) return rewriting.GetSourceEntry(entry);
        }
        return entry;
    }

  private:
    // Relies on the members coming from MakeRewritingDictionaries; a rep of another kind makes the
    // reference cast throw std::bad_cast.
    static RewritingDictionaryRep_& Rewriting(const Dictionary_EX& member) {
        return dynamic_cast<RewritingDictionaryRep_&>(*member.rep());
    }
    bool remember_ = false;
};

RewritingCompositeDictionaryRep_XX& RewritingComposite(const Dictionary_EX& dictionary) {
    // The pointer form of the cast gives null both for another kind of dictionary and for a handle
    // without a rep, so both end in NotSupportedOnDictionary.
    auto* composite = dynamic_cast<RewritingCompositeDictionaryRep_XX*>(dictionary.rep());
    if (!composite) throw NotSupportedOnDictionary<Dictionary_EX>(dictionary);
    return *composite;
}

}  // namespace

// The new rep holds its shares of the members before this handle lets its old rep go, so the
// handle may itself be among the members.
void Dictionary_EX::InitComposite(const std::vector<Dictionary_EX>& members) {
    *this = FromRep(new CompositeDictionaryRep_EX(members));
}

void Dictionary_EX::InitRewritingComposite(const std::vector<Dictionary_EX>& members) {
    auto* composite = new RewritingCompositeDictionaryRep_XX(MakeRewritingDictionaries(members));
    *this = FromRep(composite);
    // Called after the handle has taken its share, so that the rep is released properly if this
    // throws.
    composite->SetRememberSourceEntries(false);
}

void Dictionary_EX::SetRememberSourceEntries(bool on) {
    RewritingComposite(*this).SetRememberSourceEntries(on);
}

Entry_EX Dictionary_EX::GetSourceEntry(const Entry_EX& entry) const {
    return RewritingComposite(*this).GetSourceEntry(entry);
}

}  // namespace ej
