// The English-to-Japanese dictionary model: value handles over counted,
// shared representations, copy-on-write iterator handles, and the named
// optional interfaces of dictionaries.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ej-engine/dictionary/case_slot.h"
#include "ej-engine/dictionary/recycled_blocks.h"

namespace ej {

// Declared ahead because handles, reps and interfaces name one another in their signatures.
class Dictionary_EX;
class Entry_EX;
class FinePOS_EX;
class Paraphrase_EX;
class DictionaryRep_EX;
class EntryRep_EX;
class MaybeAnyLongerCallback;
class DictionaryLearningInterface_;
class AlmightyIdiomInterface_;
class CannotBeginSentInterface_;
class CannotEndSentInterface_;
class CannotBeginAndEndSentInterface_;
class CanUseUpPeriodInterface_;
class SingleWordsWithPeriodsInterface_;
class LowerCaseWordsInterface_;
class GrammaticalFormWordsInterface_;

// ---------------------------------------------------------------------------
// Counted reps and their handles

class DESharedRep {
  public:
    DESharedRep() = default;
    // Copying is ruled out because a copied count would speak of shares that the copy does not
    // have.
    DESharedRep(const DESharedRep&) = delete;
    DESharedRep& operator=(const DESharedRep&) = delete;
    // Virtual because DESharedHandle deletes through a pointer to a base such as DictionaryRep_EX,
    // while the object is of a derived type.
    virtual ~DESharedRep() = default;

    // Relaxed order is enough here: a share is added by someone who already has access to the rep,
    // and nothing is published by the increment. The ordering needed before deletion is in
    // DropShare.
    void AddShare() noexcept { shareCount_.fetch_add(1, std::memory_order_relaxed); }
    // True when this was the last share.
    bool DropShare() noexcept { return shareCount_.fetch_sub(1, std::memory_order_acq_rel) == 1; }
    // A momentary value: other threads may change the count before the caller looks at it.
    std::int32_t ShareCount() const noexcept { return shareCount_.load(); }

  private:
    // Starts at 0, and the first handle makes it 1. A rep must therefore not make a temporary
    // handle to itself in its constructor: the count would fall from 1 back to 0 and delete the
    // object.
    std::atomic<std::int32_t> shareCount_{0};
};

// Owns one share of a rep, or none. The count inside the rep is atomic, but the handle itself is
// not, so one handle must not be changed by two threads at once.
template <class Rep>
class DESharedHandle {
  public:
    DESharedHandle() = default;
    // The rep must have been made with new, as the last handle deletes it. Making several handles
    // from the same plain pointer is fine, because they meet in the count the rep carries.
    explicit DESharedHandle(Rep* rep) noexcept : rep_(rep) {
        if (rep_) rep_->AddShare();
    }
    DESharedHandle(const DESharedHandle& other) noexcept : DESharedHandle(other.rep_) {}
    // The share changes hands without touching the count, and the source is left empty.
    DESharedHandle(DESharedHandle&& other) noexcept : rep_(std::exchange(other.rep_, nullptr)) {}
    DESharedHandle& operator=(const DESharedHandle& other) noexcept {
        // The new rep gains its share before the old one may go.
        Rep* incoming = other.rep_;
        if (incoming) incoming->AddShare();
        // On self-assignment the count goes from 1 to 2 and back to 1, so the rep survives.
        Release();
        rep_ = incoming;
        return *this;
    }
    DESharedHandle& operator=(DESharedHandle&& other) noexcept {
        // Without this test a self-move would release the rep and leave the handle empty.
        if (this != &other) {
            Release();
            rep_ = std::exchange(other.rep_, nullptr);
        }
        return *this;
    }
    ~DESharedHandle() { Release(); }

    // Lends the pointer without adding a share; it is valid while some handle keeps the rep. Null
    // for an empty handle.
    Rep* rep() const noexcept { return rep_; }

  private:
    void Release() noexcept {
        // DropShare is true for exactly one caller, the one that brings the count from 1 to 0, so
        // the rep is deleted once. Its acquire-release order makes the other threads' earlier
        // writes visible before the deletion.
        if (rep_ && rep_->DropShare()) delete rep_;
        // Makes a second Release do nothing.
        rep_ = nullptr;
    }
    Rep* rep_ = nullptr;
};

// ---------------------------------------------------------------------------
// Copy-on-write handles over ordinary polymorphic reps. Copies share the rep;
// a handle detaches (clones the rep) before it changes a shared rep.

template <class Rep>
class CopyOnWriteHandle {
  public:
    CopyOnWriteHandle() = default;
    // Takes over a rep made on its own; the shared count is then a separate allocation.
    explicit CopyOnWriteHandle(std::unique_ptr<Rep> rep) : rep_(std::move(rep)) {}
    // A rep made with std::make_shared: one allocation for rep and count.
    struct MadeShared {};
    // The empty tag type marks the pointer as coming from a shared allocation. The caller should
    // pass on its sole share, as another one left outside would cause a clone at the first change.
    CopyOnWriteHandle(std::shared_ptr<Rep> rep, MadeShared) : rep_(std::move(rep)) {}

    bool IsNull() const { return rep_ == nullptr; }
    // Gives 0 for a handle without a rep.
    long ShareCount() const { return rep_.use_count(); }
    // Must not be called on a null handle, which callers have to rule out with IsNull.
    const Rep& rep() const { return *rep_; }

