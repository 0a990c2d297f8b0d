/*
 * Answers dictionary queries from an open compiled file by following offsets, making objects only
 * for the records asked for. A lookup finds entry offsets by headword and wraps them in entry
 * reps, which lead on to fine parts of speech and paraphrases through arrays of offsets in the
 * file. The end of the entry list, the prefix filter and the named interfaces are made at first
 * use, under a once flag or a lock, and then kept by the dictionary rep. The readers that return
 * pointers to feature strings or case slots share one buffer per thread, so a later call of the
 * same reader replaces the earlier result.
 */
#include "ej-engine/dictionary/compiled_dictionary_rep.h"

#include <cstring>

#include "ej-engine/dictionary/compiled_learning_interface.h"
#include "ej-engine/dictionary/eight_byte_text.h"
#include "ej-engine/dictionary/word_lists.h"
#include "ej-engine/japanese-forms/inflect_by_class.h"

namespace ej {

namespace {

// ---------------------------------------------------------------------------
// Iterators

// Entries of the sorted index from a position while their headwords begin
// with the prefix; each entry is made only when asked for.
class LookupByPrefixOnDemandIteratorRep_EX_Compiled final : public ForwardIteratorRep_<Entry_EX> {
  public:
    // The position must be that of the first headword with the prefix, because the walk only goes
    // forward and ends at the first mismatch. A position that does not match gives an iterator
    // that is at its end from the start.
    LookupByPrefixOnDemandIteratorRep_EX_Compiled(CompiledDictionaryRep* dictionary,
                                                  std::string prefix, std::uint32_t position)
        : dictionary_(dictionary), prefix_(std::move(prefix)), position_(position) {
        SkipToEndUnlessMatching();
    }
    std::unique_ptr<ForwardIteratorRep_<Entry_EX>> Clone() const override {
        return std::make_unique<LookupByPrefixOnDemandIteratorRep_EX_Compiled>(*this);
    }
    // Makes a new entry at each call. The empty KnownHeadword leaves its text to be found when
    // GetTextPointer is first asked.
    void Current(Entry_EX& out) const override {
        if (AtEnd()) throw std::logic_error("Current at the end of an iterator");
        CompiledDictionaryRep* dictionary = dictionary_.rep();
        out = Entry_EX(dictionary->MakeEntry(dictionary->File().SortedEntry(position_), {}));
    }
    void Next() override {
        if (AtEnd()) return;
        ++position_;
        SkipToEndUnlessMatching();
    }
    // The prefix is not compared. All finished walks over one dictionary stand at End(), so they
    // are equal whatever they looked for.
    bool SameAs(const ForwardIteratorRep_<Entry_EX>& other) const override {
        auto* same = dynamic_cast<const LookupByPrefixOnDemandIteratorRep_EX_Compiled*>(&other);
        return same && same->dictionary_.rep() == dictionary_.rep() && same->position_ == position_;
    }
    bool AtEnd() const override { return position_ >= End(); }

  private:
    std::uint32_t End() const { return dictionary_.rep()->File().SortedCount(); }
    // Jumping to End() lets AtEnd use one comparison both for a prefix that has run out and for
    // the end of the index. The bound is tested first so that HeadwordBeginsWith is not asked
    // about a position outside the index.
    void SkipToEndUnlessMatching() {
        if (position_ < End() && !dictionary_.rep()->File().HeadwordBeginsWith(position_, prefix_))
            position_ = End();
    }

