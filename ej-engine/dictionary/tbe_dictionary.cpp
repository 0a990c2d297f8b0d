/*
 * Answers sentence lookups from one TBE_File and reports how each match was made to a TMASearch.
 * FindExactOrPattern tries the sentence as it stands; SearchSimilar first tries it with relaxed
 * punctuation and then looks for similar entries. Both run inside the file's WhileReading and rely
 * on File(), which throws when no file is open. A record found is stamped with this dictionary as
 * its owner.
 */
#include "ej-engine/dictionary/tbe_dictionary.h"

namespace ej {

TBEDictionary::TBEDictionary(TBE_BusyIndicator* busyIndicator, TBEFile_Helper* helper)
    : busyIndicator_(busyIndicator), helper_(helper) {}

bool TBEDictionary::Open(const std::string& path, bool writable, int argument) {
    // The old file is let go before the new one opens, so the two do not overlap. The new object
    // is kept whatever Open returns; if it throws, the dictionary is left without a file.
    file_.reset();
    auto file = std::make_unique<TBE_File>(busyIndicator_, helper_);
    const bool result = file->Open(path, writable, argument);
    file_ = std::move(file);
    return result;
}

// Leaves the lookup list before dropping the file, so that a search does not come upon a
// dictionary whose File() throws. Works without an open file too.
void TBEDictionary::Close() {
    TMASearch::Instance().RemoveArchive(this);
    file_.reset();
}

void TBEDictionary::Flush() {
    if (file_) file_->Flush();
}

void TBEDictionary::RegisterForLookup() { TMASearch::Instance().AddArchive(this); }

void TBEDictionary::MoveInLookup(std::size_t position) {
    TMASearch::Instance().MoveArchive(this, position);
}

TBE_File& TBEDictionary::File() {
    if (!file_) throw TBE_File::TBEFileNotOpenErrorException("");
    return *file_;
}

// Looks for an exact entry, then tries the candidate that a failed FindExact left in the record as
// a pattern, then repeats both with the last FindExact argument reversed. An empty source means
// there is no candidate. It does not enter WhileReading itself; that is up to the callers.
TBEDictionary::ExactOutcome TBEDictionary::FindExactSteps(std::string& text,
                                                          const MatchSpanList& spans,
                                                          TBERecord& record, int kind,
                                                          bool tryPatterns, TMASearch& search) {
    TBE_File& file = File();
    // A candidate left over from another archive must not be taken for ours.
    record = TBERecord{};
    if (file.FindExact(text, record, true)) {
        search.AddMatch(spans, 100);
        return ExactOutcome::Exact;
    }
    search.SetMatchKind(TMASearch::kNone);
    if (!tryPatterns || record.source.empty()) return ExactOutcome::None;
    if (TBE_File::FindByPattern(text, record, kind, search)) return ExactOutcome::Pattern;
    record = TBERecord{};
    if (file.FindExact(text, record, false)) {
        search.AddMatch(spans, 100);
        return ExactOutcome::Exact;
    }
    if (!record.source.empty() && TBE_File::FindByPattern(text, record, kind, search)) {
        return ExactOutcome::Pattern;
    }
    return ExactOutcome::None;
}

bool TBEDictionary::FindExactOrPattern(std::string& sentence, TBERecord& record, int kind,
                                       bool tryPatterns, TMASearch& search) {
    // Spans are 16-bit, so a sentence of 70000 bytes gets the end 65535 instead of a wrapped
    // number.
    const MatchSpanList spans{
        {0, static_cast<std::uint16_t>(std::min<std::size_t>(sentence.size(), 0xFFFF))}};
    ExactOutcome outcome = ExactOutcome::None;
    File().WhileReading(
        [&] { outcome = FindExactSteps(sentence, spans, record, kind, tryPatterns, search); });
    if (outcome == ExactOutcome::None) return false;
    search.SetMatchKind(outcome == ExactOutcome::Exact ? TMASearch::kExact
                                                       : TMASearch::kExactByPattern);
    record.owner = this;
    return true;
}

// Works on a relaxed copy, while spans must refer to the sentence as given. With 2 leading
// characters and 10 relaxed ones, the span for an exact hit runs from 2 to 12.
bool TBEDictionary::FindRelaxed(const std::string& sentence, TBERecord& record, int kind,
                                TMASearch& search) {
    std::string relaxed = sentence;
    const std::size_t leading = RelaxPunctuation(relaxed);
    const auto clamp = [](std::size_t value) {
        return static_cast<std::uint16_t>(std::min<std::size_t>(value, 0xFFFF));
    };
    const MatchSpanList spans{{clamp(leading), clamp(leading + relaxed.size())}};
    const bool quoted = !relaxed.empty() && relaxed[0] == '"';
    const ExactOutcome outcome = FindExactSteps(relaxed, spans, record, kind, true, search);
    if (outcome == ExactOutcome::None) return false;
    search.SetMatchKind(TMASearch::kRelaxedOrSimilar);
    // An exact hit was recorded with spans already in sentence positions; shifting those again
    // would count the lead twice.
    if (outcome == ExactOutcome::Pattern && search.MatchCount() > 0) {
        // Word spans of a pattern match are in the relaxed text: back to the
        // sentence, past the added quotation mark or the blanked lead.
        for (MatchSpan& span : search.MutableSpans(0)) {
            if (quoted) {
                // The added mark moved everything by one, so 1 to 6 becomes 0 to 5. The test keeps
                // an unsigned 0 from wrapping round to 65535.
                if (span.start > 0) --span.start;
                if (span.end > 0) --span.end;
            } else {
                span.start = clamp(span.start + leading);
                span.end = clamp(span.end + leading);
            }
        }
    }
    record.owner = this;
    return true;
}

bool TBEDictionary::SearchSimilar(const std::string& sentence, TBERecordArray& results,
                                  std::set<std::uint32_t>& visited, int minimumSimilarity, int kind,
                                  TMASearch& search) {
    bool found = false;
    File().WhileReading([&] {
        found = SearchSimilarLocked(sentence, results, visited, minimumSimilarity, kind, search);
    });
    return found;
}

bool TBEDictionary::SearchSimilarLocked(const std::string& sentence, TBERecordArray& results,
                                        std::set<std::uint32_t>& visited, int minimumSimilarity,
                                        int kind, TMASearch& search) {
    TBERecord record;
    // A relaxed hit ends the search: its record is appended and the similarity search is not run.
    if (FindRelaxed(sentence, record, kind, search)) {
        results.push_back(record);
        return true;
    }
    TBE_File& file = File();
    // Both directions run even if the first succeeds, sharing the results and the visited set.
    // Joining the calls with || would skip the second.
    const bool forward =
        file.FindSimilar(sentence, results, visited, minimumSimilarity, true, search);
    const bool backward =
        file.FindSimilar(sentence, results, visited, minimumSimilarity, false, search);
    if (!forward && !backward) {
        search.SetMatchKind(TMASearch::kNone);
        return false;
    }
    search.SetMatchKind(TMASearch::kRelaxedOrSimilar);
    for (auto& found : results) {
        // The caller's array may already hold records owned by another dictionary, so only those
        // without an owner are claimed.
        if (found.owner == nullptr) found.owner = this;
    }
    return true;
}

}  // namespace ej
