// The user dictionary rep and the iterators over its file.
#include "ej-engine/dictionary/ud_dictionary.h"

#include <algorithm>
#include <iostream>
#include <typeinfo>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/dictionary_exceptions.h"
#include "ej-engine/dictionary/eight_byte_text.h"
#include "ej-engine/dictionary/word_lists.h"
#include "platform/com/hresult_error.h"
#include "platform/win32/errors.h"

namespace ej {

namespace {

// The group at a position, or null for one that breaks the entry rules: such
// groups are never delivered by lookups.
template <class Cursor>
UDEntryGroup ValidGroupAt(const Cursor& cursor) {
    // CorruptUDFile alone is turned into null; other errors go on to the caller.
    try {
        return cursor.Current();
    } catch (const CorruptUDFile&) {
        return nullptr;
    }
}

std::string UpperForm(const UDEntryInOSS_EX& group, int formIndex) {
    return UpperCaseUDText(ToShiftJISOrAnsi(group.SourceInflection[formIndex]));
}

// Whether a lookup of the word (in UpperCaseUDText form) finds the form.
bool FormHasKey(const UDEntryInOSS_EX& group, int formIndex, std::string_view upperWord) {
    if (group.SourceInflection[formIndex].empty()) return false;
    return CutParticleWords(PosSpecOf(group, formIndex), UpperForm(group, formIndex)) == upperWord;
}

// ---------------------------------------------------------------------------

// What the lookups' iterators share: a cursor over groups and a form of the
// current group; each says in Seek() which form comes next.
template <class Derived, class Cursor>
class GroupFormIteratorRep : public ForwardIteratorRep_<Entry_EX> {
  public:
    std::unique_ptr<ForwardIteratorRep_<Entry_EX>> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    void Current(Entry_EX& out) const override {
        if (done_) throw HResultError(DISP_E_BADINDEX);
        out = dictionary_->MakeEntry(group_, formIndex_);
    }
    void Next() override {
        if (done_) return;
        // Steps off the delivered form first, or Seek would accept the same one again.
        ++formIndex_;
        static_cast<Derived*>(this)->Seek();
    }
    bool SameAs(const ForwardIteratorRep_<Entry_EX>& other) const override {
        const auto* same = dynamic_cast<const Derived*>(&other);
        // Two finished iterators are equal whatever their cursors say, so a loop can compare
        // against any ended iterator of the same type.
        return same != nullptr && same->done_ == done_ &&
               (done_ || (cursor_.SameAs(same->cursor_) && same->formIndex_ == formIndex_));
    }
    bool AtEnd() const override { return done_; }

  protected:
    GroupFormIteratorRep(DictionaryRep_EX_50UserDict* dictionary, Cursor cursor)
        : dictionary_(dictionary), cursor_(std::move(cursor)) {}
    GroupFormIteratorRep(const GroupFormIteratorRep&) = default;

