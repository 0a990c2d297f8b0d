/*
 * Keeps one sentence pair's text and annotations as spans in two text stores, one for the source
 * and one for the translation. Text getters read a store through the sentence marker and strip the
 * separator; text setters replace just the part before it. Word entries, POS settings and
 * undefined words become markers when set and turn back into sentence-relative ranges when read.
 * On an edit, sentence markers inform the database, while annotation markers may ask their record
 * to drop them. Dropped and replaced markers go to the database's removal queue, which the
 * annotation setters flush before they return.
 */
#include "translation-editor/sentences/sentence_info.h"

#include <algorithm>
#include <iostream>

#include "translation-editor/sentences/sentence_database.h"

namespace {

// Closes a sentence's span in both stores, so it must not occur inside a text; the text setters
// strip it from what they are given.
constexpr char16_t kSeparator = u'\0';

bool IsLeadingWhitespace(char16_t c) { return c == 9 || c == 10 || c == 13 || c == 32; }

// The last sentence's marker ends one position past the store's text, so its end has to be clipped
// before reading. With a store of 5 characters and a marker over [3, 6), the result is 5.
std::size_t ClippedEnd(const Led::Marker& marker, const Led::ChunkedArrayTextStore& store) {
    return std::min(marker.GetEnd(), store.GetLength());
}

// Gives the end without the separator. For "ab" plus separator at [0, 3) the result is 2. For a
// last sentence "cd" at [3, 6) in a store of length 5, the clipped end is 5, the character before
// it is 'd', and the result stays 5.
std::size_t TextEnd(const Led::Marker& marker, const Led::ChunkedArrayTextStore& store) {
    const std::size_t start = marker.GetStart();
    std::size_t end = ClippedEnd(marker, store);
    // An empty clipped span has no last character. Without this test, end - 1 would hit the
    // previous sentence's separator and move the end before the start, or wrap around at position
    // 0.
    if (end > start) {
        char16_t last = 0;
        store.CopyOut(end - 1, 1, &last);
        if (last == kSeparator) --end;
    }
    return end;
}

// Cuts at the first separator, whereas TextEnd looks at the last character alone; a span with a
// separator inside gives a text shorter than end minus start.
std::u16string CutAtSeparator(std::u16string text) {
    const std::size_t at = text.find(kSeparator);
    if (at != std::u16string::npos) text.resize(at);
    return text;
}

std::u16string WithoutSeparators(std::u16string_view text) {
    std::u16string out(text);
    std::erase(out, kSeparator);
    return out;
}

void LogDroppedRanges(const char* what, std::size_t count) {
    if (count > 0)
        std::clog << "sentence database: dropped " << count << ' ' << what
                  << " outside their sentence\n";
}

}  // namespace

// Runs before the text changes and, unlike DidUpdateText, is not noexcept, so an exception from
// the database's handler can leave it.
void SentenceInfo::SentenceMarker::AboutToUpdateText(const Led::UpdateInfo& update) {
    info_.Database().SentenceMarkerAboutToUpdate(*this, update);
}

// The override is noexcept: an exception escaping from the database's handler would end the
// program.
void SentenceInfo::SentenceMarker::DidUpdateText(const Led::UpdateInfo& update) noexcept {
    info_.Database().SentenceMarkerDidUpdate(*this, update);
}

// A POS setting survives edits as long as some of its text is left; the record gives it up once
// the marker has shrunk to nothing.
void SentenceInfo::POSSettingInfoMarker::DidUpdateText(const Led::UpdateInfo&) noexcept {
    if (GetLength() == 0) info_.RemovePOSSettingMarker(this);
}

void SentenceInfo::UndefWordInfoMarker::DidUpdateText(const Led::UpdateInfo&) noexcept {
    if (GetLength() == 0) info_.RemoveUndefWordMarker(this);
}

// Has no length test, unlike the two markers above: one update reported to a word's marker drops
// the whole entry, unless the database has notifications switched off.
void SentenceInfo::DictSourceInfoMarker::DidUpdateText(const Led::UpdateInfo&) noexcept {
    info_.DropSharedWordEntryOfMarker(this);
}

SentenceInfo::SentenceInfo(SentenceDatabase& database)
    : database_(database), sourceMarker_(*this), translationMarker_(*this) {}

SentenceInfo::~SentenceInfo() = default;

