/*
 * Keeps a source text and its translation in two text stores, both cut into sentences by markers
 * that lie end to end. A sentence other than the last ends with a separator character that lies
 * inside its own marker. Edits in a store reach the edit rules through marker callbacks: the call
 * before a change can refuse or redirect it by throwing, the call after it updates state flags and
 * a range of sentences to repair. RepairDirtySentences later puts separators back in that range.
 * Splits and joins work on both stores at once with notifications off, so that they are not taken
 * for user edits.
 */
#include "translation-editor/sentences/sentence_database.h"

#include <algorithm>
#include <iostream>

#include "framework/desktop_exceptions.h"
#include "translation-editor/sentences/document_failure_messages.h"
#include "translation-editor/sentences/sentence_exceptions.h"

namespace {

constexpr char16_t kSeparator = u'\0';
// The length is given because a view built from the pointer alone would stop at the null character
// and be empty.
constexpr std::u16string_view kSeparatorText(u"\0", 1);

char16_t CharAt(const Led::ChunkedArrayTextStore& store, std::size_t at) {
    char16_t c = 0;
    store.CopyOut(at, 1, &c);
    return c;
}

// Entries whose every word lies before the split stay with the first part.
SharedWordEntries KeepSharedWordEntriesBefore(const SharedWordEntries& entries,
                                              std::int64_t sourceOffset,
                                              std::int64_t translationOffset) {
    SharedWordEntries kept;
    // An entry is kept or dropped whole. With a split at offset 5, a word starting at 2 with
    // length 3 ends at 5 and passes, while one starting at 4 with length 3 ends at 7 and drops its
    // entry. An empty word list passes.
    auto before = [](const std::vector<WordRange>& words, std::int64_t offset) {
        return std::all_of(words.begin(), words.end(), [&](const WordRange& r) {
            return static_cast<std::int64_t>(r.start) + r.length <= offset;
        });
    };
    for (const SharedWordEntry& e : entries)
        if (before(e.sourceRanges, sourceOffset) && before(e.targetRanges, translationOffset))
            kept.push_back(e);
    return kept;
}

}  // namespace

// Clears notificationsEnabled for a scope and restores the previous value on every exit.
class SentenceDatabase::NotificationsOff {
  public:
    // The old value is saved before the flag is cleared, so scopes can nest: an inner one saves
    // false and puts false back, and the outermost one restores the real setting.
    explicit NotificationsOff(SentenceDatabase& db) : db_(db), saved_(db.notificationsEnabled) {
        db.notificationsEnabled = false;
    }
    ~NotificationsOff() { db_.notificationsEnabled = saved_; }
    NotificationsOff(const NotificationsOff&) = delete;
    NotificationsOff& operator=(const NotificationsOff&) = delete;

  private:
    SentenceDatabase& db_;
    bool saved_;
};

// Marks text changes made by the program itself. AfterSentenceTextChange then leaves the state
// flags alone, but the dirty range still grows and watchers are still told.
// BeforeSentenceTextChange does not look at this flag, so its rules still apply.
class SentenceDatabase::ProgrammaticUpdate {
  public:
    explicit ProgrammaticUpdate(SentenceDatabase& db) : db_(db), saved_(db.programmaticUpdate) {
        db.programmaticUpdate = true;
    }
    ~ProgrammaticUpdate() { db_.programmaticUpdate = saved_; }
    ProgrammaticUpdate(const ProgrammaticUpdate&) = delete;
    ProgrammaticUpdate& operator=(const ProgrammaticUpdate&) = delete;

  private:
    SentenceDatabase& db_;
    bool saved_;
};

void SentenceDatabase::HelperMarkerOwner::DidUpdateText(const Led::UpdateInfo&) noexcept {
    // An edit on one side drops word entries on both.
    database_.FlushPendingRemovals(true);
    database_.FlushPendingRemovals(false);
}

SentenceDatabase::SentenceDatabase(SentenceEditQuestions* questions, FailureAlerts* alerts)
    : questions_(questions), alerts_(alerts) {
    sourceStore_.AddMarkerOwner(&sourceOwner_);
    translationStore_.AddMarkerOwner(&translationOwner_);
    // The destructor does not run for an object whose constructor throws, so the owners must be
    // taken out of the stores by hand here.
    try {
        AddFirstSentence();
    } catch (...) {
        translationStore_.RemoveMarkerOwner(&translationOwner_);
        sourceStore_.RemoveMarkerOwner(&sourceOwner_);
        throw;
    }
}

SentenceDatabase::~SentenceDatabase() {
    // Sentence records and queued markers go first, while the owners they were added under are
    // still registered with the stores.
    sentences_.clear();
    pendingSourceRemovals_.clear();
    pendingTranslationRemovals_.clear();
    sourceStore_.RemoveMarkerOwner(&sourceOwner_);
    translationStore_.RemoveMarkerOwner(&translationOwner_);
}

void SentenceDatabase::AddFirstSentence() {
    auto info = std::make_unique<SentenceInfo>(*this);
    // Length 1 over an empty store makes the marker reach one position past the text. The last
    // sentence keeps this form, and RepairSide recognises it by an end beyond the store's length.
    sourceStore_.AddMarker(&info->SourceMarker(), 0, 1, &sourceOwner_);
    translationStore_.AddMarker(&info->TranslationMarker(), 0, 1, &translationOwner_);
    sentences_.push_back(std::move(info));  // on failure the record's markers leave the stores
}

template <class Notify>
void SentenceDatabase::NotifyWatchers(Notify notify) {
    // A watcher may detach itself (or others) while being told.
    const std::vector<SentenceDatabaseWatcher*> snapshot = watchers_;
    // A pointer from the snapshot is compared with the live list before it is used, so a watcher
    // that detached during this round, and may be destroyed, is not called.
    for (SentenceDatabaseWatcher* w : snapshot)
        if (std::find(watchers_.begin(), watchers_.end(), w) != watchers_.end()) notify(*w);
}

