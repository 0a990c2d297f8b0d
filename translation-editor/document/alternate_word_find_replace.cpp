/*
 * Prepares the alternatives of a word for display and puts a chosen one into the word's
 * occurrences throughout a document. The search walks the sentences and their word entries in
 * source order, selects a match in the view and records its document source offset in found_.
 * Replace uses up that offset: it has the engine regenerate the sentence, stores the result and
 * clears the offset. FindNext continues from the offset, and ReplaceAll alternates FindFrom and
 * Replace while keeping its own start, because Replace clears the shared one.
 */
#include "translation-editor/document/alternate_word_find_replace.h"

#include <algorithm>

#include "translation-editor/document/translator_assistant_doc.h"

namespace {

// A range that starts outside the text gives an empty string, a negative length counts as 0, and
// substr cuts a length that runs past the end. In "red car. " the range {4, 3} gives "car".
std::u16string TextRange(const std::u16string& text, const WordRange& range) {
    if (range.start < 0 || static_cast<std::size_t>(range.start) > text.size()) return {};
    return text.substr(static_cast<std::size_t>(range.start),
                       static_cast<std::size_t>(std::max(range.length, 0)));
}

// Entries in the order of their first source range; entries of more or fewer than one source
// range go last, so that the order stays strict and weak.
SharedWordEntries InSourceOrder(SharedWordEntries entries) {
    // FindFrom relies on this order: it looks for the first entry at or after an offset and takes
    // the ones behind it as later words.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SharedWordEntry& a, const SharedWordEntry& b) {
                         const bool singleA = a.sourceRanges.size() == 1;
                         const bool singleB = b.sourceRanges.size() == 1;
                         if (singleA != singleB) return singleA;
                         if (!singleA) return false;
                         const WordRange& ra = a.sourceRanges.front();
                         const WordRange& rb = b.sourceRanges.front();
                         if (ra.start != rb.start) return ra.start < rb.start;
                         // Of two entries with the same start the longer goes first, so {0, 7}
                         // comes before {0, 3}.
                         return ra.length > rb.length;
                     });
    return entries;
}

}  // namespace

AlternateWordEntry MakeAlternateWordRecord(const SharedWordEntry& entry,
                                           const SentenceInfo& sentence) {
    AlternateWordEntry record;
    record.enabled = true;
    // The text, part-of-speech and dictionary fields are left at their defaults, but the record is
    // still enabled.
    if (entry.sourceRanges.empty() || entry.targetRanges.empty()) return record;
    record.sourceText = TextRange(sentence.GetSourceText(), entry.sourceRanges.front());
    record.targetText = TextRange(sentence.GetTranslationText(), entry.targetRanges.front());
    record.sourcePos = entry.GetSourcePOS();
    record.targetPos = entry.GetTargetPOS();
    record.dictWordLen = entry.GetDictWordLen();
    record.dictId = entry.GetDictID();
    return record;
}

PreparedAlternateWords PrepareAlternateWords(const AlternateWordsInfoHelper* info,
                                             const AlternateWordEntry& query, bool unique) {
    PreparedAlternateWords out;
    if (!info) return out;
    // The raw entries are read first, each needed below for its enabled flag and source text. If
    // reading fails at entry 3, entries 0 to 2 are still prepared.
    std::vector<AlternateWordEntry> all;
    try {
        const int count = static_cast<int>(info->GetCount());
        for (int k = 0; k < count; ++k) all.push_back(info->GetEntry(k));
    } catch (...) {
    }
    for (std::size_t k = 0; k < all.size(); ++k) {
        // One try for each alternative, so that a failing inflection costs only its own line.
        try {
            AlternateWordEntry result =
                info->GenerateChosenInflection(query, static_cast<int>(k), false);
            // The flag comes from the engine's raw entry, not from the generated inflection.
            result.enabled = all[k].enabled;
            if (result.targetText.empty()) continue;
            // Only the inflected translation is compared; of two alternatives with the same text
            // but different sources or dictionaries the first is kept.
            if (unique && std::any_of(out.alternatives.begin(), out.alternatives.end(),
                                      [&](const AlternateWordEntry& kept) {
                                          return kept.targetText == result.targetText;
                                      }))
                continue;
            // The list shows the alternative's own source when it is another word.
            result.sourceText = all[k].sourceText;
            // Both vectors grow together, so position i in one belongs to position i in the other.
            // If alternative 0 was left out, position 0 holds engine index 1.
            out.alternatives.push_back(std::move(result));
            out.indexes.push_back(static_cast<int>(k));
        } catch (...) {
        }
    }
    return out;
}