// Copies flags only, neither text nor markers. The mask 0x03 covers both State2Bit values: with
// state2 at 0x01 here and 0x02 in the other record, the result is 0x02. A further State2Bit is
// copied only if the mask is widened.
void SentenceInfo::CopyStateFrom(const SentenceInfo& other) {
    state = other.state;
    state2 = static_cast<std::uint8_t>((state2 & ~0x03) | (other.state2 & 0x03));
}

std::size_t SentenceInfo::GetSourceEnd() const {
    return TextEnd(sourceMarker_, database_.SourceStore());
}

std::size_t SentenceInfo::GetTranslationEnd() const {
    return TextEnd(translationMarker_, database_.TranslationStore());
}

std::u16string SentenceInfo::GetSourceText() const {
    return CutAtSeparator(database_.SourceStore().GetText(
        GetSourceStart(), ClippedEnd(sourceMarker_, database_.SourceStore())));
}

std::u16string SentenceInfo::GetTranslationText() const {
    return CutAtSeparator(database_.TranslationStore().GetText(
        GetTranslationStart(), ClippedEnd(translationMarker_, database_.TranslationStore())));
}

// With the sentence at 20, start 3 and length 4 read [23, 27). A range that runs over the
// separator is cut there, so the next sentence's text does not leak in.
std::u16string SentenceInfo::GetSourceTextRange(std::size_t start, std::size_t length) const {
    const std::size_t from = GetSourceStart() + start;
    return CutAtSeparator(database_.SourceStore().GetText(from, from + length));
}

std::u16string SentenceInfo::GetTranslationTextRange(std::size_t start, std::size_t length) const {
    const std::size_t from = GetTranslationStart() + start;
    return CutAtSeparator(database_.TranslationStore().GetText(from, from + length));
}

void SentenceInfo::SetSourceText(std::u16string_view text) {
    const std::u16string clean = WithoutSeparators(text);
    // The comparison uses the cleaned text, so input that differs from the present text by
    // separators alone starts no edit in the store.
    if (clean == GetSourceText()) return;
    // Everything but the separator (or the end position of the last sentence).
    database_.SourceStore().Replace(GetSourceStart(), sourceMarker_.GetEnd() - 1, clean);
}

// The text has to go in before the entries, because their ranges are checked against the text in
// the store and their markers are placed in it. Offsets count in the text without separators. The
// entries are replaced even when the text is unchanged.
void SentenceInfo::SetTranslation(std::u16string_view text, const SharedWordEntries& entries) {
    const std::u16string clean = WithoutSeparators(text);
    if (clean != GetTranslationText())
        database_.TranslationStore().Replace(GetTranslationStart(), translationMarker_.GetEnd() - 1,
                                             clean);
    SetSharedWordEntries(entries);
}

// Two empty texts count as blank, since all_of holds for an empty range. The character set is
// wider than IsLeadingWhitespace: a sentence of U+3000 alone is blank, yet its leading whitespace
// count is 0.
bool SentenceInfo::IsBlank() const {
    auto blank = [](const std::u16string& text) {
        return std::all_of(text.begin(), text.end(), [](char16_t c) {
            return IsLeadingWhitespace(c) || c == 11 || c == 12 || c == 0x3000 || c == 0xA0;
        });
    };
    return blank(GetSourceText()) && blank(GetTranslationText());
}

// Reads the span with its separator still in place; the separator is not whitespace here, so the
// count cannot run past it.
std::size_t SentenceInfo::CountLeadingSourceWhitespace() const {
    const std::u16string text = database_.SourceStore().GetText(
        GetSourceStart(), ClippedEnd(sourceMarker_, database_.SourceStore()));
    std::size_t n = 0;
    while (n < text.size() && IsLeadingWhitespace(text[n])) ++n;
    return n;
}

std::size_t SentenceInfo::CountLeadingTranslationWhitespace() const {
    const std::u16string text = database_.TranslationStore().GetText(
        GetTranslationStart(), ClippedEnd(translationMarker_, database_.TranslationStore()));
    std::size_t n = 0;
    while (n < text.size() && IsLeadingWhitespace(text[n])) ++n;
    return n;
}

std::u16string SentenceInfo::GetSourceTextWithoutLeadingWhitespace() const {
    std::u16string text = GetSourceText();
    // Two spaces followed by "ab" give a count of 2 and leave "ab"; a text of such whitespace
    // alone becomes empty.
    text.erase(0, std::min(text.size(), CountLeadingSourceWhitespace()));
    return text;
}

std::u16string SentenceInfo::GetTranslationTextWithoutLeadingWhitespace() const {
    std::u16string text = GetTranslationText();
    text.erase(0, std::min(text.size(), CountLeadingTranslationWhitespace()));
    return text;
}