// Ask sets asking_ while a question is open. A call that arrives in that time throws, so that
// sentences do not change under an edit still waiting for its answer.
void SentenceDatabase::CheckNotAsking() const {
    if (asking_) throw SentenceDatabaseBusy();
}

// ---- lookups

std::size_t SentenceDatabase::FindByOffset(std::size_t offset, bool sourceSide) const {
    // The last sentence starting at or before offset: the markers tile the store.
    auto start = [&](const std::unique_ptr<SentenceInfo>& s) {
        return sourceSide ? s->GetSourceStart() : s->GetTranslationStart();
    };
    // This finds the first sentence that starts after the offset; the one before it is the answer.
    // With starts 0, 6 and 10, offset 6 stops at index 2 and gives 1, offset 5 gives 0 and offset
    // 99 gives 2. The starts must be in ascending order.
    auto it = std::upper_bound(sentences_.begin(), sentences_.end(), offset,
                               [&](std::size_t value, const std::unique_ptr<SentenceInfo>& s) {
                                   return value < start(s);
                               });
    // The test for the first position keeps the subtraction from wrapping below zero.
    return it == sentences_.begin() ? 0 : static_cast<std::size_t>(it - sentences_.begin()) - 1;
}

std::size_t SentenceDatabase::FindSentenceBySourceOffset(std::size_t offset) const {
    return FindByOffset(offset, true);
}

std::size_t SentenceDatabase::FindSentenceByTranslationOffset(std::size_t offset) const {
    return FindByOffset(offset, false);
}

// A marker that belongs to no sentence yields 0, the same answer as for the first sentence, so
// callers must pass a marker of the given side.
std::size_t SentenceDatabase::IndexOfMarker(const Led::Marker* marker, bool sourceSide) const {
    auto owns = [&](std::size_t i) {
        const SentenceInfo& s = *sentences_[i];
        return (sourceSide ? static_cast<const Led::Marker*>(&s.SourceMarker())
                           : static_cast<const Led::Marker*>(&s.TranslationMarker())) == marker;
    };
    // Near the sentence holding the marker's start first, then everywhere.
    if (marker != nullptr && marker->IsInStore()) {
        const std::size_t near = FindByOffset(marker->GetStart(), sourceSide);
        // With near at 5 this looks at sentences 3 to 7; with near at 2 or less it starts at 0.
        // The full scan below is needed when the marker's position does not lead to its record.
        for (std::size_t i = near > 2 ? near - 2 : 0; i < sentences_.size() && i <= near + 2; ++i)
            if (owns(i)) return i;
    }
    for (std::size_t i = 0; i < sentences_.size(); ++i)
        if (owns(i)) return i;
    return 0;
}

std::size_t SentenceDatabase::IndexOfSourceMarker(const Led::Marker* marker) const {
    return IndexOfMarker(marker, true);
}

std::size_t SentenceDatabase::IndexOfTranslationMarker(const Led::Marker* marker) const {
    return IndexOfMarker(marker, false);
}

// Like the other searches here, this returns the sentence count when nothing is found, so callers
// must compare the result before using it as an index.
std::size_t SentenceDatabase::FindFirstUnlockedFlaggedSentence() const {
    for (std::size_t i = 0; i < sentences_.size(); ++i)
        if (sentences_[i]->Has(SentenceInfo::NeedsScanning) &&
            !sentences_[i]->Has(SentenceInfo::Locked))
            return i;
    return sentences_.size();
}

std::size_t SentenceDatabase::FindNextNeedingTranslation(std::size_t from) const {
    for (std::size_t i = from; i < sentences_.size(); ++i)
        if (sentences_[i]->Has(SentenceInfo::NeedsMachineTranslation) &&
            !sentences_[i]->Has(SentenceInfo::Locked))
            return i;
    return sentences_.size();
}

std::size_t SentenceDatabase::CountNeedingUndefWordScan() const {
    return static_cast<std::size_t>(
        std::count_if(sentences_.begin(), sentences_.end(),
                      [](const auto& s) { return s->Has(SentenceInfo::NeedsUndefWordScan); }));
}

// The search starts past the given index, unlike FindNextNeedingTranslation, which includes it:
// with after at 3, sentence 4 is looked at first. Locked sentences are not skipped.
std::size_t SentenceDatabase::FindNextNeedingUndefWordScan(std::size_t after) const {
    for (std::size_t i = after + 1; i < sentences_.size(); ++i)
        if (sentences_[i]->Has(SentenceInfo::NeedsUndefWordScan)) return i;
    return sentences_.size();
}

void SentenceDatabase::MarkNeedsUndefWordScan(std::size_t index) {
    // A sentence still waiting for scanning is passed over because its end may yet move. The code
    // that sets NeedsScanning clears this flag for the same reason.
    if (index < sentences_.size() && !sentences_[index]->Has(SentenceInfo::NeedsScanning))
        sentences_[index]->Set(SentenceInfo::NeedsUndefWordScan, true);
}

namespace {

// Offsets count when exactly one sentence is selected. A startOffset of -1 means that there is no
// range inside it, and the callers then take the whole sentence.
bool WithinOneSentence(const SentenceSelection& s) {
    return s.sentenceCount == 1 && s.startOffset != -1 && (s.side == 0 || s.side == 1);
}

}  // namespace

std::size_t SentenceDatabase::GetSelectionSourceStart(const SentenceSelection& selection) const {
    // A negative index becomes 0 and one past the end becomes the last sentence. The size minus
    // one relies on the database holding at least one sentence.
    const std::size_t first = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(selection.firstSentence, 0)), sentences_.size() - 1);
    const std::size_t start = sentences_[first]->GetSourceStart();
    if (WithinOneSentence(selection))
        return start + static_cast<std::size_t>(std::max(selection.startOffset, 0));
    return start;
}