std::u16string AlternateWordLine(const AlternateWordEntry& alternative,
                                 const AlternateWordEntry& query,
                                 const std::u16string& dictionaryName) {
    std::u16string line = alternative.targetText;
    if (!alternative.sourceText.empty() && alternative.sourceText != query.sourceText)
        line += u" (" + alternative.sourceText + u")";
    if (!dictionaryName.empty()) line += u" {" + dictionaryName + u"}";
    return line;
}

AltWordFindReplace::AltWordFindReplace(TranslatorAssistantDoc& document,
                                       AlternateWordsInfoHelper alternatives,
                                       AlternateWordEntry word, int alternative)
    : document_(document),
      alternatives_(std::move(alternatives)),
      word_(std::move(word)),
      alternative_(alternative) {}

std::u16string AltWordFindReplace::AlternativeTranslation() const {
    try {
        // This is the raw entry's translation, not the inflected text that the dialog's lines
        // show.
        if (alternative_ >= 0 && static_cast<UINT>(alternative_) < alternatives_.GetCount())
            return alternatives_.GetEntry(alternative_).targetText;
    } catch (...) {
    }
    return {};
}

void AltWordFindReplace::SetFoundPositionToSelection(const SentenceSelection& selection) {
    const SentenceDatabase& database = document_.Sentences();
    // A selection that names no existing sentence leaves the found position as it was.
    if (selection.side == 3 || selection.firstSentence < 0 ||
        static_cast<std::size_t>(selection.firstSentence) >= database.GetSentenceCount())
        return;
    const SentenceInfo& sentence =
        database.GetSentence(static_cast<std::size_t>(selection.firstSentence));
    std::int64_t position = static_cast<std::int64_t>(sentence.GetSourceStart());
    if (selection.startOffset != -1) {
        // A source offset can be added directly, even in the middle of a word, since Replace looks
        // up the word around it. A translation offset has to go through the word entry to its
        // source start; without such an entry the sentence start is used.
        if (selection.side == 0) {
            position += selection.startOffset;
        } else if (const auto entry = FindWordEntryAt(sentence.GetSharedWordEntries(),
                                                      selection.startOffset, false)) {
            const SharedWordEntries entries = sentence.GetSharedWordEntries();
            if (!entries[*entry].sourceRanges.empty())
                position += entries[*entry].sourceRanges.front().start;
        }
    }
    found_ = position;
}

bool AltWordFindReplace::FindFrom(bool wrap, std::int64_t position,
                                  const std::u16string& translation, bool* wrapped) {
    SentenceDatabase& database = document_.Sentences();
    const std::size_t count = database.GetSentenceCount();
    if (wrapped) *wrapped = false;
    if (count == 0) return false;
    std::size_t i = database.FindSentenceBySourceOffset(
        static_cast<std::size_t>(std::max<std::int64_t>(position, 0)));
    // A position behind the last sentence still searches that one; the large offset then passes
    // over its words, and the search goes on to wrap or end.
    if (i >= count) i = count - 1;
    std::int64_t offset =
        position - static_cast<std::int64_t>(database.GetSentence(i).GetSourceStart());
    bool hasWrapped = false;
    const bool matchAny = translation.empty();
    for (;;) {
        const SentenceInfo& sentence = database.GetSentence(i);
        const SharedWordEntries entries = InSourceOrder(sentence.GetSharedWordEntries());
        // Entries with several source ranges or none are never the starting point, though they may
        // follow it, being sorted to the end.
        auto from = std::find_if(entries.begin(), entries.end(), [&](const SharedWordEntry& e) {
            return e.sourceRanges.size() == 1 && e.sourceRanges.front().start >= offset;
        });
        for (auto it = from; it != entries.end(); ++it) {
            AlternateWordEntry record = MakeAlternateWordRecord(*it, sentence);
            // The engine's list decides whether the word matches; the exact comparison of
            // translations below is an extra condition.
            if (!alternatives_.CheckWordMatches(record, matchAny, false)) continue;
            if (!matchAny && record.targetText != translation) continue;
            if (it->sourceRanges.empty()) continue;
            const WordRange& source = it->sourceRanges.front();
            if (!it->targetRanges.empty()) {
                const WordRange& target = it->targetRanges.front();
                document_.UserInterface().SelectTranslationRange(
                    i, static_cast<std::size_t>(target.start),
                    static_cast<std::size_t>(target.start + target.length));
            }
            document_.UserInterface().SelectSourceRange(
                i, static_cast<std::size_t>(source.start),
                static_cast<std::size_t>(source.start + source.length));
            // Set only on a match, so a failed search keeps the previous position.
            found_ = static_cast<std::int64_t>(sentence.GetSourceStart()) + source.start;
            if (wrapped) *wrapped = hasWrapped;
            return true;
        }
        ++i;
        // The offset applies to the first sentence alone; the ones after it are searched from
        // their beginning.
        offset = 0;
        // The wrap happens once and then runs through to the end again. With three sentences and a
        // start in the last, the order is 2, 0, 1, 2, which also reaches words ahead of the start
        // and can return the starting word itself.
        if (i == count && wrap && !hasWrapped) {
            hasWrapped = true;
            i = 0;
        }
        if (i >= count) return false;
    }
}