// Signed 64-bit arithmetic lets negative input be recognised and keeps the sum of two 32-bit
// values from overflowing. In a text of 5 characters, start 3 with length 2 fits, start 4 with
// length 2 does not, and length 0 at start 5 does.
bool SentenceInfo::FitsText(std::int64_t start, std::int64_t length, bool sourceSide) const {
    const std::int64_t textLength =
        sourceSide ? static_cast<std::int64_t>(GetSourceEnd() - GetSourceStart())
                   : static_cast<std::int64_t>(GetTranslationEnd() - GetTranslationStart());
    return start >= 0 && length >= 0 && start + length <= textLength;
}

template <class M>
void SentenceInfo::QueueAll(std::vector<std::unique_ptr<M>>& markers, bool sourceSide) {
    // Ownership passes to the database instead of ending here, because a store has been given the
    // marker's address. The moves leave null pointers behind, which the clear then removes.
    for (auto& marker : markers) database_.QueueRemoval(sourceSide, std::move(marker));
    markers.clear();
}

// Ranges are worked out from the markers at each call, so they follow earlier edits. A marker at
// 24 with length 3, in a sentence that starts at 20, gives {4, 3}.
SharedWordEntries SentenceInfo::GetSharedWordEntries() const {
    SharedWordEntries out;
    out.reserve(wordEntries_.size());
    const auto source = static_cast<std::int64_t>(GetSourceStart());
    const auto target = static_cast<std::int64_t>(GetTranslationStart());
    for (const WordEntry& e : wordEntries_) {
        SharedWordEntry entry = e.attributes;
        entry.sourceRanges.clear();
        entry.targetRanges.clear();
        for (const auto& m : e.sourceWords)
            entry.sourceRanges.push_back({static_cast<std::int32_t>(m->GetStart() - source),
                                          static_cast<std::int32_t>(m->GetLength())});
        for (const auto& m : e.targetWords)
            entry.targetRanges.push_back({static_cast<std::int32_t>(m->GetStart() - target),
                                          static_cast<std::int32_t>(m->GetLength())});
        out.push_back(std::move(entry));
    }
    return out;
}

// Replaces the whole list, so an empty argument clears it. An entry is taken or dropped as a unit:
// one range outside its side's text discards it, while an entry without ranges passes.
void SentenceInfo::SetSharedWordEntries(const SharedWordEntries& entries) {
    for (WordEntry& e : wordEntries_) {
        QueueAll(e.sourceWords, true);
        QueueAll(e.targetWords, false);
    }
    wordEntries_.clear();
    std::size_t dropped = 0;
    for (const SharedWordEntry& given : entries) {
        const bool fits =
            std::all_of(given.sourceRanges.begin(), given.sourceRanges.end(),
                        [&](const WordRange& r) { return FitsText(r.start, r.length, true); }) &&
            std::all_of(given.targetRanges.begin(), given.targetRanges.end(),
                        [&](const WordRange& r) { return FitsText(r.start, r.length, false); });
        if (!fits) {
            ++dropped;
            continue;
        }
        WordEntry entry;
        entry.attributes = given;
        // From here on the markers hold the positions; numbers kept beside them would go stale
        // with an edit earlier in the sentence.
        entry.attributes.sourceRanges.clear();
        entry.attributes.targetRanges.clear();
        for (const WordRange& r : given.sourceRanges) {
            // Each marker gets its own heap object because the store keeps working with its
            // address, which must not change when the vector grows. For a sentence at 20, the
            // range {4, 3} marks [24, 27).
            auto marker = std::make_unique<DictSourceInfoMarker>(*this);
            database_.SourceStore().AddMarker(marker.get(), GetSourceStart() + r.start, r.length,
                                              &database_.SourceOwner());
            entry.sourceWords.push_back(std::move(marker));
        }
        for (const WordRange& r : given.targetRanges) {
            auto marker = std::make_unique<DictSourceInfoMarker>(*this);
            database_.TranslationStore().AddMarker(marker.get(), GetTranslationStart() + r.start,
                                                   r.length, &database_.TranslationOwner());
            entry.targetWords.push_back(std::move(marker));
        }
        wordEntries_.push_back(std::move(entry));
    }
    LogDroppedRanges("word entries", dropped);
    // Word entries have markers in both stores, so both sides are flushed; the other two
    // annotation setters touch the source alone.
    database_.FlushPendingRemovals(true);
    database_.FlushPendingRemovals(false);
}