std::size_t SentenceDatabase::GetSelectionSourceEnd(const SentenceSelection& selection) const {
    const std::size_t first = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(selection.firstSentence, 0)), sentences_.size() - 1);
    if (WithinOneSentence(selection))
        return sentences_[first]->GetSourceStart() +
               static_cast<std::size_t>(std::max(selection.endOffset, 0));
    // A count below 1 is taken as 1. First sentence 2 with a count of 3 gives last sentence 4, or
    // 3 when there are just four sentences.
    const std::size_t last = std::min<std::size_t>(
        first + static_cast<std::size_t>(std::max(selection.sentenceCount, 1)) - 1,
        sentences_.size() - 1);
    return sentences_[last]->GetSourceEnd();
}

// ---- structure

void SentenceDatabase::ClearUndoHistory() {
    // A sentence border lies in both stores, so both histories are dropped together; older
    // commands refer to the texts as they were divided before.
    sourceUndo_.DiscardAllCommands();
    translationUndo_.DiscardAllCommands();
}

// Cuts one sentence in two on both sides. Splitting the lone sentence ab at offset 1 stores a,
// separator, b: the old marker shrinks to 0..2 and the new one covers 2..4, its last position
// lying past the text. The offsets must lie within the sentence; InsertSentenceEnd clamps them
// first.
void SentenceDatabase::SplitSentence(std::size_t sourceOffset, std::size_t translationOffset,
                                     std::size_t index) {
    NotificationsOff off(*this);
    SentenceInfo& s = *sentences_[index];
    sourceStore_.Replace(sourceOffset, sourceOffset, kSeparatorText);
    // The end is read after the insertion, so it already includes the separator, and before the
    // marker is shortened, which would lose it. The translation side below keeps the same order.
    const std::size_t sourceEnd = s.SourceMarker().GetEnd();
    sourceStore_.SetMarkerRange(&s.SourceMarker(), s.GetSourceStart(), sourceOffset + 1);
    translationStore_.Replace(translationOffset, translationOffset, kSeparatorText);
    const std::size_t translationEnd = s.TranslationMarker().GetEnd();
    translationStore_.SetMarkerRange(&s.TranslationMarker(), s.GetTranslationStart(),
                                     translationOffset + 1);
    auto info = std::make_unique<SentenceInfo>(*this);
    sourceStore_.AddMarker(&info->SourceMarker(), sourceOffset + 1, sourceEnd - (sourceOffset + 1),
                           &sourceOwner_);
    translationStore_.AddMarker(&info->TranslationMarker(), translationOffset + 1,
                                translationEnd - (translationOffset + 1), &translationOwner_);
    // Inserting moves the owning pointers, not the records, so references to SentenceInfo objects
    // held by callers stay valid. The caller sets the flags of the new record.
    sentences_.insert(sentences_.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(info));
}

// Removes the border after a sentence. The record at index goes and the next one survives, taking
// over its start, so the joined sentence keeps the state and attachments of the second. When index
// is the last sentence, the previous record survives and the result is at index - 1.
void SentenceDatabase::JoinWithNext(std::size_t index) {
    if (sentences_.size() < 2) return;  // the only sentence has no end to remove
    NotificationsOff off(*this);
    auto dropSeparator = [](Led::ChunkedArrayTextStore& store, const Led::Marker& m) {
        const std::size_t end = m.GetEnd();
        // The last sentence ends at the store's end and has no separator. Checking the character
        // itself leaves real text alone where a separator has already been lost.
        if (end != store.GetEnd() && end > m.GetStart() && CharAt(store, end - 1) == kSeparator)
            store.Replace(end - 1, end, std::u16string_view());
    };
    SentenceInfo& s = *sentences_[index];
    dropSeparator(sourceStore_, s.SourceMarker());
    dropSeparator(translationStore_, s.TranslationMarker());
    if (index + 1 < sentences_.size()) {
        SentenceInfo& next = *sentences_[index + 1];
        // The surviving marker is stretched back over the first text before the old record is
        // erased, so that the text does not end up without a sentence.
        sourceStore_.SetMarkerStart(&next.SourceMarker(), s.GetSourceStart());
        translationStore_.SetMarkerStart(&next.TranslationMarker(), s.GetTranslationStart());
    } else {
        // The last sentence merges into the one before it.
        SentenceInfo& previous = *sentences_[index - 1];
        // Here the separator between the two texts belongs to the previous sentence, which is why
        // it has to be removed separately.
        dropSeparator(sourceStore_, previous.SourceMarker());
        dropSeparator(translationStore_, previous.TranslationMarker());
        sourceStore_.SetMarkerEnd(&previous.SourceMarker(), sourceStore_.GetEnd());
        translationStore_.SetMarkerEnd(&previous.TranslationMarker(), translationStore_.GetEnd());
    }
    sentences_.erase(sentences_.begin() + static_cast<std::ptrdiff_t>(index));
}