  protected:
    // Gives access for a change. When handles A and B share a rep, the use count is 2 and A first
    // gets a clone; B's count is back to 1, and its own later change happens in place. Requires a
    // rep: a null handle has a count of 0, would enter the branch and dereference null.
    Rep& WritableRep() {
        if (rep_.use_count() != 1) {
            std::unique_ptr<Rep> clone = rep_->Clone();
            // Some reps refuse to be copied and return null, such as the one that flattens a
            // composite's results. They can be advanced only while a single handle holds them.
            if (!clone) throw std::logic_error("this iterator cannot be advanced through a copy");
            // The old rep is let go after the clone exists, so a Clone that throws leaves the
            // handle as it was.
            rep_ = std::move(clone);
        }
        return *rep_;
    }
    // Does not detach: a change made through this reference is seen by the other handles sharing
    // the rep.
    Rep& SharedRep() const { return *rep_; }

  private:
    std::shared_ptr<Rep> rep_;
};

// The position and elements behind a ForwardIterator. The handle calls Next only on a rep it does
// not share, so implementations can change their state freely there.
template <class T>
class ForwardIteratorRep_ {
  public:
    virtual ~ForwardIteratorRep_() = default;
    // A new rep at the same position, or null when the rep cannot be copied.
    virtual std::unique_ptr<ForwardIteratorRep_> Clone() const = 0;
    // Writes into the caller's object instead of returning one. The reps defined here throw
    // std::logic_error when there is no current element.
    virtual void Current(T& out) const = 0;
    virtual void Next() = 0;
    // Called with a rep that may be of another type, so implementations test the type before
    // comparing positions.
    virtual bool SameAs(const ForwardIteratorRep_& other) const = 0;
    virtual bool AtEnd() const = 0;
};

// The forward iterator as callers see it, a value that can be copied cheaply. A loop tests AtEnd,
// reads Current, then calls Next.
template <class T>
class ForwardIterator : public CopyOnWriteHandle<ForwardIteratorRep_<T>> {
  public:
    using Base = CopyOnWriteHandle<ForwardIteratorRep_<T>>;
    using Base::Base;

    // A handle without a rep is an empty iterator: lookups that find nothing
    // hand it out without allocating.
    T Current() const {
        // T needs a default constructor, as the element is filled in afterwards. Loops can avoid
        // making a new object at each step with the overload below.
        T out;
        Current(out);
        return out;
    }
    void Current(T& out) const {
        if (this->IsNull()) throw std::logic_error("Current on an empty iterator");
        this->rep().Current(out);
    }
    void Next() {
        // The test is needed because WritableRep may not be called without a rep; advancing an
        // empty iterator therefore does nothing.
        if (!this->IsNull()) this->WritableRep().Next();
    }
    bool AtEnd() const { return this->IsNull() || this->rep().AtEnd(); }
    // An empty handle is the same as another empty iterator only.
    bool SameAs(const ForwardIterator& other) const {
        if (this->IsNull()) return other.IsEmptyIterator();
        // The same rule from the other side, so that the answer does not depend on which of the
        // two handles is null.
        if (other.IsNull()) return IsEmptyIterator();
        return this->rep().SameAs(other.rep());
    }

  private:
    // Defined further down, after EmptyForwardIteratorRep_, whose full type its cast needs.
    bool IsEmptyIterator() const;
};

// Like ForwardIteratorRep_, but able to step back as well, so both ends can be tested.
template <class T>
class BidirectionalIteratorRep_ {
  public:
    virtual ~BidirectionalIteratorRep_() = default;
    virtual std::unique_ptr<BidirectionalIteratorRep_> Clone() const = 0;
    virtual void Current(T& out) const = 0;
    virtual void Next() = 0;
    virtual void Prev() = 0;
    virtual bool SameAs(const BidirectionalIteratorRep_& other) const = 0;
    virtual bool AtBegin() const = 0;
    virtual bool AtEnd() const = 0;
};

// Unlike ForwardIterator, this one gives a null handle no meaning: apart from IsNull, ShareCount,
// copying and assigning, its operations need a rep.
template <class T>
class BidirectionalIterator : public CopyOnWriteHandle<BidirectionalIteratorRep_<T>> {
  public:
    using Base = CopyOnWriteHandle<BidirectionalIteratorRep_<T>>;
    using Base::Base;

    T Current() const {
        T out;
        this->rep().Current(out);
        return out;
    }
    // Detaches first, so copies taken earlier keep their position; Prev does the same.
    void Next() { this->WritableRep().Next(); }
    void Prev() { this->WritableRep().Prev(); }
    bool AtBegin() const { return this->rep().AtBegin(); }
    bool AtEnd() const { return this->rep().AtEnd(); }
    bool SameAs(const BidirectionalIterator& other) const {
        return this->rep().SameAs(other.rep());
    }
};

// ---------------------------------------------------------------------------
// Generic forward-iterator reps

template <class T>
class EmptyForwardIteratorRep_ final : public ForwardIteratorRep_<T> {
  public:
    std::unique_ptr<ForwardIteratorRep_<T>> Clone() const override {
        return std::make_unique<EmptyForwardIteratorRep_>();
    }
    void Current(T&) const override { throw std::logic_error("Current on an empty iterator"); }
    void Next() override {}
    // Carries no state, so two reps of this type are always the same.
    bool SameAs(const ForwardIteratorRep_<T>& other) const override {
        return dynamic_cast<const EmptyForwardIteratorRep_*>(&other) != nullptr;
    }
    bool AtEnd() const override { return true; }
};

// An iterator over one value: done_ is false while the value is current and true afterwards.
template <class T>
class SingleEltForwardIteratorRep_ final : public ForwardIteratorRep_<T> {
  public:
    explicit SingleEltForwardIteratorRep_(T element) : element_(std::move(element)) {}
    std::unique_ptr<ForwardIteratorRep_<T>> Clone() const override {
        return std::make_unique<SingleEltForwardIteratorRep_>(*this);
    }
    void Current(T& out) const override {
        if (done_) throw std::logic_error("Current at the end of an iterator");
        out = element_;
    }
    void Next() override { done_ = true; }
    // Compares progress and not the element, so the answer is meaningful for iterators that came
    // from the same source.
    bool SameAs(const ForwardIteratorRep_<T>& other) const override {
        auto* same = dynamic_cast<const SingleEltForwardIteratorRep_*>(&other);
        return same && same->done_ == done_;
    }
    bool AtEnd() const override { return done_; }