    DESharedHandle<CompiledDictionaryRep> dictionary_;
    std::string prefix_;
    // Counts places in the sorted index; it is not a byte offset.
    std::uint32_t position_;
};

// A walk over the entry list in file order; a position is a byte offset into
// the list, whose end is its terminating 0.
class EntryIteratorRep_Entry_EX_Compiled final : public BidirectionalIteratorRep_<Entry_EX> {
  public:
    // The position must be the list start plus a multiple of 4, or the equality test in AtBegin
    // would miss the start.
    EntryIteratorRep_Entry_EX_Compiled(CompiledDictionaryRep* dictionary, std::uint32_t end,
                                       std::uint32_t position)
        : dictionary_(dictionary), end_(end), position_(position) {}
    std::unique_ptr<BidirectionalIteratorRep_<Entry_EX>> Clone() const override {
        return std::make_unique<EntryIteratorRep_Entry_EX_Compiled>(*this);
    }
    void Current(Entry_EX& out) const override {
        if (AtEnd()) throw std::logic_error("Current at the end of an iterator");
        CompiledDictionaryRep* dictionary = dictionary_.rep();
        // The list holds entry offsets, so the word at the position, not the position itself,
        // names the entry.
        out = Entry_EX(dictionary->MakeEntry(dictionary->File().EntryAt(position_), {}));
    }
    // Steps stop at the ends of the list instead of leaving it.
    void Next() override {
        // With three entries from offset 200 the positions are 200, 204 and 208, and the end is
        // 212.
        if (!AtEnd()) position_ += 4;
    }
    void Prev() override {
        if (!AtBegin()) position_ -= 4;
    }
    // The end is left out, since EntriesAt gives the same one to each walk over a dictionary.
    bool SameAs(const BidirectionalIteratorRep_<Entry_EX>& other) const override {
        auto* same = dynamic_cast<const EntryIteratorRep_Entry_EX_Compiled*>(&other);
        return same && same->dictionary_.rep() == dictionary_.rep() && same->position_ == position_;
    }
    // In an empty list the start is also the end, so both tests hold and neither step moves.
    bool AtBegin() const override {
        return position_ == dictionary_.rep()->File().EntryListStart();
    }
    bool AtEnd() const override { return position_ >= end_; }

  private:
    DESharedHandle<CompiledDictionaryRep> dictionary_;
    std::uint32_t end_;
    std::uint32_t position_;
};

// Fine parts of speech of an entry or paraphrases of a fine part of speech:
// an array of record offsets in the file.
template <class T>
class CompiledDictArrayBasedForwardIterator final : public ForwardIteratorRep_<T> {
  public:
    // The sum is made in 64 bits so that a large offset and count cannot wrap. From 0xFFFFFFF0
    // with 8 items the end is 0x100000010; in 32 bits it would be 0x10, before the start. A count
    // of 0 gives an iterator already at its end.
    CompiledDictArrayBasedForwardIterator(Entry_EX entry, const CompiledDictionaryFile& file,
                                          std::uint32_t array, std::uint32_t count)
        : entry_(std::move(entry)),
          file_(&file),
          position_(array),
          end_(array + std::uint64_t{4} * count) {}
    std::unique_ptr<ForwardIteratorRep_<T>> Clone() const override {
        return std::make_unique<CompiledDictArrayBasedForwardIterator>(*this);
    }
    void Current(T& out) const override {
        if (AtEnd()) throw std::logic_error("Current at the end of an iterator");
        // The word read is the offset of the record, and the new object pairs it with the entry
        // the walk was made for.
        out = T(entry_, file_->Word(position_));
    }
    void Next() override {
        if (!AtEnd()) position_ += 4;
    }
    // Only the place in the file is compared; the entry and the end take no part.
    bool SameAs(const ForwardIteratorRep_<T>& other) const override {
        auto* same = dynamic_cast<const CompiledDictArrayBasedForwardIterator*>(&other);
        return same && same->file_ == file_ && same->position_ == position_;
    }
    bool AtEnd() const override { return position_ >= end_; }