    DictionaryRep_EX_50UserDict* dictionary_;
    Cursor cursor_;
    UDEntryGroup group_;
    int formIndex_ = 0;
    bool done_ = false;
};

// Delivers the forms that match one word exactly, over the groups of a match cursor. A group can
// appear several times: if base and past are both spelled "cut", forms 0 and 1 both come out.
class MatchingInflectionIteratorRep_Entry_EX_50UserDict final
    : public GroupFormIteratorRep<MatchingInflectionIteratorRep_Entry_EX_50UserDict,
                                  UDFileMatchCursor> {
  public:
    MatchingInflectionIteratorRep_Entry_EX_50UserDict(DictionaryRep_EX_50UserDict* dictionary,
                                                      UDFileMatchCursor cursor,
                                                      const std::string& word)
        : GroupFormIteratorRep(dictionary, std::move(cursor)), word_(UpperCaseUDText(word)) {
        // The hold is taken before the cursor is read and lasts through the first search. Seek
        // takes one of its own as well, so holds must be able to nest.
        const auto hold = dictionary_->File()->HoldEdits();
        group_ = cursor_.AtEnd() ? nullptr : ValidGroupAt(cursor_);
        Seek();
    }

    // From the current form on, the next form whose key is the word.
    void Seek() {
        const auto hold = dictionary_->File()->HoldEdits();
        for (;;) {
            // A null group is one that failed the entry rules; it is passed over like a group
            // without a matching form.
            if (group_ != nullptr) {
                const int count = static_cast<int>(group_->GetSourceFormCount());
                for (; formIndex_ < count; ++formIndex_) {
                    if (FormHasKey(*group_, formIndex_, word_)) return;
                }
            }
            // The next group is searched from its first form, not from where the last one stopped.
            formIndex_ = 0;
            // Tested before Next as well as after it, because the constructor may hand in a cursor
            // that is already at its end.
            if (cursor_.AtEnd()) {
                done_ = true;
                return;
            }
            cursor_.Next();
            if (cursor_.AtEnd()) {
                done_ = true;
                return;
            }
            group_ = ValidGroupAt(cursor_);
        }
    }

  private:
    std::string word_;
};

// Walks the groups in file order from the first that can have the prefix and delivers each form
// that begins with it. The whole form is compared, particle words included, so "rely o" still
// finds "rely on". An empty prefix accepts every form that is not empty.
class LookupPrefixInflectionIteratorRep_Entry_EX_50UserDict final
    : public GroupFormIteratorRep<LookupPrefixInflectionIteratorRep_Entry_EX_50UserDict,
                                  UDFileCursor> {
  public:
    LookupPrefixInflectionIteratorRep_Entry_EX_50UserDict(DictionaryRep_EX_50UserDict* dictionary,
                                                          UDFileCursor cursor,
                                                          const std::string& prefix)
        : GroupFormIteratorRep(dictionary, std::move(cursor)), prefix_(UpperCaseUDText(prefix)) {
        const auto hold = dictionary_->File()->HoldEdits();
        SkipInvalidGroups();
        Seek();
    }

    void Seek() {
        const auto hold = dictionary_->File()->HoldEdits();
        // SkipInvalidGroups has run after the last cursor move, so group_ is not null whenever the
        // cursor is not at its end.
        while (!cursor_.AtEnd()) {
            for (; formIndex_ < 5; ++formIndex_) {
                if (group_->SourceInflection[formIndex_].empty()) continue;
                if (UpperForm(*group_, formIndex_).starts_with(prefix_)) {
                    // Remembers that the current group has delivered a form. When a later call
                    // finds no further form in it, the flag keeps that from being read as the end
                    // of the range.
                    matched_ = true;
                    return;
                }
            }
            // The first group without such a form ends the prefix range.
            if (!matched_) break;
            formIndex_ = 0;
            cursor_.Next();
            // Groups that break the entry rules are skipped before the range test, so a bad one
            // between two matching groups does not end the walk.
            SkipInvalidGroups();
            matched_ = false;
        }
        done_ = true;
    }

  private:
    void SkipInvalidGroups() {
        group_ = nullptr;
        while (!cursor_.AtEnd() && (group_ = ValidGroupAt(cursor_)) == nullptr) cursor_.Next();
    }

    std::string prefix_;
    bool matched_ = false;
};

// Every form of every group, groups in listing order.
class EntryIteratorRep_Entry_EX_50UserDict final : public BidirectionalIteratorRep_<Entry_EX> {
  public:
    EntryIteratorRep_Entry_EX_50UserDict(DictionaryRep_EX_50UserDict* dictionary,
                                         UDFileCursor cursor)
        : dictionary_(dictionary), cursor_(std::move(cursor)) {
        const auto hold = dictionary_->File()->HoldEdits();
        if (!cursor_.AtEnd()) formIndex_ = static_cast<int>(cursor_.Current()->LeaderIndex());
    }
    EntryIteratorRep_Entry_EX_50UserDict(const EntryIteratorRep_Entry_EX_50UserDict&) = default;