// Returns the index of the second part. The sentence is chosen by the source offset alone, and the
// translation offset is then forced into that same sentence: with a translation running from 10 to
// 14, an offset of 3 becomes 10.
std::size_t SentenceDatabase::InsertSentenceEnd(std::size_t sourceOffset,
                                                std::size_t translationOffset) {
    CheckNotAsking();
    const std::size_t b = FindSentenceBySourceOffset(sourceOffset);
    SentenceInfo& s = *sentences_[b];
    // A split stays inside the sentence's texts on both sides.
    sourceOffset = std::clamp(sourceOffset, s.GetSourceStart(), s.GetSourceEnd());
    translationOffset =
        std::clamp(translationOffset, s.GetTranslationStart(), s.GetTranslationEnd());
    if (notificationsEnabled)
        NotifyWatchers([&](SentenceDatabaseWatcher& w) { w.AboutToInsertSentence(b + 1); });
    {
        NotificationsOff off(*this);
        // Word ranges count from the start of the sentence, so the split offsets are made
        // relative: a split at 25 in a sentence starting at 20 compares against 5. The second part
        // receives no entries.
        s.SetSharedWordEntries(KeepSharedWordEntriesBefore(
            s.GetSharedWordEntries(), static_cast<std::int64_t>(sourceOffset - s.GetSourceStart()),
            static_cast<std::int64_t>(translationOffset - s.GetTranslationStart())));
    }
    SplitSentence(sourceOffset, translationOffset, b);
    if (notificationsEnabled)
        NotifyWatchers([&](SentenceDatabaseWatcher& w) { w.SentenceInserted(b + 1); });
    return b + 1;
}

std::size_t SentenceDatabase::InsertSentenceEndAtSource(std::size_t sourceOffset) {
    const std::size_t b = FindSentenceBySourceOffset(sourceOffset);
    // The whole translation stays with the first part, and the new sentence starts with an empty
    // one.
    return InsertSentenceEnd(sourceOffset, sentences_[b]->GetTranslationEnd());
}

std::size_t SentenceDatabase::InsertEmptySentenceBefore(std::size_t index) {
    SentenceInfo& old = *sentences_.at(index);
    // The old text moves to index + 1 with its state and its attachments.
    const std::uint8_t state = old.state, state2 = old.state2;
    // These are copies because the split below runs at the very start of the sentence, where the
    // entry filter drops the entries that hold words of nonzero length.
    const SharedWordEntries entries = old.GetSharedWordEntries();
    const std::vector<POSSettingEntry> settings = old.GetPOSSettings();
    const std::vector<WordRange> undefined = old.GetUndefinedWords();
    InsertSentenceEnd(old.GetSourceStart(), old.GetTranslationStart());
    NotificationsOff off(*this);
    // The split leaves the old record in front with empty texts, while the new record holds the
    // old text. Attachments and state therefore have to change places, including Locked, which
    // must follow the text it protects.
    SentenceInfo& moved = *sentences_[index + 1];
    moved.SetSharedWordEntries(entries);
    moved.SetPOSSettings(settings);
    moved.SetUndefinedWords(undefined);
    moved.state = state;
    moved.state2 = state2;
    SentenceInfo& empty = *sentences_[index];
    empty.SetSharedWordEntries({});
    empty.SetPOSSettings({});
    empty.SetUndefinedWords({});
    // The state is assigned whole, so no old flag, such as Locked or PostEdited, remains on the
    // empty sentence.
    empty.state = SentenceInfo::NeedsScanning;
    empty.state2 = 0;
    return index;
}

void SentenceDatabase::RemoveSentenceEnd(std::size_t index) {
    CheckNotAsking();
    if (sentences_.size() < 2 || index >= sentences_.size()) return;
    ClearUndoHistory();
    // The flag is read once, so that the messages before and after the join come as a pair.
    const bool notify = notificationsEnabled;
    if (notify)
        NotifyWatchers([&](SentenceDatabaseWatcher& w) { w.AboutToRemoveSentenceEnd(index); });
    JoinWithNext(index);
    // If the last sentence was merged into the one before it, index now lies past the end and no
    // flags are set.
    if (index < sentences_.size()) {
        sentences_[index]->Set(SentenceInfo::NeedsScanning, true);
        sentences_[index]->Set(SentenceInfo::NeedsUndefWordScan, false);
    }
    if (notify) NotifyWatchers([&](SentenceDatabaseWatcher& w) { w.SentenceEndRemoved(index); });
}

// Joins two sentences and merges their flags, where RemoveSentenceEnd alone would leave those of
// the second. The first sentence's attachments are kept because its text stays in front, so a word
// at offset 0 to 3 is still there after the join.
void SentenceDatabase::JoinWithNextKeepingState(std::size_t index) {
    if (index + 1 >= sentences_.size()) return;
    ClearUndoHistory();
    const SentenceInfo& first = *sentences_[index];
    const SentenceInfo& second = *sentences_[index + 1];
    // Everything needed from both records is copied before the join, which destroys the first
    // record; the references first and second must not be used after it.
    const std::uint8_t a = first.state, b = second.state;
    const std::uint8_t a2 = first.state2, b2 = second.state2;
    const SharedWordEntries entries = first.GetSharedWordEntries();
    const std::vector<POSSettingEntry> settings = first.GetPOSSettings();
    const std::vector<WordRange> undefined = first.GetUndefinedWords();
    RemoveSentenceEnd(index);

    SentenceInfo& joined = *sentences_[index];
    {
        NotificationsOff off(*this);
        joined.SetSharedWordEntries(entries);
        joined.SetPOSSettings(settings);
        joined.SetUndefinedWords(undefined);
    }
    using S = SentenceInfo;
    // The merged value replaces the whole state below, including the NeedsScanning flag that
    // RemoveSentenceEnd has just set. The joined sentence needs scanning only if one of the two
    // did.
    std::uint8_t state = b & (S::Locked);  // kept by the surviving record
    state |= (a | b) & (S::NeedsScanning | S::MachineTranslated | S::PostEdited | S::BookMarked);
    state |= a & S::TranslateAsSrc;
    if ((a | b) & S::NeedsMachineTranslation)
        state |= S::NeedsMachineTranslation | S::SrcChangedSinceTrg;
    else
        state |= b & S::SrcChangedSinceTrg;
    // Edited text is not to be replaced by machine output. If the first has
    // NeedsMachineTranslation and the second PostEdited, the result keeps PostEdited and
    // SrcChangedSinceTrg but loses NeedsMachineTranslation.
    if (state & S::PostEdited) state &= static_cast<std::uint8_t>(~S::NeedsMachineTranslation);
    joined.state = state;
    // ManualEndOfSentence comes from the second sentence because its end is the end of the joined
    // one.
    joined.state2 = static_cast<std::uint8_t>((b2 & S::ManualEndOfSentence) |
                                              ((a2 | b2) & S::NeedsUndefWordScan));
}