  private:
    Entry_EX entry_;
    const CompiledDictionaryFile* file_;
    std::uint64_t position_;
    std::uint64_t end_;
};

// The case-frame chain that starts at a (referenced) fine part of speech.
class CFIteratorRep_EX_Compiled final : public ForwardIteratorRep_<FinePOS_EX> {
  public:
    // A first offset of 0 is an empty chain, as 0 also marks the end of a longer one.
    CFIteratorRep_EX_Compiled(CompiledDictionaryRep* dictionary, std::uint32_t first)
        : dictionary_(dictionary), current_(first) {}
    std::unique_ptr<ForwardIteratorRep_<FinePOS_EX>> Clone() const override {
        return std::make_unique<CFIteratorRep_EX_Compiled>(*this);
    }
    void Current(FinePOS_EX& out) const override {
        if (AtEnd()) throw std::logic_error("Current at the end of an iterator");
        CompiledDictionaryRep* dictionary = dictionary_.rep();
        // The entry is made from the owner each record names, so a link that belongs to another
        // entry is reported with that entry.
        const std::uint32_t owner = dictionary->File().FinePOS(current_).Owner();
        out = FinePOS_EX(Entry_EX(dictionary->MakeEntry(owner, {})), current_);
    }
    void Next() override {
        if (AtEnd()) return;
        CompiledDictionaryFile& file = dictionary_.rep()->File();
        // A damaged chain could loop; no chain is longer than the file's records.
        if (++steps_ > file.MaxChainLength()) file.ThrowCorrupt();
        current_ = file.FinePOS(current_).NextCaseFrame();
    }
    bool SameAs(const ForwardIteratorRep_<FinePOS_EX>& other) const override {
        auto* same = dynamic_cast<const CFIteratorRep_EX_Compiled*>(&other);
        return same && same->current_ == current_;
    }
    bool AtEnd() const override { return current_ == 0; }

  private:
    DESharedHandle<CompiledDictionaryRep> dictionary_;
    std::uint32_t current_;
    // Cloning copies the count, so a copy goes on towards the same limit and does not start
    // afresh.
    std::uint64_t steps_ = 0;
};

// ---------------------------------------------------------------------------
// Named interfaces

class CompiledMiscDictInfoIface final : public MiscelaneousDictionaryInfoInterface_ {
  public:
    // Both numbers are taken here, so the later calls do not touch the file.
    explicit CompiledMiscDictInfoIface(const CompiledDictionaryFile& file)
        : entryCount_(file.EntryCount()), fileSize_(static_cast<long>(file.FileSize())) {}
    long GetNumberOfEntries() override { return entryCount_; }
    long GetFileSize() override { return fileSize_; }
    bool IsModifiable() override { return false; }

  private:
    long entryCount_;
    long fileSize_;
};

// Idiom lists, each read from the file when first asked for.
class CompiledAlmightyIdiomInterface final : public AlmightyIdiomInterface_ {
  public:
    explicit CompiledAlmightyIdiomInterface(const CompiledDictionaryFile& file) : file_(file) {}
    // Gives null for a class number out of range and for an empty list. A returned pointer stays
    // good as long as this interface: the lists are in a fixed array, and a loaded one is not
    // changed again.
    const IdiomRecords* GetIdioms(int classNumber) override {
        // Tested while still signed, as -1 would turn into a huge index in the cast below.
        if (classNumber < 0 || classNumber >= int(lists_.size())) return nullptr;
        const auto k = static_cast<std::size_t>(classNumber);
        // Two threads asking first for the same list would otherwise both append to it and double
        // its items.
        std::lock_guard lock(lock_);
        if (!loaded_[k]) {
            for (auto& [text, value] : file_.Idioms(k)) lists_[k].push_back({text, value});
            // Set apart from the list itself, so that an empty list also counts as loaded and is
            // not read at every call.
            loaded_[k] = true;
        }
        return lists_[k].empty() ? nullptr : &lists_[k];
    }

  private:
    // A reference into the dictionary rep, which owns this interface and so must outlive it.
    const CompiledDictionaryFile& file_;
    std::mutex lock_;
    std::array<bool, compiled_format::kIdiomListCount> loaded_{};
    std::array<IdiomRecords, compiled_format::kIdiomListCount> lists_;
};

class CompiledGrammaticalFormInterface final : public GrammaticalFormWordsInterface_ {
  public:
    explicit CompiledGrammaticalFormInterface(const CompiledDictionaryFile& file) : file_(file) {}
    bool Contains(const char* word) override { return file_.IsGrammaticalFormWord(word); }