std::vector<POSSettingEntry> SentenceInfo::GetPOSSettings() const {
    std::vector<POSSettingEntry> out;
    for (const auto& m : posSettings_)
        out.push_back({static_cast<std::int32_t>(m->GetStart() - GetSourceStart()),
                       static_cast<std::int32_t>(m->GetLength()), m->posName});
    return out;
}

// Each setting has a single range and is judged by itself: one that does not fit is left out and
// the others still go in.
void SentenceInfo::SetPOSSettings(const std::vector<POSSettingEntry>& settings) {
    QueueAll(posSettings_, true);
    std::size_t dropped = 0;
    for (const POSSettingEntry& s : settings) {
        if (!FitsText(s.start, s.length, true)) {
            ++dropped;
            continue;
        }
        auto marker = std::make_unique<POSSettingInfoMarker>(*this, s.posName);
        database_.SourceStore().AddMarker(marker.get(), GetSourceStart() + s.start, s.length,
                                          &database_.SourceOwner());
        posSettings_.push_back(std::move(marker));
    }
    LogDroppedRanges("POS settings", dropped);
    database_.FlushPendingRemovals(true);
}

std::vector<WordRange> SentenceInfo::GetUndefinedWords() const {
    std::vector<WordRange> out;
    for (const auto& m : undefinedWords_)
        out.push_back({static_cast<std::int32_t>(m->GetStart() - GetSourceStart()),
                       static_cast<std::int32_t>(m->GetLength())});
    return out;
}

void SentenceInfo::SetUndefinedWords(const std::vector<WordRange>& words) {
    QueueAll(undefinedWords_, true);
    std::size_t dropped = 0;
    for (const WordRange& w : words) {
        if (!FitsText(w.start, w.length, true)) {
            ++dropped;
            continue;
        }
        auto marker = std::make_unique<UndefWordInfoMarker>(*this);
        database_.SourceStore().AddMarker(marker.get(), GetSourceStart() + w.start, w.length,
                                          &database_.SourceOwner());
        undefinedWords_.push_back(std::move(marker));
    }
    LogDroppedRanges("undefined words", dropped);
    // The scan counts as done even if the list was empty or some of its ranges were dropped.
    Set(NeedsUndefWordScan, false);
    database_.FlushPendingRemovals(true);
}

namespace {

// Matches by address and hands ownership to the caller. An unknown marker gives null, which makes
// the callers do nothing.
template <class M>
std::unique_ptr<M> TakeMarker(std::vector<std::unique_ptr<M>>& markers, const Led::Marker* m) {
    auto it = std::find_if(markers.begin(), markers.end(),
                           [&](const std::unique_ptr<M>& p) { return p.get() == m; });
    if (it == markers.end()) return nullptr;
    std::unique_ptr<M> taken = std::move(*it);
    // The moved-from slot must go, as the getters dereference every element.
    markers.erase(it);
    return taken;
}

}  // namespace

// Reached from the marker's own DidUpdateText, so the marker is passed to the queue rather than
// destroyed while its method is still running. No flush is made here for the same reason.
void SentenceInfo::RemovePOSSettingMarker(Led::Marker* marker) {
    if (auto taken = TakeMarker(posSettings_, marker))
        database_.QueueRemoval(true, std::move(taken));
}

void SentenceInfo::RemoveUndefWordMarker(Led::Marker* marker) {
    if (auto taken = TakeMarker(undefinedWords_, marker))
        database_.QueueRemoval(true, std::move(taken));
}

void SentenceInfo::DropSharedWordEntryOfMarker(Led::Marker* marker) {
    // With notifications off, an update leaves the entry and its markers in place.
    if (!database_.notificationsEnabled) return;
    auto holds = [&](const WordEntry& e) {
        auto is = [&](const std::unique_ptr<DictSourceInfoMarker>& p) { return p.get() == marker; };
        return std::any_of(e.sourceWords.begin(), e.sourceWords.end(), is) ||
               std::any_of(e.targetWords.begin(), e.targetWords.end(), is);
    };
    auto it = std::find_if(wordEntries_.begin(), wordEntries_.end(), holds);
    if (it == wordEntries_.end()) return;
    // The entry's other words go along with the one that was notified. They must be queued before
    // the erase, which would otherwise destroy the markers.
    QueueAll(it->sourceWords, true);
    QueueAll(it->targetWords, false);
    wordEntries_.erase(it);
}