// Moves the end of a sentence to endOffset, counted from its start, by joining following sentences
// until it is long enough and then splitting off the rest. Returns false for a refused offset and
// true when the end is in place.
bool SentenceDatabase::ApplySentenceEnd(std::size_t index, std::int64_t endOffset) {
    CheckNotAsking();
    // In a source of length 20, a sentence starting at 12 accepts offsets 1 to 8. Zero is refused
    // because it would leave an empty sentence in front.
    if (index >= sentences_.size() || endOffset <= 0 ||
        static_cast<std::uint64_t>(endOffset) >
            sourceStore_.GetLength() - sentences_[index]->GetSourceStart()) {
        std::clog << "sentence database: sentence end " << endOffset << " of sentence " << index
                  << " refused\n";
        return false;
    }
    const std::size_t a = sentences_[index]->GetSourceStart() + static_cast<std::size_t>(endOffset);
    // Joining takes out the separators between the sentences, so the offset counts text without
    // them: with ab, separator, cd, an offset of 4 joins both into abcd and ends it there.
    while (sentences_[index]->GetSourceEnd() < a && index + 1 < sentences_.size())
        JoinWithNextKeepingState(index);
    while (sentences_[index]->GetSourceEnd() <= a && sentences_[index]->IsSourceEmpty() &&
           index + 1 < sentences_.size())
        JoinWithNextKeepingState(index);
    // The end is already where it should be, or no further sentence is left to join, so no split
    // is needed.
    if (sentences_[index]->GetSourceEnd() <= a) {
        sentences_[index]->Set(SentenceInfo::NeedsScanning, false);
        return true;
    }
    ClearUndoHistory();
    // Here the offset lies after the sentence's start and before its end, so the lookup finds this
    // same sentence and the rest becomes index + 1.
    InsertSentenceEndAtSource(a);
    sentences_[index]->Set(SentenceInfo::NeedsScanning, false);
    sentences_[index]->Set(SentenceInfo::NeedsUndefWordScan, false);
    SentenceInfo& next = *sentences_[index + 1];
    // The rest has no translation of its own yet, and where it ends is still unknown, so it must
    // be scanned and translated.
    next.Set(SentenceInfo::NeedsScanning, true);
    next.Set(SentenceInfo::NeedsMachineTranslation, true);
    next.Set(SentenceInfo::NeedsUndefWordScan, false);
    return true;
}

void SentenceDatabase::ApplySentenceEnds(std::size_t firstIndex,
                                         const std::vector<std::int64_t>& ends) {
    // An offset counts from the start of its own sentence, which exists once the end before it is
    // applied. With firstIndex 2 and ends 5 and 7, sentence 2 takes 5 characters and sentence 3
    // the next 7. A refused end does not stop the rest.
    for (std::size_t k = 0; k < ends.size(); ++k) ApplySentenceEnd(firstIndex + k, ends[k]);
}

// Adds a sentence at the end, or fills the last one if it is empty, so the first record goes into
// the initial empty sentence. The returned reference belongs to the database and lasts until that
// sentence is joined away.
SentenceInfo& SentenceDatabase::AppendSentence(const SentenceTransferRecord& record) {
    CheckNotAsking();
    if (!sentences_.back()->IsEmpty())
        SplitSentence(sourceStore_.GetLength(), translationStore_.GetLength(),
                      sentences_.size() - 1);
    ProgrammaticUpdate programmatic(*this);
    SentenceInfo& s = *sentences_.back();
    s.SetSourceText(record.sourceText);
    s.SetPOSSettings(record.posSettings);
    s.SetTranslation(record.translationText, record.sharedWordEntries);
    return s;
}

// Repairs one side of a sentence: stray separators inside it go, and a missing one at its end is
// put in. Returns whether the store was changed.
bool SentenceDatabase::RepairSide(std::size_t index, bool sourceSide) {
    Led::ChunkedArrayTextStore& store = sourceSide ? sourceStore_ : translationStore_;
    auto marker = [&](std::size_t i) -> Led::Marker& {
        return sourceSide ? static_cast<Led::Marker&>(sentences_[i]->SourceMarker())
                          : static_cast<Led::Marker&>(sentences_[i]->TranslationMarker());
    };
    auto lacksSeparator = [&](std::size_t i, bool* changed) {
        Led::Marker& m = marker(i);
        const bool reachesPast = m.GetEnd() > store.GetLength();
        const std::size_t start = m.GetStart();
        const std::size_t end = std::min(m.GetEnd(), store.GetLength());
        // An empty range has no room for a separator, so one is missing unless this is the last
        // sentence.
        if (end <= start) return i + 1 < sentences_.size();
        // Separators inside the range go; the last character is the separator's place.
        const std::u16string text = store.GetText(start, end);
        // Going backwards keeps the offsets still to be visited valid after a removal. For a,
        // separator, b, separator, the loop visits 2, 1 and 0 and removes the one at 1; the final
        // one is left out. For the last sentence the loop covers the final character too.
        for (std::size_t k = reachesPast ? text.size() : text.size() - 1; k-- > 0;) {
            if (text[k] == kSeparator) {
                store.Replace(start + k, start + k + 1, std::u16string_view());
                *changed = true;
            }
        }
        if (reachesPast || i + 1 == sentences_.size()) return false;
        // The end is read again because the removals above have shortened the marker.
        const std::size_t newEnd = m.GetEnd();
        return newEnd == m.GetStart() || CharAt(store, newEnd - 1) != kSeparator;
    };
    auto insertSeparatorAfter = [&](std::size_t i) {
        Led::Marker& next = marker(i + 1);
        const std::size_t at = next.GetStart();
        store.Replace(at, at, kSeparatorText);
        // Both borders are set explicitly, so the separator belongs to sentence i whichever marker
        // the store extended on insertion.
        store.SetMarkerEnd(&marker(i), at + 1);
        store.SetMarkerStart(&next, at + 1);
    };
    bool changed = false;
    if (!lacksSeparator(index, &changed)) return changed;
    // Empty sentences that follow are repaired first, the furthest one first.
    std::size_t last = index;
    while (last + 2 < sentences_.size() && marker(last + 1).GetLength() == 0) ++last;
    // Empty sentences without separators share one start position. Each gets its own separator
    // here, and going from the far end means that the later insertions just push the finished ones
    // along.
    for (std::size_t i = last; i > index; --i) insertSeparatorAfter(i);
    insertSeparatorAfter(index);
    return true;
}