  private:
    T element_;
    bool done_ = false;
};

// Owns its elements, so it does not depend on the container they came from. The container type C
// needs size() and iterators that std::next can move forward.
template <class T, class C = std::vector<T>>
class VectorByValueForwardIteratorRep_ final : public ForwardIteratorRep_<T> {
  public:
    explicit VectorByValueForwardIteratorRep_(C elements) : elements_(std::move(elements)) {}
    std::unique_ptr<ForwardIteratorRep_<T>> Clone() const override {
        // Copies the whole container, which is the price of advancing an iterator while a copy of
        // it is still held.
        return std::make_unique<VectorByValueForwardIteratorRep_>(*this);
    }
    void Current(T& out) const override {
        if (AtEnd()) throw std::logic_error("Current at the end of an iterator");
        // Reached through std::next rather than an index, so that C may be a container without
        // random access.
        out = *std::next(elements_.begin(), static_cast<std::ptrdiff_t>(position_));
    }
    void Next() override {
        // The position stops at the size, so calls past the end change nothing.
        if (!AtEnd()) ++position_;
    }
    // Compares positions alone, as the single-element rep does with its progress.
    bool SameAs(const ForwardIteratorRep_<T>& other) const override {
        auto* same = dynamic_cast<const VectorByValueForwardIteratorRep_*>(&other);
        return same && same->position_ == position_;
    }
    bool AtEnd() const override { return position_ >= elements_.size(); }

  private:
    C elements_;
    std::size_t position_ = 0;
};

template <class T>
bool ForwardIterator<T>::IsEmptyIterator() const {
    // Asks whether the iterator was empty from the start, not whether it has run out: a list
    // iterator moved past its last element is at its end but is not empty in this sense.
    return this->IsNull() ||
           dynamic_cast<const EmptyForwardIteratorRep_<T>*>(&this->rep()) != nullptr;
}

template <class T>
ForwardIterator<T> MakeEmptyIterator() {
    // A null handle, so this allocates nothing.
    return ForwardIterator<T>();
}
template <class T>
ForwardIterator<T> MakeSingleIterator(T element) {
    // Lookups hand out many and let them go soon.
    return ForwardIterator<T>(
        std::allocate_shared<SingleEltForwardIteratorRep_<T>>(
            recycled_blocks::Allocator<SingleEltForwardIteratorRep_<T>>(), std::move(element)),
        typename ForwardIterator<T>::MadeShared());
}
template <class T>
ForwardIterator<T> MakeVectorIterator(std::vector<T> elements) {
    return ForwardIterator<T>(
        std::make_shared<VectorByValueForwardIteratorRep_<T>>(std::move(elements)),
        typename ForwardIterator<T>::MadeShared());
}

// A few elements held in the rep itself.
template <class T, std::size_t N>
class InlineForwardIteratorRep_ final : public ForwardIteratorRep_<T> {
  public:
    // Takes at most N elements and leaves the rest of the range untouched, without notice, so
    // callers must check the count beforehand. The elements are moved out of the range.
    template <class It>
    InlineForwardIteratorRep_(It first, It last) {
        for (; first != last && count_ < N; ++first) elements_[count_++] = std::move(*first);
    }
    std::unique_ptr<ForwardIteratorRep_<T>> Clone() const override {
        return std::make_unique<InlineForwardIteratorRep_>(*this);
    }
    void Current(T& out) const override {
        if (AtEnd()) throw std::logic_error("Current at the end of an iterator");
        out = elements_[position_];
    }
    void Next() override {
        if (!AtEnd()) ++position_;
    }
    bool SameAs(const ForwardIteratorRep_<T>& other) const override {
        // Reps for another capacity N are different types and so never compare the same, even at
        // equal positions.
        auto* same = dynamic_cast<const InlineForwardIteratorRep_*>(&other);
        return same && same->position_ == position_;
    }
    // Bounded by count_ and not by N: the slots beyond the count hold default values that must not
    // be handed out.
    bool AtEnd() const override { return position_ >= count_; }