    std::unique_ptr<BidirectionalIteratorRep_<Entry_EX>> Clone() const override {
        return std::make_unique<EntryIteratorRep_Entry_EX_50UserDict>(*this);
    }
    void Current(Entry_EX& out) const override {
        out = dictionary_->MakeEntry(cursor_.Current(), formIndex_);
    }
    // Reads the current group first, so it may be called only while AtEnd is false.
    void Next() override {
        const auto hold = dictionary_->File()->HoldEdits();
        const UDEntryGroup group = cursor_.Current();
        while (++formIndex_ <= 4) {
            if (!group->SourceInflection[formIndex_].empty()) return;
        }
        cursor_.Next();
        // Past the last group the form index no longer counts.
        formIndex_ = cursor_.AtEnd() ? 0 : static_cast<int>(cursor_.Current()->LeaderIndex());
    }
    void Prev() override {
        const auto hold = dictionary_->File()->HoldEdits();
        // AtEnd is tested first because there is no group to read there. From the end or from a
        // leader the walk goes to the group before and starts above its last form.
        if (cursor_.AtEnd() || formIndex_ == static_cast<int>(cursor_.Current()->LeaderIndex())) {
            cursor_.Prev();
            formIndex_ = 5;
        }
        const UDEntryGroup group = cursor_.Current();
        const int leader = static_cast<int>(group->LeaderIndex());
        // Counts down to the nearest form that is not empty. For "cat", "cats" and three empty
        // forms, 5 goes down to 1, and the next call goes from 1 to 0.
        while (formIndex_ > leader) {
            if (!group->SourceInflection[--formIndex_].empty()) return;
        }
    }
    bool SameAs(const BidirectionalIteratorRep_<Entry_EX>& other) const override {
        const auto* same = dynamic_cast<const EntryIteratorRep_Entry_EX_50UserDict*>(&other);
        return same != nullptr && cursor_.SameAs(same->cursor_) && same->formIndex_ == formIndex_;
    }
    bool AtBegin() const override {
        const auto hold = dictionary_->File()->HoldEdits();
        if (!cursor_.AtBegin()) return false;
        // In an empty file the cursor is at its beginning and its end at once, and no leader may
        // be read.
        return cursor_.AtEnd() || formIndex_ == static_cast<int>(cursor_.Current()->LeaderIndex());
    }
    bool AtEnd() const override { return cursor_.AtEnd(); }