bool SentenceDatabase::RepairSeparators(std::size_t index) {
    if (index >= sentences_.size()) return false;
    NotificationsOff off(*this);
    // Both sides, so that one call leaves the sentence whole.
    const bool source = RepairSide(index, true);
    // Both results are computed before they are combined; a short-circuit between the two calls
    // would skip the translation side whenever the source side changed.
    const bool translation = RepairSide(index, false);
    if (source || translation) ClearUndoHistory();
    return source || translation;
}

void SentenceDatabase::ExtendDirtyRange(std::size_t index) {
    const int i = static_cast<int>(index);
    // A first index of -1 stands for an empty range, and both ends are inclusive: marking 4 and
    // then 2 gives 2 to 4.
    if (dirtyFirst_ < 0) {
        dirtyFirst_ = dirtyLast_ = i;
    } else {
        dirtyFirst_ = std::min(dirtyFirst_, i);
        dirtyLast_ = std::max(dirtyLast_, i);
    }
}

bool SentenceDatabase::RepairDirtySentences() {
    if (dirtyFirst_ < 0) return false;
    const int top = static_cast<int>(sentences_.size()) - 1;
    // Joins may have shortened the list since the range was noted, so both ends are cut to the
    // last sentence.
    const int first = std::min(dirtyFirst_, top), last = std::min(dirtyLast_, top);
    dirtyFirst_ = dirtyLast_ = -1;
    bool changed = false;
    // The repair call stands to the left of the or, so it runs for the whole range even after an
    // earlier change.
    for (int i = first; i <= last; ++i)
        changed = RepairSeparators(static_cast<std::size_t>(i)) || changed;
    // The repairs change the stores themselves, and the callback after a change widens the range
    // even with notifications off. Without this second reset the next call would find work again.
    dirtyFirst_ = dirtyLast_ = -1;
    return changed;
}

// ---- edit rules

void SentenceDatabase::SentenceMarkerAboutToUpdate(const SentenceInfo::SentenceMarker& marker,
                                                   const Led::UpdateInfo& update) {
    if (!notificationsEnabled) return;
    // A change that starts exactly at this marker's end belongs to the sentence starting there,
    // not to this one.
    if (marker.GetEnd() == update.replaceFrom) return;
    const bool isSource = marker.GetOwner() == &sourceOwner_;
    const std::size_t index = IndexOfMarker(&marker, isSource);
    // The listed exceptions are part of the edit protocol and must reach the code that made the
    // change, so they pass unreported. Other failures go to the alerts.
    try {
        BeforeSentenceTextChange(index, isSource, &update);
    } catch (const SentencesChangedException&) {
        throw;
    } catch (const InsertAtEndMovedToStartException&) {
        throw;
    } catch (const SentenceDatabaseBusy&) {
        throw;
    } catch (const SilentErrorException&) {
        throw;
    } catch (...) {
        ReportStandardException(alerts_);
    }
}

void SentenceDatabase::SentenceMarkerDidUpdate(const SentenceInfo::SentenceMarker& marker,
                                               const Led::UpdateInfo& update) noexcept {
    const bool isSource = marker.GetOwner() == &sourceOwner_;
    // The text has already changed, so a failure can no longer cancel the edit. It is logged, and
    // nothing may leave a noexcept function.
    try {
        const std::size_t index = IndexOfMarker(&marker, isSource);
        if (marker.GetEnd() == update.replaceFrom)
            AfterSentenceTextChangeAtEnd(index, isSource);
        else
            AfterSentenceTextChange(index, isSource);
    } catch (const std::exception& e) {
        std::clog << "sentence database: after a change: " << e.what() << '\n';
    } catch (...) {
        std::clog << "sentence database: after a change: unknown failure\n";
    }
}

bool SentenceDatabase::Ask(SentenceEditQuestions::Question question, std::string_view preference) {
    // With nobody to ask, the answer counts as yes.
    if (!questions_) return true;
    // The flag is set in the initializer and cleared by the destructor, so it is also cleared when
    // the question throws.
    struct Asking {
        bool& flag;
        ~Asking() { flag = false; }
    } asking{asking_ = true};
    return questions_->AskBeforeWithPostEdited(question, preference);
}