  private:
    // All N slots are constructed at once, so T needs a default constructor.
    std::array<T, N> elements_{};
    std::size_t count_ = 0;
    std::size_t position_ = 0;
};

// The elements of a range moved into a new iterator; the range's container
// keeps its room. A few are held in place in a recycled block, as lookups
// hand out many such lists and let them go soon.
template <class T, class It>
ForwardIterator<T> MakeIteratorMovingFrom(It first, It last) {
    // The count picks the form: 0 elements give a null handle, 1 the single-element rep, 2 to 4
    // the inline rep, and from 5 on a vector is allocated.
    constexpr std::size_t kInline = 4;
    // The range is walked here and again below, so the iterators must allow more than one pass.
    const auto count = static_cast<std::size_t>(std::distance(first, last));
    if (count == 0) return MakeEmptyIterator<T>();
    // The source keeps its number of elements, each now moved from; the caller clears the
    // container before using it again.
    if (count == 1) return MakeSingleIterator(std::move(*first));
    if (count <= kInline) {
        using Rep = InlineForwardIteratorRep_<T, kInline>;
        return ForwardIterator<T>(
            std::allocate_shared<Rep>(recycled_blocks::Allocator<Rep>(), first, last),
            typename ForwardIterator<T>::MadeShared());
    }
    // The move iterators make the vector take the elements over instead of copying them.
    return MakeVectorIterator(
        std::vector<T>(std::make_move_iterator(first), std::make_move_iterator(last)));
}

// ---------------------------------------------------------------------------
// Plain values carried by entries

// A 96-bit category set.
struct CategorySet {
    // Three words of 32 bits; they start at zero, which is the empty set.
    std::array<std::uint32_t, 3> words{};
    bool IsEmpty() const { return words[0] == 0 && words[1] == 0 && words[2] == 0; }
    CategorySet& operator|=(const CategorySet& other) {
        // Bitwise union: words 0x1 and 0x6 become 0x7. Uniting with an empty set changes nothing.
        for (int i = 0; i < 3; ++i) words[i] |= other.words[i];
        return *this;
    }
    bool operator==(const CategorySet&) const = default;
};

struct FinePOSPair {
    std::uint32_t first = 0;
    std::uint16_t second = 0;
    bool operator==(const FinePOSPair&) const = default;
};

constexpr std::size_t kFeatureStringLength = 100;
using FeatureStrings = std::array<std::string, 3>;

// Opaque to all but the entry rep that issued it.
using EntryKey = std::uint32_t;

// ---------------------------------------------------------------------------
// Handles

class Dictionary_EX {
  public:
    // Makes a handle without a rep. IsNull, rep and comparison work on it, whereas calls such as
    // Lookup need a rep first.
    Dictionary_EX() = default;
    static Dictionary_EX FromRep(DictionaryRep_EX* rep);

    DictionaryRep_EX* rep() const { return handle_.rep(); }
    bool IsNull() const { return rep() == nullptr; }
    // Compares identity and not content: two composites built separately from the same members are
    // different dictionaries.
    bool operator==(const Dictionary_EX& other) const { return rep() == other.rep(); }

    // Makers: the handle's previous rep is released.
    void CreateTemporary();
    // The members' handles are copied, which keeps their dictionaries alive as long as the
    // composite. Their order decides the order of the entries found.
    void InitComposite(const std::vector<Dictionary_EX>& members);
    void InitRewritingComposite(const std::vector<Dictionary_EX>& members);
    void InitRewriting(const Dictionary_EX& rewritten);
    // Works on dictionaries made by InitRewritingComposite, where it starts out switched off;
    // others throw NotSupportedOnDictionary.
    void SetRememberSourceEntries(bool on);
    // Gives the entry itself back when no member claims it. Throws on the same dictionaries as
    // SetRememberSourceEntries.
    Entry_EX GetSourceEntry(const Entry_EX& entry) const;

    // Words longer than this give an empty iterator without asking the rep.
    static constexpr std::size_t kMaxLookupLength = 255;
    ForwardIterator<Entry_EX> Lookup(const char* word, MaybeAnyLongerCallback* callback) const;
    ForwardIterator<Entry_EX> LookupString(const std::string& word,
                                           MaybeAnyLongerCallback* callback = nullptr) const;

    // May throw, as not every kind of dictionary has a number: a composite refuses with
    // NotSupportedOnDictionary.
    std::uint16_t GetNumber() const;
    CategorySet GetCategorySet() const;

    // This getter and those below lend a pointer kept by the rep: the caller must neither delete
    // it nor use it after the dictionary has gone. Null means that the interface is not offered.
    DictionaryLearningInterface_* GetLearningInterface(bool activeOnly) const;
    AlmightyIdiomInterface_* GetAlmightyIdiomInterface() const;
    CannotBeginSentInterface_* GetCannotBeginSentInterface() const;
    CannotEndSentInterface_* GetCannotEndSentInterface() const;
    CannotBeginAndEndSentInterface_* GetCannotBeginAndEndSentInterface() const;
    CanUseUpPeriodInterface_* GetCanUseUpPeriodInterface() const;
    SingleWordsWithPeriodsInterface_* GetSingleWordsWithPeriodsInterface() const;
    LowerCaseWordsInterface_* GetLowerCaseWordsInterface() const;
    GrammaticalFormWordsInterface_* GetGrammaticalFormWordsInterface() const;

  private:
    // Defined in the source file, which works because it is private and used by the getters
    // defined there.
    template <class I>
    I* GetNamed(const char* name) const;
    DESharedHandle<DictionaryRep_EX> handle_;
};

class Entry_EX {
  public:
    Entry_EX() = default;
    // Adds a share to the rep, so an entry stays usable for as long as a handle to it exists,
    // wherever it was found.
    explicit Entry_EX(EntryRep_EX* rep) : handle_(rep) {}

