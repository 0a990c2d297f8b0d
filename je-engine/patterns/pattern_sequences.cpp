/*
 * Steers a part-of-speech sequence search by the matches of translation patterns. ptn_try_patterns
 * takes the matches in turn and starts the search from each start word; the search calls back
 * through its follower into ptn_follow_pattern, which picks successors and tries them with
 * TryChoice. Both sides share saved_, the successor index kept per depth, and the used positions
 * in the tables, which switch the follower on. SentencePatterns wraps this for one sentence: Match
 * adds records to the lattice, Try runs the search, Drop takes the records out again.
 */
#include "je-engine/patterns/pattern_sequences.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "je-engine/patterns/pattern_dic_access.h"

namespace je {

PatternSequences::PatternSequences(PosSequenceSearch& search, SourceWordLattice& lattice,
                                   PropArea& area, PatternMatchTables& tables,
                                   const PatternDiagnostics& diagnostics)
    : search_(search), lattice_(lattice), area_(area), tables_(tables), diagnostics_(diagnostics) {
    search_.SetFollow([this](int record, int depth, int& blamedStart, int& result) {
        return ptn_follow_pattern(record, depth, blamedStart, result);
    });
}

// The follower holds this object's address and the search lives longer, so it has to be taken out
// here.
PatternSequences::~PatternSequences() { search_.SetFollow({}); }

void PatternSequences::ClearSaved(int from) {
    for (int d = std::max(from, 0); d < kSequenceDepth; ++d)
        saved_[static_cast<std::size_t>(d)] = 0;
}

bool PatternSequences::ptn_follow_pattern(int word, int depth, int& blamedStart, int& result) {
    // An empty `used` means no match is applied, so after a failed ptn_try_patterns the follower
    // declines each call.
    if (!pattern_dic_state().inUse || tables_.used.empty() || phraseMode_) return false;
    if (word < 0 || word >= static_cast<int>(search_.Words().size())) return false;
    const SearchWord& from = search_.Words()[static_cast<std::size_t>(word)];
    const std::span<const int> successors(from.next);
    const int end = static_cast<int>(successors.size());
    int& saved = saved_[static_cast<std::size_t>(depth)];
    // The scan starts at the saved index itself, not after it, so a resumed search passes through
    // the choice last made at this depth.
    int index = ptn_next_successor_of(lattice_, tables_, successors, saved, diagnostics_);
    if (index >= end) {
        result = depth;
        return true;
    }
    saved = index;
    result = search_.TryChoice(word, depth, index, blamedStart);
    // A result below this depth, or a blamed start beyond it, ends the enumeration here: at depth
    // 3 a result of 2 stops the loop.
    while (result >= depth && blamedStart <= depth) {
        index = ptn_next_successor_of(lattice_, tables_, successors, saved + 1, diagnostics_);
        if (index >= end) break;
        const SourceWord& next = lattice_[successors[static_cast<std::size_t>(index)]];
        // A score under the search's current level ends the enumeration, but a pattern element is
        // tried whatever its score.
        if (!IsPatternElementWord(next) &&
            from.score[static_cast<std::size_t>(index)] < search_.CurrentLevel())
            break;
        // Deeper choices belong to the successor just given up; if kept, the new one would resume
        // partway through its own lists.
        ClearSaved(depth + 1);
        search_.ClearChoices(depth + 1);
        saved = index;
        result = search_.TryChoice(word, depth, index, blamedStart);
    }
    return true;
}

bool PatternSequences::TryStartWords(int from, bool& translated) {
    const int starts =
        search_.Words().empty() ? 0 : static_cast<int>(search_.Words()[0].next.size());
    for (int i = 0; i < starts; ++i) {
        // Depths before `from` keep their choice: with `from` 2, the first start word resumes with
        // the indexes saved at depths 0 and 1.
        ClearSaved(from);
        search_.ClearChoices(from);
        search_.SetFlags(0x11);
        int blamedStart = 0;
        const int result = search_.TryChoice(0, 0, i, blamedStart);
        search_.SetFlags(search_.Flags() & 0xF0);
        if (result == kSequenceTranslated) {
            translated = true;
            return false;
        }
        if (result < 0) return false;
        // Only the first try goes on from the caller's depth.
        from = 0;
    }
    return true;
}

int PatternSequences::ptn_try_patterns(bool retry, int& depth) {
    bool translated = false;
    int from = depth;
    try {
        if (retry && tables_.selected >= 0 &&
            tables_.selected < static_cast<int>(tables_.items.size())) {
            ptn_mark_words(lattice_, area_, tables_, diagnostics_);
            TryStartWords(from, translated);
            from = 0;
        }
        while (!translated && ptn_next_match(lattice_, area_, tables_, diagnostics_) == 1) {
            TryStartWords(from, translated);
            from = 0;
        }
    } catch (const SequenceSearchStop&) {
        // The search's count of sequences ran out: no match is tried further.
    }
    // Success returns before the reset, so the depth and the used positions stay as they are; only
    // failure clears them.
    if (translated) return 1;
    depth = 0;
    tables_.used.clear();
    return 0;
}

bool SentencePatterns::Match(bool phraseMode) {
    // The words of an earlier sentence went with its lattice.
    added_ = false;
    tables_.Clear();
    SourceWordLattice& lattice = analyzer_.EditableLattice();
    mark_ = lattice.MarkNewRecords();
    // Set before the matching runs, so that Drop truncates the lattice even if the matching leaves
    // by an exception.
    added_ = true;
    ptn_match_sentence(lattice, analyzer_.Sentence(), tables_, phraseMode);
    if (!tables_.items.empty()) return true;
    Drop();
    return false;
}

int SentencePatterns::Try(PosSequenceSearch& search) {
    // The follower is installed for this call alone; the local's destructor removes it on return.
    PatternSequences sequences(search, analyzer_.EditableLattice(), analyzer_.Properties(),
                               tables_);
    int depth = 0;
    return sequences.ptn_try_patterns(false, depth);
}

void SentencePatterns::Drop() {
    // A second Drop skips the truncation, so an old mark is not applied to a lattice that has
    // moved on.
    if (added_) {
        SourceWordLattice& lattice = analyzer_.EditableLattice();
        lattice.TruncateTo(lattice.FirstSince(mark_));
        added_ = false;
    }
    tables_.Clear();
}

std::int16_t ptn_transfer_step(const PatternTransferStages& stages, std::uint8_t first,
                               std::uint8_t second) {
    if (stages.pollAbort) stages.pollAbort();
    const PatternTransferParams params;
    if (stages.patternTransfer) {
        const int result = stages.patternTransfer(params);
        if (result < 0) return static_cast<std::int16_t>(result);
    }
    return stages.nextStep ? stages.nextStep(first, second) : std::int16_t{0};
}

}  // namespace je