void SentenceDatabase::BeforeSentenceTextChange(std::size_t index, bool isSource,
                                                const Led::UpdateInfo* change) {
    if (!notificationsEnabled) return;
    CheckNotAsking();
    SentenceInfo& s = *sentences_.at(index);
    // A null change stands for an edit without a text change, such as new POS settings; it cannot
    // count as an insertion.
    const bool pureInsertion = change && change->replaceFrom == change->replaceTo;
    if (s.Has(SentenceInfo::Locked)) {
        // This runs inside the store's change: the split below is a change of its own, made
        // before the store touched anything, and the throw cancels the outer one.
        if (pureInsertion && isSource) {
            // The locked text stays untouched: an insertion at its start gets an empty sentence in
            // front, one at its end gets an empty sentence behind. In an empty locked sentence
            // both positions coincide and the start wins.
            if (change->replaceFrom == s.GetSourceStart()) {
                InsertEmptySentenceBefore(index);
                throw SentencesChangedException();
            }
            if (change->replaceFrom == s.GetSourceEnd()) {
                InsertSentenceEndAtSource(s.GetSourceEnd());
                throw InsertAtEndMovedToStartException();
            }
        }
        throw CannotChangeCuzSentenceLocked();
    }
    // The question comes once per edited translation: after an accepted source change
    // SrcChangedSinceTrg is set, and further typing skips this block.
    if (isSource && s.Has(SentenceInfo::PostEdited) && !s.Has(SentenceInfo::SrcChangedSinceTrg)) {
        if (change && change->replaceFrom == s.GetSourceEnd() && !change->textInserted.empty() &&
            !InsertionContinuesSentence(index, change->textInserted)) {
            InsertSentenceEndAtSource(s.GetSourceEnd());
            // The mark is set after the split, since the split's own callbacks could use it up. It
            // makes the next AfterSentenceTextChange for this index leave the flags alone.
            movedInsertionSentence = static_cast<int>(index);
            throw InsertAtEndMovedToStartException();
        }
        // Typing that arrives while the question is open is held back, then replayed on yes or
        // dropped on no.
        if (questions_) questions_->HoldTypingInEditors();
        if (!Ask(SentenceEditQuestions::kChangePreciousSource,
                 "AskBeforeChangeSrcWhenTrgPrecious")) {
            if (questions_) questions_->DropHeldTyping();
            throw SilentErrorException();
        }
        if (questions_) {
            questions_->ReplayHeldTyping();
            questions_->DropHeldTyping();
        }
    }
    // Watchers are told last, when none of the rules above can refuse the change any more.
    NotifyWatchers([&](SentenceDatabaseWatcher& w) { w.AboutToChangeSentence(index); });
}

void SentenceDatabase::AfterSentenceTextChange(std::size_t index, bool isSource) {
    // The sentence before is marked too, because an edit at the border may have touched its
    // separator. This and the message at the end happen even with notifications off.
    if (index > 0) ExtendDirtyRange(index - 1);
    ExtendDirtyRange(index);
    if (static_cast<int>(index) == movedInsertionSentence) {
        movedInsertionSentence = -1;
    } else if (notificationsEnabled && !programmaticUpdate && index < sentences_.size()) {
        SentenceInfo& s = *sentences_[index];
        if (isSource) {
            s.Set(SentenceInfo::NeedsScanning, true);
            s.Set(SentenceInfo::SrcChangedSinceTrg, true);
            s.Set(SentenceInfo::NeedsMachineTranslation, true);
            s.Set(SentenceInfo::NeedsUndefWordScan, false);
            // New text at the start of a sentence may change where the previous one ends, so that
            // one is scanned again unless it is locked or edited by hand.
            if (index > 0) {
                SentenceInfo& previous = *sentences_[index - 1];
                if (!previous.Has(SentenceInfo::Locked) &&
                    !previous.Has(SentenceInfo::PostEdited)) {
                    previous.Set(SentenceInfo::NeedsScanning, true);
                    previous.Set(SentenceInfo::NeedsUndefWordScan, false);
                }
            }
        } else {
            // An edited translation counts as up to date with the source, so it is no longer
            // queued for the machine.
            s.Set(SentenceInfo::NeedsMachineTranslation, false);
            s.Set(SentenceInfo::SrcChangedSinceTrg, false);
            s.Set(SentenceInfo::PostEdited, true);
        }
    }
    NotifyWatchers([&](SentenceDatabaseWatcher& w) { w.SentenceChanged(index); });
}

bool SentenceDatabase::InsertionContinuesSentence(std::size_t index,
                                                  std::u16string_view insertedText) {
    // Both texts are converted before they are measured, so a.size() and the engine's position
    // count line breaks the same way.
    const std::u16string a = ConvertLFToCRLFNoAdjust(sentences_.at(index)->GetSourceText());
    if (a.empty() || insertedText.empty() || !engine_) return true;
    const std::u16string b = ConvertLFToCRLFNoAdjust(insertedText);
    std::size_t end = 0;
    // An end exactly at the old text's length means that the addition starts a new sentence. With
    // Hi. and an added Yes after a space, an end of 3 gives false and an end of 7 gives true.
    if (engine_->FindFirstSentenceEnd(a + b, &end)) return end != a.size();
    return true;
}

void SentenceDatabase::SetTranslationEngine(IUnknown* engine) {
    // Without an engine InsertionContinuesSentence answers true, so typing at the end of an edited
    // sentence leads to the question instead of a new sentence.
    engine_ = engine ? std::make_unique<EngineSentenceEnd>(engine) : nullptr;
}

void SentenceDatabase::ReplaceTranslation(std::size_t index, std::u16string_view text,
                                          const SharedWordEntries& entries) {
    CheckNotAsking();
    // Separators are repaired first, so that the new text is set within borders that are in order.
    RepairSeparators(index);
    sentences_.at(index)->SetTranslation(text, entries);
}

void SentenceDatabase::SetMachineTranslation(std::size_t index, std::u16string_view text,
                                             const SharedWordEntries& entries) {
    CheckNotAsking();
    SentenceInfo& s = *sentences_.at(index);
    // A locked sentence is skipped without an error, so callers cannot tell from the return that
    // nothing was set.
    if (s.Has(SentenceInfo::Locked)) return;
    {
        // Without this scope the replacement would be taken for a hand edit, and the callback
        // would set PostEdited.
        ProgrammaticUpdate programmatic(*this);
        ReplaceTranslation(index, text, entries);
    }
    s.Set(SentenceInfo::MachineTranslated, true);
    s.Set(SentenceInfo::PostEdited, false);
    s.Set(SentenceInfo::NeedsMachineTranslation, false);
    s.Set(SentenceInfo::SrcChangedSinceTrg, false);
    // Undo must not bring back an older translation under the flags just set.
    ClearUndoHistory();
}