    EntryRep_EX* rep() const { return handle_.rep(); }
    bool IsNull() const { return rep() == nullptr; }

    Dictionary_EX GetDictionary() const;
    // Returns a copy of the text, which stays valid without the entry.
    std::string GetText() const;
    ForwardIterator<FinePOS_EX> GetFinePOSes() const;
    // Changes the stored entry, not just this handle. Entries of read-only dictionaries throw
    // NotSupportedOnReadOnlyDictionary.
    FinePOS_EX AddFinePOS() const;

  private:
    DESharedHandle<EntryRep_EX> handle_;
};

// Names one part of an entry by the entry's handle and a key. The data stays in the entry's rep,
// so copies of the handle refer to the same part.
class FinePOS_EX {
  public:
    FinePOS_EX() = default;
    FinePOS_EX(Entry_EX entry, EntryKey key) : entry_(std::move(entry)), key_(key) {}

    const Entry_EX& GetEntry() const { return entry_; }
    EntryKey key() const { return key_; }
    std::uint8_t field = 0;  // copied with the handle, read by nobody here

    // The reference is valid while some handle keeps the entry; it must not be asked for on a
    // default-made object.
    EntryRep_EX& rep() const;
    ForwardIterator<FinePOS_EX> GetCFs() const;
    Paraphrase_EX AddParaphrase() const;
    ForwardIterator<Paraphrase_EX> GetParaphrases() const;

  private:
    // Holds a share of the entry, without which the key would have nothing left to refer to.
    Entry_EX entry_;
    EntryKey key_ = 0;
};

class Paraphrase_EX {
  public:
    Paraphrase_EX() = default;
    Paraphrase_EX(Entry_EX entry, EntryKey key) : entry_(std::move(entry)), key_(key) {}

    const Entry_EX& GetEntry() const { return entry_; }
    // Has the same integer type as the key of a FinePOS_EX, so the compiler does not notice when
    // one is passed to the rep in place of the other.
    EntryKey key() const { return key_; }
    EntryRep_EX& rep() const;
    FinePOS_EX GetFinePOS() const;

  private:
    Entry_EX entry_;
    EntryKey key_ = 0;
};

// Same fine part of speech: same entry and same key.
bool SameFinePOS(const FinePOS_EX& a, const FinePOS_EX& b);
// The rep of the first entry makes the comparison, so that entry must not be null.
bool IsSameEntryOf(const Entry_EX& a, const Entry_EX& b);

// ---------------------------------------------------------------------------
// Exceptions of the model

template <class D>
class NotSupportedOnDictionary : public std::runtime_error {
  public:
    // The exception holds its own share of the dictionary, so the handler can still look at it
    // after the caller's handle has been destroyed during unwinding.
    explicit NotSupportedOnDictionary(D dictionary)
        : std::runtime_error("operation not supported on this dictionary"),
          dictionary_(std::move(dictionary)) {}
    const D& GetDictionary() const { return dictionary_; }

  private:
    D dictionary_;
};

// Derived from the general refusal, so a handler for NotSupportedOnDictionary catches it too. A
// handler that wants to tell them apart must list this one first.
template <class D>
class NotSupportedOnReadOnlyDictionary : public NotSupportedOnDictionary<D> {
  public:
    using NotSupportedOnDictionary<D>::NotSupportedOnDictionary;
};

// Not related to the refusals above by type, so it has to be caught separately or as
// std::runtime_error.
class CannotSetThatOnCF : public std::runtime_error {
  public:
    CannotSetThatOnCF() : std::runtime_error("cannot set that on a case frame") {}
};

// ---------------------------------------------------------------------------
// Named optional interfaces

class DictionaryInterface_ {
  public:
    // Gives the base a virtual function, which both deletion through a base pointer and the
    // dynamic_cast in Dictionary_EX's getters depend on.
    virtual ~DictionaryInterface_() = default;
};

class MaybeAnyLongerCallback {
  public:
    virtual ~MaybeAnyLongerCallback() = default;
    virtual void MaybeAnyLonger() = 0;
};

// A weight of exactly -1.0 marks a translation the user disabled.
class DictionaryLearningInterface_ : public DictionaryInterface_ {
  public:
    virtual void ResetAll() = 0;
    // The mark of a disabled translation, -1.0, is exactly representable in a float, so a plain
    // equality test recognizes it; weights must not be rounded or scaled before that test.
    virtual bool GetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase,
                           float& weight) = 0;
    virtual void ResetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase) = 0;
    virtual void Learn(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase,
                       float weight) = 0;
    // GetLearningInterface asks this when called with activeOnly and then hides an interface that
    // answers false.
    virtual bool IsActive() = 0;
    virtual void Save() = 0;
};

class MiscelaneousDictionaryInfoInterface_ : public DictionaryInterface_ {
  public:
    virtual long GetNumberOfEntries() = 0;
    virtual long GetFileSize() = 0;
    virtual bool IsModifiable() = 0;
};

struct IdiomRecord {
    std::string text;  // single-byte idiom text
    std::size_t punctuationPosition = 0;
};
using IdiomRecords = std::vector<IdiomRecord>;