bool AltWordFindReplace::FindNext(bool stopAtEnd, bool matchTranslation) {
    std::int64_t start = 0;
    if (found_ == kNotFound) {
        const SentenceSelection selection = document_.UserInterface().CurrentSelection();
        const SentenceDatabase& database = document_.Sentences();
        if (selection.side != 3 && selection.firstSentence >= 0 &&
            static_cast<std::size_t>(selection.firstSentence) < database.GetSentenceCount()) {
            start = static_cast<std::int64_t>(
                database.GetSentence(static_cast<std::size_t>(selection.firstSentence))
                    .GetSourceStart());
            // Only an offset on the source side within one sentence refines the start; otherwise
            // the search begins at the start of the first selected sentence.
            if (selection.side == 0 && selection.sentenceCount == 1 && selection.startOffset != -1)
                start += selection.startOffset;
        }
    } else {
        // One past the last word's start, so that it is not found again: after a word at 4 the
        // search asks for starts from 5 on.
        start = found_ + 1;
    }
    return FindFrom(!stopAtEnd, start, matchTranslation ? word_.targetText : std::u16string());
}

bool AltWordFindReplace::Replace() {
    if (found_ == kNotFound) return false;
    SentenceDatabase& database = document_.Sentences();
    const std::size_t index = database.FindSentenceBySourceOffset(static_cast<std::size_t>(found_));
    if (index >= database.GetSentenceCount()) return false;
    const SentenceInfo& sentence = database.GetSentence(index);
    const std::int64_t offset = found_ - static_cast<std::int64_t>(sentence.GetSourceStart());
    SharedWordEntries entries = sentence.GetSharedWordEntries();
    std::optional<std::size_t> entry = FindWordEntryAt(entries, offset, true);
    // A position just behind a word gets a second try one character back: if offset 7 after a
    // "car" at 4 to 7 finds nothing, 6 is tried.
    if (!entry && offset != 0) entry = FindWordEntryAt(entries, offset - 1, true);
    // Cleared before the engine is called, so the position is gone even when no word is there or
    // the call throws.
    found_ = kNotFound;
    if (!entry || entries[*entry].sourceRanges.empty()) return false;
    const WordRange word = entries[*entry].sourceRanges.front();
    std::u16string translation = sentence.GetTranslationText();
    // The engine works on copies of the entries and the translation. The database is written only
    // after it succeeds, so an exception leaves the sentence unchanged.
    SharedWordEntries rewritten = entries;
    alternatives_.FancyGenerateChosenInflection(sentence.GetSourceText(), word.start,
                                                word.start + word.length, &rewritten, &translation,
                                                alternative_, false);
    // The regenerated word comes back in the engine's dictionary numbering.
    const std::optional<std::size_t> chosen =
        rewritten.size() == entries.size() ? entry : FindWordEntryAt(rewritten, word.start, true);
    if (chosen) rewritten[*chosen] = document_.ImportEngineWordEntry(rewritten[*chosen]);
    database.ReplaceTranslation(index, translation, rewritten);
    document_.RefreshViewsAndState();
    return true;
}

int AltWordFindReplace::ReplaceAll(bool matchTranslation) {
    const std::u16string translation = matchTranslation ? word_.targetText : std::u16string();
    const std::int64_t origin = 0;
    std::int64_t start = origin;
    int replaced = 0;
    for (;;) {
        bool wrapped = false;
        if (!FindFrom(true, start, translation, &wrapped)) break;
        // Round to where the search began: every occurrence has had its turn.
        if (wrapped && found_ >= origin) break;
        // Computed before Replace, which clears found_. A "car" found at 4 makes the next search
        // start at 7; source offsets stay valid because only translations change.
        const std::int64_t next = found_ + static_cast<std::int64_t>(word_.sourceText.size());
        // A word that could not be replaced is not counted, but the search still moves past it.
        if (Replace()) ++replaced;
        // An empty source text would leave the start where it is and repeat the same word without
        // end; this stops the loop.
        if (next <= start) break;
        start = next;
    }
    found_ = kNotFound;
    return replaced;
}