void SentenceDatabase::SetArrivingTranslation(std::size_t index, std::u16string_view text,
                                              const SharedWordEntries& entries,
                                              SentenceEditQuestions::Question question,
                                              std::string_view preference) {
    CheckNotAsking();
    SentenceInfo& s = *sentences_.at(index);
    // The question protects an edited translation that is still current. One already waiting for
    // machine translation is replaced without asking.
    if (s.Has(SentenceInfo::PostEdited) && !s.Has(SentenceInfo::NeedsMachineTranslation) &&
        !Ask(question, preference))
        throw SilentErrorException();
    {
        ProgrammaticUpdate programmatic(*this);
        ReplaceTranslation(index, text, entries);
    }
    s.Set(SentenceInfo::MachineTranslated, true);
    // Unlike machine output, this text counts as edited, so a second arrival for the same sentence
    // asks before replacing it.
    s.Set(SentenceInfo::PostEdited, true);
    s.Set(SentenceInfo::NeedsMachineTranslation, false);
    s.Set(SentenceInfo::SrcChangedSinceTrg, false);
}

void SentenceDatabase::SetFuzzyEditorTranslation(std::size_t index, std::u16string_view text,
                                                 const SharedWordEntries& entries) {
    SetArrivingTranslation(index, text, entries, SentenceEditQuestions::kOverwritePreciousFuzzy,
                           "AskBeforeAllowTranslateToOverwritePreciousFuzzyEd");
}

void SentenceDatabase::SetAlternateTranslation(std::size_t index, std::u16string_view text,
                                               const SharedWordEntries& entries) {
    SetArrivingTranslation(index, text, entries, SentenceEditQuestions::kOverwritePreciousAlternate,
                           "AskBeforeAllowTranslateToOverwritePreciousAltTrans");
}

void SentenceDatabase::SetSentencePOSSettings(std::size_t index,
                                              const std::vector<POSSettingEntry>& settings) {
    // New settings are treated as a source change and pass the same rules: a locked sentence
    // throws, an edited translation brings up the question, and afterwards the sentence needs
    // scanning and translation again.
    BeforeSentenceTextChange(index, true, nullptr);
    sentences_.at(index)->SetPOSSettings(settings);
    AfterSentenceTextChange(index, true);
}

// ---- attachments waiting for removal

void SentenceDatabase::QueueRemoval(bool sourceSide, std::unique_ptr<Led::Marker> marker) {
    if (!marker) return;
    Led::ChunkedArrayTextStore& store = sourceSide ? sourceStore_ : translationStore_;
    // The marker is merely pre-removed here. The queue owns it until FlushPendingRemovals, because
    // the store still refers to it.
    if (marker->IsInStore() && !marker->IsPreRemoved()) store.PreRemoveMarker(marker.get());
    (sourceSide ? pendingSourceRemovals_ : pendingTranslationRemovals_)
        .push_back(std::move(marker));
}

void SentenceDatabase::FlushPendingRemovals(bool sourceSide) {
    auto& pending = sourceSide ? pendingSourceRemovals_ : pendingTranslationRemovals_;
    if (pending.empty()) return;
    Led::ChunkedArrayTextStore& store = sourceSide ? sourceStore_ : translationStore_;
    std::vector<Led::Marker*> inStore;
    for (const auto& m : pending)
        if (m->IsInStore()) inStore.push_back(m.get());
    // Markers leave the store before the queue destroys them; the other way round the store would
    // keep pointers to freed objects.
    if (!inStore.empty()) store.RemoveMarkers(inStore.data(), inStore.size());
    pending.clear();
}

// ---- invariants

std::string CheckSentenceDatabaseInvariants(const SentenceDatabase& database) {
    // Returns an empty string when everything holds, otherwise a description of the first rule
    // found broken.
    const std::size_t count = database.GetSentenceCount();
    if (count == 0) return "no sentence";
    for (bool source : {true, false}) {
        const char* side = source ? "source" : "translation";
        const Led::ChunkedArrayTextStore& store =
            source ? database.SourceStore() : database.TranslationStore();
        const std::u16string text = store.GetText();
        const auto separators =
            static_cast<std::size_t>(std::count(text.begin(), text.end(), kSeparator));
        if (separators != count - 1)
            return std::string(side) + ": " + std::to_string(separators) + " separators for " +
                   std::to_string(count) + " sentences";
        std::size_t expectedStart = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const SentenceInfo& s = database.GetSentence(i);
            const Led::Marker& m = source ? static_cast<const Led::Marker&>(s.SourceMarker())
                                          : static_cast<const Led::Marker&>(s.TranslationMarker());
            const std::string where = std::string(side) + " sentence " + std::to_string(i);
            if (!m.IsInStore()) return where + ": marker not in the store";
            // Sentences must leave no gap and no overlap. For ab, separator, c the markers are
            // 0..3 and 3..5, the last one reaching one position past the text.
            if (m.GetStart() != expectedStart)
                return where + ": does not start where the last ended";
            if (i + 1 < count && (m.GetEnd() <= m.GetStart() || m.GetEnd() > text.size() ||
                                  text[m.GetEnd() - 1] != kSeparator))
                return where + ": does not end with its separator";
            expectedStart = m.GetEnd();
        }
        if (expectedStart != store.GetEnd())
            return std::string(side) + ": last sentence ends early";
    }
    return {};
}