class AlmightyIdiomInterface_ : public DictionaryInterface_ {
  public:
    // The idiom records of a class, or null when there are none.
    virtual const IdiomRecords* GetIdioms(int classNumber) = 0;
    // Derives the class from the first character of the text. Null text, or a character without a
    // class, gives null without asking GetIdioms.
    const IdiomRecords* GetIdiomsForPunctuation(const char16_t* text);
};

// The seven word lists answered from a dictionary's own entries.
class WordListInterface_ : public DictionaryInterface_ {
  public:
    virtual bool Contains(const char* word) = 0;
};
// This and the six types below add no members but must stay distinct: the getters cast the
// interface they receive to the type wanted, so a list object of the wrong type is reported as
// null.
class CannotBeginSentInterface_ : public WordListInterface_ {};
class CannotEndSentInterface_ : public WordListInterface_ {};
class CannotBeginAndEndSentInterface_ : public WordListInterface_ {};
class CanUseUpPeriodInterface_ : public WordListInterface_ {};
class SingleWordsWithPeriodsInterface_ : public WordListInterface_ {};
class LowerCaseWordsInterface_ : public WordListInterface_ {};
class GrammaticalFormWordsInterface_ : public WordListInterface_ {};

// ---------------------------------------------------------------------------
// Reps

class DictionaryRep_EX : public DESharedRep {
  public:
    // What a handle calls on its dictionary. Reps are held through Dictionary_EX handles, which
    // count their shares and delete them with the last one.
    virtual std::uint16_t GetNumber() = 0;
    virtual void SetNumber(std::uint16_t number) = 0;
    virtual CategorySet GetCategorySet() = 0;
    virtual void SetCategorySet(const CategorySet& set) = 0;
    // The limit of kMaxLookupLength is applied in Dictionary_EX::Lookup, so a rep called directly
    // receives whatever length its caller gives. The callback may be null, which is the default of
    // LookupString.
    virtual ForwardIterator<Entry_EX> Lookup(const char* word, std::size_t length,
                                             MaybeAnyLongerCallback* callback) = 0;
    virtual ForwardIterator<Entry_EX> LookupPrefix(const std::string& prefix) = 0;
    // The entries of Lookup appended to out, for callers that take them all at
    // once; a rep may answer without making an iterator.
    virtual void AppendEntries(const char* word, std::size_t length,
                               MaybeAnyLongerCallback* callback, std::vector<Entry_EX>& out);
    // False only when no key equals or begins with the text (ASCII letters
    // without case), so that a walk over forms of a word may leave the
    // dictionary out of forms that all begin so. A rep that cannot tell
    // cheaply says true.
    virtual bool MayBeginKey(std::string_view) { return true; }
    // The rep keeps the interface and deletes it with itself; null for an
    // unknown name.
    virtual DictionaryInterface_* GetInterface(const std::string& name) = 0;
    virtual bool IsModifiable() = 0;
    virtual BidirectionalIterator<Entry_EX> BeginEntries() = 0;
    virtual BidirectionalIterator<Entry_EX> EndEntries() = 0;
    virtual BidirectionalIterator<Entry_EX> FindEntry(const Entry_EX& entry) = 0;
    virtual Entry_EX AddEntry(const std::string& headword) = 0;
    virtual void RemoveEntry(const Entry_EX& entry) = 0;

  protected:
    [[noreturn]] void ThrowNotSupported() {
        // Takes a share of this rep for the exception, so the rep must already be held by a
        // handle: otherwise the count would return to 0 when the exception goes, and the rep would
        // be deleted. Being marked noreturn lets overriders with a result type consist of this
        // call alone.
        throw NotSupportedOnDictionary<Dictionary_EX>(Dictionary_EX::FromRep(this));
    }
    // For dictionaries that know the operation but do not allow changes; the same rule about an
    // existing handle applies.
    [[noreturn]] void ThrowReadOnly() {
        throw NotSupportedOnReadOnlyDictionary<Dictionary_EX>(Dictionary_EX::FromRep(this));
    }
};

class EntryRep_EX : public DESharedRep {
  public:
    using F = EntryKey;
    using P = EntryKey;