  private:
    DictionaryRep_EX_50UserDict* dictionary_;
    UDFileCursor cursor_;
    int formIndex_ = 0;
};

// Whether a word the answer is about may be a key; a word that only begins
// longer keys tells the callback so.
bool MayBeKey(UDKeyScreen::Answer answer, MaybeAnyLongerCallback* callback) {
    if (answer == UDKeyScreen::Answer::LongerKeysOnly && callback != nullptr)
        callback->MaybeAnyLonger();
    return answer == UDKeyScreen::Answer::Search;
}

}  // namespace

// One entry per group, the group's leader.
class GroupLeaderIteratorRep_Entry_EX_50UserDict final
    : public BidirectionalIteratorRep_<Entry_EX> {
  public:
    GroupLeaderIteratorRep_Entry_EX_50UserDict(DictionaryRep_EX_50UserDict* dictionary,
                                               UDFileCursor cursor)
        : dictionary_(dictionary), cursor_(std::move(cursor)) {}
    GroupLeaderIteratorRep_Entry_EX_50UserDict(const GroupLeaderIteratorRep_Entry_EX_50UserDict&) =
        default;

    std::unique_ptr<BidirectionalIteratorRep_<Entry_EX>> Clone() const override {
        return std::make_unique<GroupLeaderIteratorRep_Entry_EX_50UserDict>(*this);
    }
    void Current(Entry_EX& out) const override {
        // Group and leader index come from one reading of the cursor, so they belong together.
        const UDEntryGroup group = cursor_.Current();
        out = dictionary_->MakeEntry(group, static_cast<int>(group->LeaderIndex()));
    }
    void Next() override { cursor_.Next(); }
    void Prev() override { cursor_.Prev(); }
    bool SameAs(const BidirectionalIteratorRep_<Entry_EX>& other) const override {
        const auto* same = dynamic_cast<const GroupLeaderIteratorRep_Entry_EX_50UserDict*>(&other);
        return same != nullptr && cursor_.SameAs(same->cursor_);
    }
    bool AtBegin() const override { return cursor_.AtBegin(); }
    bool AtEnd() const override { return cursor_.AtEnd(); }

    // Lets PositionOf read the position back out of an iterator made by Over.
    const UDFileCursor& Cursor() const { return cursor_; }

  private:
    DictionaryRep_EX_50UserDict* dictionary_;
    UDFileCursor cursor_;
};

// Changes ASCII letters only and keeps the length. Both sides of a key comparison must go through
// it.
std::string UpperCaseUDText(std::string_view text) {
    std::string upper(text);
    for (std::size_t i = 0; i < upper.size(); ++i) {
        const auto byte = static_cast<unsigned char>(upper[i]);
        if (ej::IsSJISLeadByte(byte)) {
            // The second byte of a two-byte character can look like a lower-case letter. The bytes
            // 0x83 0x62 are one katakana; turning 0x62 into 0x42 would make a different one.
            ++i;
        } else if (ej::IsAsciiLower(byte)) {
            upper[i] = static_cast<char>(byte - ('a' - 'A'));
        }
    }
    return upper;
}

PosSpec PosSpecOf(const UDEntryInOSS_EX& group, int formIndex) {
    return {group.SourcePOS, formIndex, group.VerbSubType, group.PrepositionType, group.AdjSubtype};
}

Dictionary_EX CreateUserDictionary(std::shared_ptr<UDFileObject> file, bool modifiable) {
    return Dictionary_EX::FromRep(new DictionaryRep_EX_50UserDict(std::move(file), modifiable));
}

// ---------------------------------------------------------------------------

DictionaryRep_EX_50UserDict::DictionaryRep_EX_50UserDict(std::shared_ptr<UDFileObject> file,
                                                         bool modifiable)
    : modifiable_(modifiable), file_(std::move(file)) {}

DictionaryRep_EX_50UserDict::~DictionaryRep_EX_50UserDict() {
    // Statistics that were switched off have already been moved out and saved by
    // SetStatisticsEnabled, so they are not written again here.
    if (statistics_ == nullptr) return;
    try {
        statistics_->SaveFile();
    } catch (...) {
        std::clog << "user dictionary: the learned weights could not be saved\n";
    }
}

// A dictionary with another kind of rep makes the cast throw std::bad_cast. Switching on twice
// keeps the existing object. Switching off destroys it on return, so a pointer obtained earlier
// from GetInterface is no longer valid.
void DictionaryRep_EX_50UserDict::SetStatisticsEnabled(const Dictionary_EX& dictionary, bool on) {
    auto& rep = dynamic_cast<DictionaryRep_EX_50UserDict&>(*dictionary.rep());
    std::unique_ptr<UDStatisticsInterface> gone;
    {
        std::lock_guard guard(rep.interfaceLock_);
        if (!on) {
            gone = std::move(rep.statistics_);
        } else if (rep.statistics_ == nullptr) {
            rep.statistics_ = std::make_unique<UDStatisticsInterface>(rep.File());
        }
    }
    // Saved after the lock is released, so that GetInterface does not wait for the file. Unlike in
    // the destructor, a failure reaches the caller.
    if (gone != nullptr) gone->SaveFile();
}

const std::shared_ptr<UDFileObject>& DictionaryRep_EX_50UserDict::File() const {
    if (file_ == nullptr) throw HResultError(E_NOINTERFACE);
    return file_;
}

std::uint16_t DictionaryRep_EX_50UserDict::GetNumber() { return number_; }
void DictionaryRep_EX_50UserDict::SetNumber(std::uint16_t number) { number_ = number; }

Entry_EX DictionaryRep_EX_50UserDict::MakeEntry(const UDEntryGroup& group, int formIndex) {
    return Entry_EX(new EntryRep_EX_50UserDict(this, group, formIndex));
}

// Narrows the question in steps: a screening of the narrow word, a key search, the one-word cache,
// and last the index search. The callback is told at most once, since the steps that tell it about
// longer keys alone also end the lookup. The returned iterator has its own cursor and needs no
// lock of this object after the return.
ForwardIterator<Entry_EX> DictionaryRep_EX_50UserDict::Lookup(const char* word, std::size_t length,
                                                              MaybeAnyLongerCallback* callback) {
    const std::string_view narrow(word, length);
    // Most words are no key, and are answered without the index.
    if (!MayBeKey(File()->ScreenWord(narrow), callback)) return MakeEmptyIterator<Entry_EX>();
    // From here on wideWord_ and cache_ are used, which lookups on other threads share.
    std::lock_guard guard(lookupLock_);
    Widen(narrow);
    if (!MayBeKey(File()->FindKey(wideWord_), callback)) return MakeEmptyIterator<Entry_EX>();
    const std::string text(narrow);
    // Read before the search on purpose: if the file changes in between, the cache entry carries
    // the older version and is not used next time. Reading it afterwards could mark an outdated
    // cursor as current.
    const std::uint64_t version = File()->Version();
    // The word is compared byte for byte, so another spelling of its case replaces the entry
    // instead of using it.
    if (cache_ && cache_->word == text && cache_->fileVersion == version) {
        // No longer keys were found for this word the last time.
        if (cache_->start.AtEnd()) return MakeEmptyIterator<Entry_EX>();
        return ForwardIterator<Entry_EX>(
            std::make_unique<MatchingInflectionIteratorRep_Entry_EX_50UserDict>(this, cache_->start,
                                                                                text));
    }
    bool longerKeys = false;
    UDFileMatchCursor found = File()->FindInitialSubstring(wideWord_, &longerKeys);
    if (longerKeys) {
        // An answer from the cache does not call the callback, so a word with longer keys must not
        // be cached. A plain miss is cached too, as a cursor at its end.
        cache_.reset();
        if (callback != nullptr) callback->MaybeAnyLonger();
    } else {
        cache_.emplace(CachedLookup{text, found, version});
    }
    if (found.AtEnd()) return MakeEmptyIterator<Entry_EX>();
    return ForwardIterator<Entry_EX>(
        std::make_unique<MatchingInflectionIteratorRep_Entry_EX_50UserDict>(this, std::move(found),
                                                                            text));
}

// The caller must hold lookupLock_, because the result is left in wideWord_, whose storage is used
// again by the next lookup.
void DictionaryRep_EX_50UserDict::Widen(std::string_view narrow) {
    // ASCII reads as the same units in either code page.
    if (eight_bytes::AsciiBeginning(narrow) == narrow.size()) {
        // Not assign(first, last), which builds the copy in a string of its own.
        wideWord_.resize(narrow.size());
        std::transform(narrow.begin(), narrow.end(), wideWord_.begin(),
                       [](char c) { return static_cast<char16_t>(c); });
    } else {
        wideWord_ = FromShiftJISOrAnsi(narrow);
    }
}

// Gives the matching entries directly instead of through an iterator, and neither reads nor
// changes the cache. Entries are added behind what out already contains.
void DictionaryRep_EX_50UserDict::AppendEntries(const char* word, std::size_t length,
                                                MaybeAnyLongerCallback* callback,
                                                std::vector<Entry_EX>& out) {
    const std::string_view narrow(word, length);
    if (!MayBeKey(File()->ScreenWord(narrow), callback)) return;
    std::lock_guard guard(lookupLock_);
    Widen(narrow);
    // The shares go when the lookup ends; the room stays.
    struct Release {
        std::vector<UDEntryGroup>& groups;
        ~Release() { groups.clear(); }
    } release{groups_};
    bool longerKeys = false;
    File()->FindValidGroups(wideWord_, groups_, &longerKeys);
    if (longerKeys && callback != nullptr) callback->MaybeAnyLonger();
    if (groups_.empty()) return;
    const std::string upper = UpperCaseUDText(narrow);
    // FindValidGroups answers for whole groups, so the forms still have to be tested one by one. A
    // group can add several entries.
    for (const UDEntryGroup& group : groups_) {
        const int count = static_cast<int>(group->GetSourceFormCount());
        for (int form = 0; form < count; ++form) {
            if (FormHasKey(*group, form, upper)) out.push_back(MakeEntry(group, form));
        }
    }
}

// True means no more than that a key may start this way. Without a file the answer is also true,
// whereas the lookups throw from File().
bool DictionaryRep_EX_50UserDict::MayBeginKey(std::string_view text) {
    // Only the ASCII beginning: a cut two-byte character would not convert.
    // A walk asks this of every word.
    return !file_ || file_->MayBeginKey(text.substr(0, eight_bytes::AsciiBeginning(text)));
}

// Takes no lookupLock_, since it uses neither wideWord_ nor the cache. The cursor marks the start
// of the range; where it ends is found by the iterator.
ForwardIterator<Entry_EX> DictionaryRep_EX_50UserDict::LookupPrefix(const std::string& prefix) {
    UDFileCursor found = File()->FindFrom(FromShiftJISOrAnsi(prefix), nullptr);
    if (found.AtEnd()) return MakeEmptyIterator<Entry_EX>();
    return ForwardIterator<Entry_EX>(
        std::make_unique<LookupPrefixInflectionIteratorRep_Entry_EX_50UserDict>(
            this, std::move(found), prefix));
}

BidirectionalIterator<Entry_EX> DictionaryRep_EX_50UserDict::BeginEntries() {
    return BidirectionalIterator<Entry_EX>(
        std::make_unique<EntryIteratorRep_Entry_EX_50UserDict>(this, File()->GetIterator()));
}

BidirectionalIterator<Entry_EX> DictionaryRep_EX_50UserDict::EndEntries() {
    UDFileCursor end = File()->GetIterator();
    // The position equal to the count is the one past the last group; the iterator sees the end
    // there and reads no group.
    end.SetPosition(end.GetCount());
    return BidirectionalIterator<Entry_EX>(
        std::make_unique<EntryIteratorRep_Entry_EX_50UserDict>(this, std::move(end)));
}

// The objects belong to the slots of this rep, so callers must not delete the pointers. Names are
// compared exactly, spelling included, and an unknown name gives null.
DictionaryInterface_* DictionaryRep_EX_50UserDict::GetInterface(const std::string& name) {
    std::lock_guard guard(interfaceLock_);
    // Made on first request; a failure leaves the slot empty.
    const auto once = [](auto& slot, auto make) {
        // If make throws, nothing is assigned, and the next request tries again.
        if (slot == nullptr) slot = make();
        return slot.get();
    };
    // Not created on request: the result is null until SetStatisticsEnabled has switched learning
    // on.
    if (name == "DictionaryLearningInterface") return statistics_.get();
    if (name == "LowerCaseWordsInterface_") {
        return once(lowerCaseWords_, [&] { return MakeWordListLookup(name, this); });
    }
    if (name == "CanUseUpPeriodInterface_") {
        return once(canUseUpPeriod_, [&] { return MakeWordListLookup(name, this); });
    }
    if (name == "SingleWordsWithPeriodsInterface_") {
        return once(singleWordsWithPeriods_, [&] { return MakeWordListLookup(name, this); });
    }
    if (name == "InOrderDictionaryIteratorInterface") {
        return once(inOrder_, [&] {
            return std::make_unique<Dict_UD50_InOrderDictionaryIteratorInterface>(this, File());
        });
    }
    if (name == "UDBrowsingAndEditingInterface") {
        return once(browsing_, [&] {
            return std::make_unique<Dict_EX50_UDBrowsingAndEditingInterface>(File());
        });
    }
    if (name == "MiscelaneousDictionaryInfoInterface") {
        return once(miscellaneous_,
                    [&] { return std::make_unique<Dictionary_EX_UD_MiscDictInfoIface>(File()); });
    }
    return nullptr;
}

// ---------------------------------------------------------------------------

BidirectionalIterator<Entry_EX> Dict_UD50_InOrderDictionaryIteratorInterface::Over(
    UDFileCursor cursor) {
    return BidirectionalIterator<Entry_EX>(
        std::make_unique<GroupLeaderIteratorRep_Entry_EX_50UserDict>(dictionary_,
                                                                     std::move(cursor)));
}

BidirectionalIterator<Entry_EX> Dict_UD50_InOrderDictionaryIteratorInterface::Begin() {
    return Over(file_->GetIterator());
}

BidirectionalIterator<Entry_EX> Dict_UD50_InOrderDictionaryIteratorInterface::End() {
    UDFileCursor end = file_->GetIterator();
    end.SetPosition(end.GetCount());
    return Over(std::move(end));
}

int Dict_UD50_InOrderDictionaryIteratorInterface::GetCount() {
    return static_cast<int>(file_->GetIterator().GetCount());
}

BidirectionalIterator<Entry_EX> Dict_UD50_InOrderDictionaryIteratorInterface::At(int position) {
    // Checked before the conversion, which would turn -1 into a huge unsigned position. A position
    // equal to the count gives the same place as End.
    if (position < 0) throw HResultError(DISP_E_BADINDEX);
    UDFileCursor at = file_->GetIterator();
    at.SetPosition(static_cast<std::size_t>(position));
    return Over(std::move(at));
}

int Dict_UD50_InOrderDictionaryIteratorInterface::PositionOf(
    const BidirectionalIterator<Entry_EX>& iterator) {
    // Accepts only iterators made by this interface; one from BeginEntries has another type and
    // makes the cast throw std::bad_cast.
    const auto& rep =
        dynamic_cast<const GroupLeaderIteratorRep_Entry_EX_50UserDict&>(iterator.rep());
    return static_cast<int>(rep.Cursor().GetPosition());
}

// Goes to the place of the headword and compares the entry with the leaders from there on. Returns
// End when none is the same.
BidirectionalIterator<Entry_EX> Dict_UD50_InOrderDictionaryIteratorInterface::Find(
    const Entry_EX& entry) {
    const std::string headword = entry.GetText();
    // Held over the whole walk, from finding the place to the last step of the cursor.
    const auto hold = file_->HoldEdits();
    UDFileCursor cursor = file_->GetIteratorAt(FromShiftJISOrAnsi(headword));
    // Groups whose leaders share the headword without case lie together.
    while (!cursor.AtEnd()) {
        const UDEntryGroup group = cursor.Current();
        const Entry_EX leader =
            dictionary_->MakeEntry(group, static_cast<int>(group->LeaderIndex()));
        if (entry.rep()->IsSameEntry(leader.rep())) return Over(std::move(cursor));
        // Tested after the comparison and without case, so leaders spelled "Cat" and "cat" are
        // both looked at, while the first other headword ends the search.
        if (UpperCaseUDText(leader.GetText()) != UpperCaseUDText(headword)) break;
        cursor.Next();
    }
    return End();
}

}  // namespace ej