  private:
    const CompiledDictionaryFile& file_;
};

// Tested in this order; the slot of a name is its place here.
constexpr std::array<const char*, 10> kInterfaceNames = {
    "DictionaryLearningInterface", "MiscelaneousDictionaryInfoInterface",
    "AlmightyIdiomInterface_",     "GrammaticalFormWordsInterface_",
    "LowerCaseWordsInterface_",    "CannotBeginSentInterface_",
    "CannotEndSentInterface_",     "CannotBeginAndEndSentInterface_",
    "CanUseUpPeriodInterface_",    "SingleWordsWithPeriodsInterface_",
};

// Per-thread storage of the readers that return pointers.
thread_local FeatureStrings featureStringsOfThread;
// Overwritten by the next GetCaseSlotsPointer on the same thread, even one for another entry or
// dictionary. A caller that needs two results at once must copy the first.
thread_local CaseSlots caseSlotsOfThread;

}  // namespace

// Bit i goes to bit i % 32 of word i / 32. Domain 70 is bit 69, so it ends up in the third word as
// bit 5.
CategorySet ToCategorySet(const DomainSet& domains) {
    // Sixty-four bits at a time: every paraphrase a sentence scores asks for its set.
    static const DomainSet kLow64(~std::uint64_t{0});
    // The mask is needed because to_ullong throws when a bit above 63 is set.
    const std::uint64_t low = (domains & kLow64).to_ullong();
    const std::uint64_t high = (domains >> 64).to_ullong();
    // Three words of 32 bits take at most 96 domains. A larger DomainSet has to fail here, not
    // lose its upper bits.
    static_assert(DomainSet().size() <= 96);
    CategorySet set;
    set.words = {static_cast<std::uint32_t>(low), static_cast<std::uint32_t>(low >> 32),
                 static_cast<std::uint32_t>(high)};
    return set;
}

// ---------------------------------------------------------------------------
// Dictionary reps

CompiledDictionaryRep::CompiledDictionaryRep(win32::UniqueFd fd, const std::string& name,
                                             CompiledDictVersion version)
    : fd_(std::move(fd)), file_(fd_.get(), name, version) {}

// If the search throws, the once flag stays unset and the next caller tries again. Once call_once
// returns, the plain member can be read without a lock.
std::uint32_t CompiledDictionaryRep::EntryListEnd() {
    // Found at the first walk over the entries: lookups never need it, and
    // finding it reads the whole list.
    std::call_once(entryListEndFound_, [this] { entryListEnd_ = file_.EntryListEnd(); });
    return entryListEnd_;
}

// The body runs before the members are destroyed, so file_ is still there for the interfaces that
// refer to it.
CompiledDictionaryRep::~CompiledDictionaryRep() {
    // In table order: the learning interface saves its weights first.
    for (auto& slot : interfaces_) slot.reset();
}

// Made at the first request and then shared by all callers. The reference is good for as long as
// this rep.
const HeadwordPrefixFilter& CompiledDictionaryRep::HeadwordPrefixes() {
    std::call_once(prefixesMade_, [this] { prefixes_ = HeadwordPrefixFilter::Of(file_); });
    return *prefixes_;
}

CategorySet CompiledDictionaryRep::GetCategorySet() { return ToCategorySet(file_.Domains()); }

// Collects all matches before it returns, unlike LookupPrefix. The number found decides the
// iterator, so that none or one needs no vector to be kept.
ForwardIterator<Entry_EX> CompiledDictionaryRep::Lookup(const char* word, std::size_t length,
                                                        MaybeAnyLongerCallback* callback) {
    std::vector<Entry_EX> entries;
    AppendEntries(word, length, callback, entries);
    if (entries.empty()) return MakeEmptyIterator<Entry_EX>();
    if (entries.size() == 1) return MakeSingleIterator(std::move(entries.front()));
    return MakeVectorIterator(std::move(entries));
}

void CompiledDictionaryRep::AppendEntries(const char* word, std::size_t length,
                                          MaybeAnyLongerCallback* callback,
                                          std::vector<Entry_EX>& out) {
    const std::string_view text(word, length);
    AppendEntries(text, CompiledDictionaryFile::FoldWord(text), callback, out);
}

// For callers that have already folded the word; folded must come from FoldWord on the same text.
// Matches are added behind what out already holds.
void CompiledDictionaryRep::AppendEntries(std::string_view word,
                                          const CompiledDictionaryFile::FoldedWord& folded,
                                          MaybeAnyLongerCallback* callback,
                                          std::vector<Entry_EX>& out) {
    bool anyLonger = false;
    // Without a callback only headwords equal to the word matter.
    const CompiledDictionaryFile::EntryMatch match =
        file_.FindEntries(word, folded, callback ? &anyLonger : nullptr);
    // Called at most once, before any entry is added, and also when the word itself has no entry.
    if (callback && anyLonger) callback->MaybeAnyLonger();
    // An offset of 0 means there is no such match. The headword found by the search is passed
    // along, so the entry need not look for its text again.
    if (match.entry != 0)
        out.emplace_back(MakeEntry(match.entry, {match.headword, match.head, match.tail}));
    // The other matches are a half-open run in the sorted index: first 10 and end 12 add entries
    // 10 and 11, and equal bounds add none.
    for (std::uint32_t i = match.first; i < match.end; ++i)
        out.emplace_back(MakeEntry(file_.SortedEntry(i), {}));
}

ForwardIterator<Entry_EX> CompiledDictionaryRep::LookupPrefix(const std::string& prefix) {
    // A prefix over the word limit is turned away before any search.
    if (prefix.size() > CompiledDictionaryFile::kMaxWordLength)
        return MakeEmptyIterator<Entry_EX>();
    const std::optional<std::uint32_t> position = file_.Position(prefix);
    // The position may also lie behind the last headword, where there is nothing to walk.
    if (!position || *position >= file_.SortedCount()) return MakeEmptyIterator<Entry_EX>();
    // Nothing here checks that the headword at the position has the prefix: the constructor does,
    // and puts the iterator at its end if not.
    return ForwardIterator<Entry_EX>(
        std::make_unique<LookupByPrefixOnDemandIteratorRep_EX_Compiled>(this, prefix, *position));
}

// The slot is an index into kInterfaceNames, so the case numbers must be kept in step with that
// table. A null result means this dictionary does not offer the interface.
std::unique_ptr<DictionaryInterface_> CompiledDictionaryRep::MakeInterface(std::size_t slot) {
    switch (slot) {
        case 0:
            return std::make_unique<Dictionary_EX_70Compiled_LearningInterface_Helper>();
        case 1:
            return std::make_unique<CompiledMiscDictInfoIface>(file_);
        case 2:
            if (!file_.HasIdiomTable()) return nullptr;
            return std::make_unique<CompiledAlmightyIdiomInterface>(file_);
        case 3:
            return std::make_unique<CompiledGrammaticalFormInterface>(file_);
        // "CannotBeginAndEndSentInterface_" is not offered for 4.0. For 5.0 it is a word list like
        // those of slots 4, 5, 6, 8 and 9.
        case 7:
            if (file_.Version() == CompiledDictVersion::V40) return nullptr;
            [[fallthrough]];
        default:
            return MakeWordListLookup(kInterfaceNames[slot], this);
    }
}

// Gives null for an unknown name. The rep keeps ownership of the interface, so callers must not
// delete it or use it after the dictionary is gone.
DictionaryInterface_* CompiledDictionaryRep::GetInterface(const std::string& name) {
    std::lock_guard lock(interfaceLock_);
    for (std::size_t slot = 0; slot < kInterfaceNames.size(); ++slot) {
        if (name != kInterfaceNames[slot]) continue;
        // Under the lock, so two threads get the same object. A null result leaves the slot empty,
        // and MakeInterface is asked again next time.
        if (!interfaces_[slot]) interfaces_[slot] = MakeInterface(slot);
        return interfaces_[slot].get();
    }
    return nullptr;
}

// Needs the end of the list even for a walk from the start, so the first call reads the whole
// list.
BidirectionalIterator<Entry_EX> CompiledDictionaryRep::EntriesAt(std::uint32_t position) {
    return BidirectionalIterator<Entry_EX>(
        std::make_unique<EntryIteratorRep_Entry_EX_Compiled>(this, EntryListEnd(), position));
}

BidirectionalIterator<Entry_EX> CompiledDictionaryRep::BeginEntries() {
    return EntriesAt(file_.EntryListStart());
}

BidirectionalIterator<Entry_EX> CompiledDictionaryRep::EndEntries() {
    return EntriesAt(EntryListEnd());
}

// A linear search by entry offset. An entry that is not in the list gives the same position as
// EndEntries.
BidirectionalIterator<Entry_EX> CompiledDictionaryRep::FindEntry(const Entry_EX& entry) {
    auto* compiled = dynamic_cast<const CompiledEntryRep*>(entry.rep());
    std::uint32_t position = file_.EntryListStart();
    const std::uint32_t end = EntryListEnd();
    // Offsets have a meaning only within one file, so an entry of another dictionary or of another
    // kind goes straight to the end.
    if (compiled && compiled->GetDictionaryRep() == this) {
        while (position < end && file_.EntryAt(position) != compiled->EntryOffset()) position += 4;
    } else {
        position = end;
    }
    return EntriesAt(position);
}

// Returns a bare new object; the callers here hand it to an Entry_EX at once. The version decides
// the class, while the code that calls MakeEntry is common to both.
EntryRep_EX* DictionaryRep_EX_40Compiled::MakeEntry(std::uint32_t entryOffset,
                                                    const KnownHeadword& headword) {
    return new EntryRep_EX_40Compiled(this, entryOffset, headword);
}

EntryRep_EX* DictionaryRep_EX_50Compiled::MakeEntry(std::uint32_t entryOffset,
                                                    const KnownHeadword& headword) {
    return new EntryRep_EX_50Compiled(this, entryOffset, headword);
}

Dictionary_EX CreateCompiled50(win32::UniqueFd fd, const std::string& name) {
    return Dictionary_EX::FromRep(new DictionaryRep_EX_50Compiled(std::move(fd), name));
}

Dictionary_EX CreateCompiled40(win32::UniqueFd fd, const std::string& name) {
    return Dictionary_EX::FromRep(new DictionaryRep_EX_40Compiled(std::move(fd), name));
}

// ---------------------------------------------------------------------------
// Entry reps

CompiledEntryRep::CompiledEntryRep(CompiledDictionaryRep* dictionary, std::uint32_t entryOffset,
                                   const KnownHeadword& headword)
    : dictionary_(dictionary),
      file_(dictionary->File()),
      entryOffset_(entryOffset),
      text_(headword.text) {
    // The text ends in the head or in the tail when its last byte is 0.
    if (headword.text && ((headword.head & 0xFF) == 0 || headword.tail >> 56 == 0)) {
        // Both in memory order (the tail is so already).
        const std::uint64_t head = eight_bytes::BigEndian(headword.head);
        // The head fills bytes 0 to 7 and the tail bytes 8 to 15, so a text of up to 15 bytes fits
        // with its NUL. For "cat" the head is 0x6361740000000000: its low byte is 0, and in memory
        // it reads 63 61 74 and then zeros.
        std::memcpy(shortText_, &head, sizeof head);
        std::memcpy(shortText_ + sizeof head, &headword.tail, sizeof headword.tail);
        // From here text_ points into this object, so the pointer is good only while this rep
        // lives. Relaxed order is enough because no other thread can see the object during
        // construction.
        text_.store(shortText_, std::memory_order_relaxed);
    }
}

// Goes through GetTextPointer, so the first call may have to search for the text.
int CompiledEntryRep::GetTextLength() { return static_cast<int>(std::strlen(GetTextPointer())); }

// Fills the whole buffer. A shorter text is padded with zeros; one of size bytes or more is cut
// and has no NUL, so "house" in 4 bytes leaves "hous".
void CompiledEntryRep::CopyText(char* buffer, std::size_t size) {
    const std::string_view text = file_.Headword(entryOffset_);
    const std::size_t copied = std::min(size, text.size());
    std::memcpy(buffer, text.data(), copied);
    std::memset(buffer + copied, 0, size - copied);
}

const char* CompiledEntryRep::GetTextPointer() {
    // Every thread finds the same text: a race only repeats the search.
    const char* text = text_.load(std::memory_order_relaxed);
    if (!text) {
        text = file_.HeadwordText(entryOffset_);
        // Kept so that later calls on this rep skip the search.
        text_.store(text, std::memory_order_relaxed);
    }
    return text;
}

// Lookups make a new rep each time, so sameness is that of dictionary and offset, not of the
// object. Null or another kind of rep gives false.
bool CompiledEntryRep::IsSameEntry(const EntryRep_EX* other) {
    auto* compiled = dynamic_cast<const CompiledEntryRep*>(other);
    return compiled && compiled->dictionary_.rep() == dictionary_.rep() &&
           compiled->entryOffset_ == entryOffset_;
}

// The iterator is allocated together with its reference count from recycled blocks; MadeShared
// selects the constructor that takes such a pointer. Each item is given this entry through Self().
ForwardIterator<FinePOS_EX> CompiledEntryRep::GetFinePOSes() {
    const CompiledEntryRecord entry = file_.Entry(entryOffset_);
    return ForwardIterator<FinePOS_EX>(
        std::allocate_shared<CompiledDictArrayBasedForwardIterator<FinePOS_EX>>(
            recycled_blocks::Allocator<CompiledDictArrayBasedForwardIterator<FinePOS_EX>>(), Self(),
            file_, entry.finePOSArray, entry.finePOSCount),
        ForwardIterator<FinePOS_EX>::MadeShared());
}

// Resolved may lead to a record of another entry, so the result is built on the owner of that
// record and not on this entry.
FinePOS_EX CompiledEntryRep::GetPrincipalFinePOS(F f) {
    const CompiledFinePOSRecord principal = file_.Resolved(f);
    CompiledDictionaryRep* dictionary = dictionary_.rep();
    return FinePOS_EX(Entry_EX(dictionary->MakeEntry(principal.Owner(), {})), principal.offset);
}

// The chain starts at the resolved record, so a reference walks the case frames of what it refers
// to.
ForwardIterator<FinePOS_EX> CompiledEntryRep::GetCFs(F f) {
    return ForwardIterator<FinePOS_EX>(
        std::make_unique<CFIteratorRep_EX_Compiled>(dictionary_.rep(), file_.Resolved(f).offset));
}

void CompiledEntryRep::GetFeatureStrings(FeatureStrings& out, F f) {
    file_.ReadAttributes(out, file_.FinePOS(f), true);
}

// Reads the record of f itself, without Resolved, into the buffer of the thread. The next call on
// this thread replaces it, even from another entry.
const FeatureStrings* CompiledEntryRep::GetFeatureStringsPointer(F f) {
    file_.ReadAttributes(featureStringsOfThread, file_.FinePOS(f), false);
    return &featureStringsOfThread;
}

// Reads the whole weight list to count it. A caller that needs the pairs too should take the size
// of one GetPairs result.
int CompiledEntryRep::GetPairCount(F f) { return static_cast<int>(file_.DomainWeights(f).size()); }

std::vector<FinePOSPair> CompiledEntryRep::GetPairs(F f) {
    std::vector<FinePOSPair> pairs;
    for (const DomainWeight& weight : file_.DomainWeights(f))
        pairs.push_back({weight.domain, weight.weight});
    return pairs;
}

// The array and its count come from the resolved record, but the items get this entry. Paraphrases
// reached through a reference thus stay tied to the entry that was looked up.
ForwardIterator<Paraphrase_EX> CompiledEntryRep::GetParaphrases(F f) {
    const CompiledFinePOSRecord resolved = file_.Resolved(f);
    return ForwardIterator<Paraphrase_EX>(
        std::allocate_shared<CompiledDictArrayBasedForwardIterator<Paraphrase_EX>>(
            recycled_blocks::Allocator<CompiledDictArrayBasedForwardIterator<Paraphrase_EX>>(),
            Self(), file_, resolved.ParaphraseArray(), resolved.ParaphraseCount()),
        ForwardIterator<Paraphrase_EX>::MadeShared());
}

// Joins this entry with the offset stored in the paraphrase, unlike GetPrincipalFinePOS, which
// makes the entry of the owner.
FinePOS_EX CompiledEntryRep::GetParaphraseFinePOS(P p) {
    return FinePOS_EX(Self(), file_.Paraphrase(p).FinePOS());
}

// The category is that of the fine part of speech the paraphrase names, which after a reference
// need not be the one the caller started from.
std::string CompiledEntryRep::GetInflectedParaphraseText(P p) {
    const CompiledParaphraseRecord paraphrase = file_.Paraphrase(p);
    return InflectForCategory(file_.ParaphraseText(paraphrase), paraphrase.Value9(),
                              file_.FinePOS(paraphrase.FinePOS()).Category());
}

std::string CompiledEntryRep::GetParaphraseText(P p) {
    return file_.ParaphraseText(file_.Paraphrase(p));
}

// Clears out only when the paraphrase has no slots. Otherwise it writes over what is there and
// leaves some parts alone, so a caller that wants no remains must pass in an empty CaseSlots, as
// GetCaseSlotsPointer does.
void CompiledEntryRep::GetCaseSlots(CaseSlots& out, P p) {
    const CompiledParaphraseRecord paraphrase = file_.Paraphrase(p);
    if (!paraphrase.SemanticSlotsField()) {
        out = CaseSlots{};
        return;
    }
    const CompiledSemanticSlots stored = file_.SemanticSlots(paraphrase);
    for (std::size_t i = 0; i < out.size(); ++i) {
        CaseSlot& slot = out[i];
        const CompiledSemanticSlot& from = stored[i];
        // Replaces only the bits under the mask; the other flags of the caller are kept.
        slot.flags = static_cast<std::uint8_t>((slot.flags & ~CaseSlot::kFlagMask) | from.kind);
        for (int c = 0; c < CaseSlot::kMaxCodes; ++c) {
            slot.codes[c] = static_cast<std::int16_t>(from.codes[c]);
            // Leaves after the 0 has been stored, so the list is ended but codes behind it are not
            // touched.
            if (from.codes[c] == 0) break;
        }
        // Clears the field first, so that a shorter name leaves nothing of an older one. A name as
        // long as the field has no NUL.
        auto copyName = [](std::array<char, CaseSlot::kTextSize>& field, const std::string& name) {
            field.fill(0);
            std::memcpy(field.data(), name.data(), std::min(name.size(), field.size()));
        };
        copyName(slot.texts[0], from.firstName);
        // Without a first name the second text keeps its former content.
        if (!from.firstName.empty()) copyName(slot.texts[1], from.secondName);
    }
}

const CaseSlots* CompiledEntryRep::GetCaseSlotsPointer(P p) {
    // The buffer still holds the paraphrase read before. Its flags, later codes and second names
    // would show through GetCaseSlots if they were not cleared.
    caseSlotsOfThread = CaseSlots{};
    GetCaseSlots(caseSlotsOfThread, p);
    return &caseSlotsOfThread;
}

// Converted anew at each call; nothing is kept in the entry.
CategorySet CompiledEntryRep::GetParaphraseCategorySet(P p) {
    return ToCategorySet(file_.ParaphraseDomains(file_.Paraphrase(p)));
}

std::string CompiledEntryRep::GetParaphraseNote(P p) { return file_.Note(file_.Paraphrase(p)); }

std::string CompiledEntryRep::GetParaphrasePhrasePattern(P p) {
    return file_.PhrasePattern(file_.Paraphrase(p));
}

}  // namespace ej