    // One rep serves the entry and the parts inside it: F and P arguments are keys this rep
    // issued, and keys from another entry must not be passed in.
    virtual Dictionary_EX GetDictionary() = 0;
    virtual int GetTextLength() = 0;
    virtual void CopyText(char* buffer, std::size_t size) = 0;
    // May return null, in which case GetText turns to GetTextLength and CopyText. A pointer that
    // is returned must be to terminated text, as a string is built from it.
    virtual const char* GetTextPointer() = 0;
    virtual bool IsSameEntry(const EntryRep_EX* other) = 0;
    virtual ForwardIterator<FinePOS_EX> GetFinePOSes() = 0;
    virtual FinePOS_EX AddFinePOS() = 0;
    virtual void RemoveFinePOS(const FinePOS_EX& finePOS) = 0;
    virtual FinePOS_EX GetPrincipalFinePOS(F f) = 0;
    virtual void MakeCF(F member, const FinePOS_EX& principal) = 0;
    virtual ForwardIterator<FinePOS_EX> GetCFs(F f) = 0;
    virtual std::uint16_t GetPOSCode(F f) = 0;
    virtual void SetPOSCode(F f, std::uint16_t code) = 0;
    virtual bool GetFinePOSFlagA(F f) = 0;
    virtual void SetFinePOSFlagA(F f, bool on) = 0;
    virtual bool GetFinePOSFlagB(F f) = 0;
    virtual void SetFinePOSFlagB(F f, bool on) = 0;
    virtual int GetFinePOSSmallCode(F f) = 0;
    virtual void SetFinePOSSmallCode(F f, int code) = 0;
    virtual bool GetParaphraseFlag(P p) = 0;
    virtual bool GetFinePOSAttrBit0(F f) = 0;
    virtual void SetParaphraseFlag(P p, bool on) = 0;
    virtual void SetFinePOSAttrBit0(F f, bool on) = 0;
    virtual bool GetFinePOSAttrBit1(F f) = 0;
    virtual void SetFinePOSAttrBit1(F f, bool on) = 0;
    virtual bool GetFinePOSAttrBit2(F f) = 0;
    virtual void SetFinePOSAttrBit2(F f, bool on) = 0;
    virtual bool GetFinePOSAttrBit3(F f) = 0;
    virtual void SetFinePOSAttrBit3(F f, bool on) = 0;
    // This pair has default bodies, so a rep without the bit reads as false and refuses to set it.
    // A rep that stores the bit has to override both.
    virtual bool GetFinePOSAttrBit4(F) { return false; }
    virtual void SetFinePOSAttrBit4(F, bool) { ThrowReadOnly(); }
    virtual std::uint16_t GetParaphraseCode(P p) = 0;
    virtual std::int16_t GetFinePOSPValue(F f) = 0;
    virtual void SetParaphraseCode(P p, std::uint16_t code) = 0;
    virtual void SetFinePOSPValue(F f, std::int16_t value) = 0;
    virtual void GetFeatureStrings(FeatureStrings& out, F f) = 0;
    virtual void SetFeatureStrings(F f, const FeatureStrings& strings) = 0;
    virtual const FeatureStrings* GetFeatureStringsPointer(F f) = 0;
    virtual int GetPairCount(F f) = 0;
    virtual std::vector<FinePOSPair> GetPairs(F f) = 0;
    virtual void SetPairs(F f, const std::vector<FinePOSPair>& pairs) = 0;
    virtual ForwardIterator<Paraphrase_EX> GetParaphrases(F f) = 0;
    virtual Paraphrase_EX AddParaphrase(F f) = 0;
    virtual void RemoveParaphrase(F f, const Paraphrase_EX& paraphrase) = 0;
    virtual FinePOS_EX GetParaphraseFinePOS(P p) = 0;
    virtual std::string GetInflectedParaphraseText(P p) = 0;
    virtual void SetInflectedParaphraseText(P p, const std::string& text) = 0;
    virtual std::string GetParaphraseText(P p) = 0;
    virtual void SetParaphraseText(P p, const std::string& text) = 0;
    virtual int GetJapaneseConjugationClass(P p) = 0;
    virtual void SetJapaneseConjugationClass(P p, int conjugationClass) = 0;
    virtual std::uint32_t GetParaphraseValue(P p) = 0;
    virtual void SetParaphraseValue(P p, std::uint32_t value) = 0;
    virtual void GetCaseSlots(CaseSlots& out, P p) = 0;
    virtual void SetCaseSlots(P p, const CaseSlots& slots) = 0;
    virtual const CaseSlots* GetCaseSlotsPointer(P p) = 0;
    virtual CategorySet GetParaphraseCategorySet(P p) = 0;
    virtual void SetParaphraseCategorySet(P p, const CategorySet& set) = 0;
    virtual const CategorySet* GetParaphraseCategorySetPointer(P p) = 0;
    virtual std::string GetParaphraseNote(P p) = 0;
    virtual void SetParaphraseNote(P p, const std::string& note) = 0;
    // The translation's phrase pattern; empty for none (most kinds carry none).
    virtual std::string GetParaphrasePhrasePattern(P) { return {}; }
    // Refuses by default, matching the empty pattern that the getter reports; a rep that stores
    // patterns overrides both.
    virtual void SetParaphrasePhrasePattern(P, const std::string&) { ThrowReadOnly(); }
    virtual int GetParaphraseSmallCode(P p) = 0;
    virtual void SetParaphraseSmallCode(P p, int code) = 0;

  protected:
    // Every setter of an entry of a read-only dictionary ends here.
    [[noreturn]] void ThrowReadOnly() {
        // Gets its dictionary from the virtual GetDictionary, as an entry rep has no Dictionary_EX
        // of its own at this level.
        throw NotSupportedOnReadOnlyDictionary<Dictionary_EX>(GetDictionary());
    }
};

// The base of entry reps whose dictionary cannot be changed: every setter
// refuses with NotSupportedOnReadOnlyDictionary.
class ReadOnlyEntryRep_EX : public EntryRep_EX {
  public:
    // Covers the setters that are pure in EntryRep_EX; the two for attribute bit 4 and the phrase
    // pattern already refuse there. A new pure setter added to the base needs an override here
    // too, or the concrete read-only entries stay abstract.
    FinePOS_EX AddFinePOS() override { ThrowReadOnly(); }
    void RemoveFinePOS(const FinePOS_EX&) override { ThrowReadOnly(); }
    void MakeCF(F, const FinePOS_EX&) override { ThrowReadOnly(); }
    void SetPOSCode(F, std::uint16_t) override { ThrowReadOnly(); }
    void SetFinePOSFlagA(F, bool) override { ThrowReadOnly(); }
    void SetFinePOSFlagB(F, bool) override { ThrowReadOnly(); }
    void SetFinePOSSmallCode(F, int) override { ThrowReadOnly(); }
    void SetParaphraseFlag(P, bool) override { ThrowReadOnly(); }
    void SetFinePOSAttrBit0(F, bool) override { ThrowReadOnly(); }
    void SetFinePOSAttrBit1(F, bool) override { ThrowReadOnly(); }
    void SetFinePOSAttrBit2(F, bool) override { ThrowReadOnly(); }
    void SetFinePOSAttrBit3(F, bool) override { ThrowReadOnly(); }
    void SetParaphraseCode(P, std::uint16_t) override { ThrowReadOnly(); }
    void SetFinePOSPValue(F, std::int16_t) override { ThrowReadOnly(); }
    void SetFeatureStrings(F, const FeatureStrings&) override { ThrowReadOnly(); }
    void SetPairs(F, const std::vector<FinePOSPair>&) override { ThrowReadOnly(); }
    Paraphrase_EX AddParaphrase(F) override { ThrowReadOnly(); }
    void RemoveParaphrase(F, const Paraphrase_EX&) override { ThrowReadOnly(); }
    void SetInflectedParaphraseText(P, const std::string&) override { ThrowReadOnly(); }
    void SetParaphraseText(P, const std::string&) override { ThrowReadOnly(); }
    void SetJapaneseConjugationClass(P, int) override { ThrowReadOnly(); }
    void SetParaphraseValue(P, std::uint32_t) override { ThrowReadOnly(); }
    void SetCaseSlots(P, const CaseSlots&) override { ThrowReadOnly(); }
    void SetParaphraseCategorySet(P, const CategorySet&) override { ThrowReadOnly(); }
    void SetParaphraseNote(P, const std::string&) override { ThrowReadOnly(); }
    void SetParaphraseSmallCode(P, int) override { ThrowReadOnly(); }
};

// ---------------------------------------------------------------------------
// Entry acceptors and rule sets (the rewriting dictionary's vocabulary)

template <class E>
class EntryAcceptorRep_ {
  public:
    // Decides whether an entry found under a rewritten word may be used. An acceptor can carry
    // state that its calls change, which is why it has to be clonable.
    virtual ~EntryAcceptorRep_() = default;
    // May replace the candidate by a changed copy made in the scratch dictionary.
    virtual bool Accept(E& candidate, const Dictionary_EX& scratch) = 0;
    virtual std::unique_ptr<EntryAcceptorRep_> Clone() const = 0;
    // Does nothing by default; acceptors that keep track of what was taken override it.
    virtual void NoteAccepted() {}
};

template <class E>
class EntryAcceptor : public CopyOnWriteHandle<EntryAcceptorRep_<E>> {
  public:
    using Base = CopyOnWriteHandle<EntryAcceptorRep_<E>>;
    using Base::Base;
    // Takes the detaching route because Accept may change the acceptor's state. After a detach,
    // copies of this handle no longer see the changes made here. The handle must not be null.
    bool Accept(E& candidate, const Dictionary_EX& scratch) {
        return this->WritableRep().Accept(candidate, scratch);
    }
    void NoteAccepted() { this->WritableRep().NoteAccepted(); }
};

// Accepts whatever it is given and leaves the candidate unchanged. It adds no data to
// EntryAcceptor, so assigning it to a plain EntryAcceptor loses nothing.
template <class E>
class TrivialEntryAcceptor : public EntryAcceptor<E> {
  public:
    class TrivialEntryAcceptorRep final : public EntryAcceptorRep_<E> {
      public:
        bool Accept(E&, const Dictionary_EX&) override { return true; }
        std::unique_ptr<EntryAcceptorRep_<E>> Clone() const override {
            return std::make_unique<TrivialEntryAcceptorRep>();
        }
    };
    TrivialEntryAcceptor() : EntryAcceptor<E>(std::make_unique<TrivialEntryAcceptorRep>()) {}
};

// One rewritten form of a looked-up word.
template <class E>
struct RuleApplicationResult {
    // Equal to Dictionary_EX::kMaxLookupLength: a longer word would find nothing when looked up.
    static constexpr std::size_t kMaxWordLength = 255;
    std::string word;  // at most kMaxWordLength bytes
    // Empty until set, and an empty acceptor must not be asked; TrivialEntryAcceptor serves where
    // there is nothing to check.
    EntryAcceptor<E> acceptor;
};

// Produces the rewritten forms of a candidate, each with the acceptor that belongs to it. Apply is
// not const, so an implementation may keep working state between calls.
template <class E>
class RuleSetRep_ {
  public:
    virtual ~RuleSetRep_() = default;
    virtual ForwardIterator<RuleApplicationResult<E>> Apply(
        const RuleApplicationResult<E>& candidate, MaybeAnyLongerCallback* callback) = 0;
    virtual std::unique_ptr<RuleSetRep_> Clone() const = 0;
};

template <class E>
class RuleSet : public CopyOnWriteHandle<RuleSetRep_<E>> {
  public:
    using Base = CopyOnWriteHandle<RuleSetRep_<E>>;
    using Base::Base;
    ForwardIterator<RuleApplicationResult<E>> Apply(const RuleApplicationResult<E>& candidate,
                                                    MaybeAnyLongerCallback* callback) {
        // Detaches before applying, so a rule set copied from another does not disturb the state
        // of the original. Requires a handle with a rep.
        return this->WritableRep().Apply(candidate, callback);
    }
};

}  // namespace ej
