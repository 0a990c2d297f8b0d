/*
 * Turns the lattice's scored arcs into a short descending list of levels, then walks paths from
 * record 0 to the end record depth first, one level at a time. After Reset, prepare_arc_levels and
 * count_char_coverage must run before a search that translates, because the walk relies on sorted
 * arcs and blame relies on the coverage counts. choice_ holds the arc taken at each depth and is
 * the state the walk, the acceptance test and the retry share. A finished path goes through
 * CompleteSequence, whose result tells the recursion how far to unwind.
 */
#include "je-engine/translation/pos_sequence_search.h"

#include <algorithm>

namespace je {
namespace {

// These two bits say how the low four are read: as a level of their own, as a distance below a
// base, or as a distance above it. Both bits set, or low bits of 0, give the base itself.
constexpr std::uint8_t kKindBits = 0x30;
constexpr std::uint8_t kKindAbsolute = 0x00;
constexpr std::uint8_t kKindLower = 0x10;
constexpr std::uint8_t kKindHigher = 0x20;
// The shift keeps a distance below the base positive: the lowest result is 8 + 15 - 15 = 8. The
// highest is 15 + 15 + 15 = 45, which is kHighestLevel and sizes the tables in
// compress_arc_levels.
constexpr int kLevelShift = 15;
constexpr int kPlainMaxFloor = 8;
constexpr int kHighestLevel = 45;
constexpr int kTopLevel = 15;

int LevelOf(std::uint8_t score) { return score & 0x0F; }

}  // namespace

// Deleted words keep their slot, so a record index means the same word here and in the lattice;
// only the arcs leading to them are dropped.
std::vector<SearchWord> search_words_from(const SourceWordLattice& lattice) {
    std::vector<SearchWord> words(static_cast<std::size_t>(std::max(lattice.count(), 0)));
    for (int w = 0; w < lattice.count(); ++w) {
        const SourceWord& source = lattice[w];
        SearchWord& word = words[static_cast<std::size_t>(w)];
        word.start = source.start;
        // The sentence's start and end records stand for no characters.
        word.length = w == 0 || w == lattice.end() ? 0 : source.length;
        for (int i = 0; i < source.succ.size(); ++i) {
            const int next = source.succ[i];
            if (next >= lattice.count()) continue;
            // Deleted words are no step of any path.
            if (next != lattice.end() && !lattice[next].Live()) continue;
            // Both skips come before these two pushes, which keeps next and score parallel.
            word.next.push_back(next);
            word.score.push_back(source.succ.Attr(i));
        }
    }
    return words;
}

// The translation, the follow hook, the phrase mode and the coverage counts survive a Reset. The
// level list is left empty, so CurrentLevel gives 0 until prepare_arc_levels has run.
void PosSequenceSearch::Reset(std::vector<SearchWord> words, int end) {
    words_ = std::move(words);
    end_ = end;
    levels_.clear();
    levelIndex_ = 0;
    choice_.fill(0);
    current_.clear();
    first_.clear();
    firstStored_ = false;
    BeginSearch();
}

// Leaves the choices, the level index and the first sequence alone, so a retry can call it for
// fresh counters and still resume from the path it advanced.
void PosSequenceSearch::BeginSearch() {
    flags_ = 0x11;
    completeCount_ = 0;
    stepCount_ = 0;
    history_.clear();
}

// Raw scores come in and are rewritten in place, so this runs once for each Reset. A second run
// would read the finished levels as raw scores and shift them again.
void PosSequenceSearch::prepare_arc_levels() {
    int plainMax = 0;
    std::uint8_t lastMarks = 0;
    for (const SearchWord& word : words_)
        for (const std::uint8_t score : word.score) {
            if ((score & kKindBits) == kKindAbsolute && LevelOf(score) != 0)
                plainMax = std::max(plainMax, LevelOf(score));
            if (score & kArcMarkBits) lastMarks = score & kArcMarkBits;
        }
    plainMax = std::max(plainMax, kPlainMaxFloor);
    // An absolute level is only shifted, 5 to 20. The others are placed around a base: with a base
    // of 8, neutral is 23, 3 lower is 20 and 3 higher is 26.
    for (SearchWord& word : words_) {
        bool bigPlain = false;
        bool marks = false;
        for (const std::uint8_t score : word.score) {
            if ((score & kKindBits) == kKindAbsolute && LevelOf(score) > kPlainMaxFloor)
                bigPlain = true;
            if (score & kArcMarkBits) marks = true;
        }
        for (std::uint8_t& score : word.score) {
            const int level = LevelOf(score);
            const std::uint8_t kind = score & kKindBits;
            if (kind == kKindAbsolute && level != 0) {
                score = static_cast<std::uint8_t>(score + kLevelShift);
            } else {
                // The base is the sentence's highest absolute level, at least 8. A word that has
                // an absolute arc above 8 itself uses 8 instead.
                int value = (bigPlain ? kPlainMaxFloor : plainMax) + kLevelShift;
                if (level != 0 && kind == kKindLower) value -= level;
                if (level != 0 && kind == kKindHigher) value += level;
                score = static_cast<std::uint8_t>(value | (score & kArcMarkBits));
            }
            // A word without a marked arc takes the marks of the last marked arc in the sentence,
            // on all its arcs. A word with some marked arcs keeps its unmarked ones as they are.
            if (!marks) score |= lastMarks;
        }
    }
    // Sorting comes first because the level list below reads each word's front arc as its highest.
    for (SearchWord& word : words_) sort_arcs_by_level(word, words_);
    compress_arc_levels();

    levels_.clear();
    std::uint8_t top = 0;
    // Only the highest front score becomes a level. A lower front arc needs none, since the walk
    // takes first arcs without testing their score.
    for (const SearchWord& word : words_)
        if (word.length != 0 && !word.score.empty()) top = std::max(top, word.score.front());
    if (top != 0) levels_.push_back(top);
    for (const SearchWord& word : words_) {
        if (word.length == 0) continue;
        for (std::size_t i = 1; i < word.score.size(); ++i) {
            const std::uint8_t score = word.score[i];
            // A level of 0 would end the list.
            if (score == 0) continue;
            if (std::find(levels_.begin(), levels_.end(), score) == levels_.end())
                levels_.push_back(score);
        }
    }
    std::sort(levels_.begin(), levels_.end(), std::greater<>());
    // Marked arcs can give more distinct scores than the list holds: the
    // highest stay.
    if (levels_.size() > static_cast<std::size_t>(kLevelListMax)) levels_.resize(kLevelListMax);
    levelIndex_ = 0;
}

// A selection sort on descending score, with the longer target word first among equals. It moves
// next and score together; a target outside the list counts as length 0.
void PosSequenceSearch::sort_arcs_by_level(SearchWord& word, const std::vector<SearchWord>& words) {
    const auto lengthOf = [&](int w) {
        return w >= 0 && static_cast<std::size_t>(w) < words.size()
                   ? words[static_cast<std::size_t>(w)].length
                   : 0;
    };
    const std::size_t n = word.score.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (word.score[j] > word.score[best] ||
                (word.score[j] == word.score[best] &&
                 lengthOf(word.next[j]) > lengthOf(word.next[best])))
                best = j;
        }
        // The arcs between move one place back, so that equal ones keep
        // their order.
        std::rotate(word.score.begin() + static_cast<std::ptrdiff_t>(i),
                    word.score.begin() + static_cast<std::ptrdiff_t>(best),
                    word.score.begin() + static_cast<std::ptrdiff_t>(best) + 1);
        std::rotate(word.next.begin() + static_cast<std::ptrdiff_t>(i),
                    word.next.begin() + static_cast<std::ptrdiff_t>(best),
                    word.next.begin() + static_cast<std::ptrdiff_t>(best) + 1);
    }
}

// Maps the levels 8 to 45 onto 1 to 15 without reversing their order, so the arcs of words with
// characters stay sorted. The mark bits pass through unchanged.
void PosSequenceSearch::compress_arc_levels() {
    std::array<bool, kHighestLevel + 1> marked{};
    for (const SearchWord& word : words_) {
        // Levels are collected from words with characters only, so the sentence start's arcs claim
        // no place in the range.
        if (word.length == 0) continue;
        for (const std::uint8_t score : word.score) {
            const int level = score & kArcLevelBits;
            if (level >= 1 && level <= kHighestLevel)
                marked[static_cast<std::size_t>(level)] = true;
        }
    }
    const int n = static_cast<int>(std::count(marked.begin() + 1, marked.end(), true));
    std::array<int, kHighestLevel + 1> mapped{};
    // With 15 or more levels in use, the highest gets 15, the next 14 and so on; whatever remains
    // below shares 1.
    if (n >= kTopLevel) {
        int k = kTopLevel;
        for (int v = kHighestLevel; v >= 1; --v) {
            if (!marked[static_cast<std::size_t>(v)]) continue;
            mapped[static_cast<std::size_t>(v)] = k;
            if (k > 1) --k;
        }
    } else {
        // With fewer, 16 to 30 first go straight back to 1 to 15. The two passes after this make
        // room for levels outside that span.
        for (int v = kLevelShift + 1; v <= 2 * kLevelShift; ++v)
            if (marked[static_cast<std::size_t>(v)])
                mapped[static_cast<std::size_t>(v)] = v - kLevelShift;
        // From the top down, levels are packed under 15 until the plain mapping fits again. With
        // 33 and 20 in use, 33 becomes 15, the pass stops at 28, and 20 keeps its 5.
        int k = kTopLevel;
        for (int v = kHighestLevel; v >= 1; --v) {
            if (k > v - kLevelShift) break;
            if (marked[static_cast<std::size_t>(v)]) mapped[static_cast<std::size_t>(v)] = k--;
        }
        // The same from the bottom up: with 10 and 16 in use, 10 becomes 1 and pushes 16 from 1 to
        // 2.
        k = 1;
        for (int v = 1; v <= kHighestLevel; ++v) {
            if (v > kLevelShift && k < v - kLevelShift) break;
            if (marked[static_cast<std::size_t>(v)]) mapped[static_cast<std::size_t>(v)] = k++;
        }
    }
    // Every word's arcs, the start's too: a level only the start's arcs use
    // becomes 0 and is never tried.
    for (SearchWord& word : words_)
        for (std::uint8_t& score : word.score) {
            const int level = score & kArcLevelBits;
            const int to = level <= kHighestLevel ? mapped[static_cast<std::size_t>(level)] : 0;
            score = static_cast<std::uint8_t>((score & kArcMarkBits) | to);
        }
}

// Counts how many words cover each character position. A count above 1 means another word competes
// there, which is what CompleteSequence takes as ambiguous.
void PosSequenceSearch::count_char_coverage() {
    coverage_.fill(0);
    for (std::size_t w = 1; w < words_.size(); ++w) {
        const SearchWord& word = words_[w];
        if (word.length == 0 || static_cast<int>(w) == end_) continue;
        for (int at = word.start; at < word.start + word.length; ++at)
            if (at >= 1 && at < kCoveragePositions) ++coverage_[static_cast<std::size_t>(at)];
    }
}

void PosSequenceSearch::ClearChoices(int start) {
    for (int d = std::max(start, 0); d < kSequenceDepth; ++d)
        choice_[static_cast<std::size_t>(d)] = 0;
}

void PosSequenceSearch::NextLevel() {
    ++levelIndex_;
    flags_ &= 0xF0;
}

// Follows the stored choices from the start and keeps the deepest depth that has another arc at
// the current level. Deeper choices are left as they were, so the caller clears them from
// startDepth before searching again.
bool PosSequenceSearch::AdvanceForRetry(int& startDepth) {
    const std::uint8_t level = CurrentLevel();
    if (level == 0) return false;
    int remembered = -1;
    int record = 0;
    for (int d = 0; d < kSequenceDepth && record != end_; ++d) {
        const SearchWord& word = words_[static_cast<std::size_t>(record)];
        const auto c = static_cast<std::size_t>(choice_[static_cast<std::size_t>(d)]);
        if (c >= word.next.size()) break;
        if (c + 1 < word.next.size() && word.score[c + 1] >= level) remembered = d;
        record = word.next[c];
    }
    if (remembered >= 0) {
        ++choice_[static_cast<std::size_t>(remembered)];
        startDepth = remembered + 1;
    } else {
        ++levelIndex_;
        startDepth = 0;
    }
    return true;
}

// A result below the caller's depth unwinds further, which carries the negative results straight
// to the top. A result at or above it lets this depth try its next arc. The walk begins at the
// stored choice, not at 0, which is how a retry resumes.
int PosSequenceSearch::try_pos_sequences(int record, int depth, int& blamedStart) {
    if (record == end_ && !(record == 0 && depth == 0)) return CompleteSequence(depth, blamedStart);
    // Counts words visited since the last accepted sequence, as CompleteSequence sets it back to
    // 0.
    if (++stepCount_ > kSearchStepLimit) return kSearchGiveUp;
    // Keeps the index into choice_ in range; the caller then tries another arc.
    if (depth >= kSequenceDepth) return depth;
    if (int followed = 0; follow_ && follow_(record, depth, blamedStart, followed)) return followed;
    const SearchWord& word = words_[static_cast<std::size_t>(record)];
    auto& choice = choice_[static_cast<std::size_t>(depth)];
    if (static_cast<std::size_t>(choice) >= word.next.size()) return depth;
    int result =
        try_pos_sequences(word.next[static_cast<std::size_t>(choice)], depth + 1, blamedStart);
    if (result < depth) return result;
    for (;;) {
        // Choices before the blamed range cannot cure the failure: with blame starting at 3,
        // depths 0 to 2 return without trying another arc.
        if (blamedStart > depth) return result;
        const auto next = static_cast<std::size_t>(choice + 1);
        // Stronger arcs were sorted to the front, so the loop ends at the first one below the
        // current level.
        if (next >= word.next.size() || word.score[next] < CurrentLevel()) return result;
        // Deeper choices belong to the arc being left and would index another word's arcs.
        ClearChoices(depth + 1);
        choice = static_cast<int>(next);
        result = try_pos_sequences(word.next[next], depth + 1, blamedStart);
        if (result < depth) return result;
    }
}

int PosSequenceSearch::TryChoice(int record, int depth, int index, int& blamedStart) {
    const SearchWord& word = words_[static_cast<std::size_t>(record)];
    if (depth < 0 || depth >= kSequenceDepth || index < 0 ||
        static_cast<std::size_t>(index) >= word.next.size())
        return depth;
    choice_[static_cast<std::size_t>(depth)] = index;
    return try_pos_sequences(word.next[static_cast<std::size_t>(index)], depth + 1, blamedStart);
}

// Paths already offered at a higher level come up again at a lower one, and this filters them out.
// The arc into the end record is not considered.
bool PosSequenceSearch::LevelAccepted() const {
    const std::uint8_t level = CurrentLevel();
    int record = 0;
    for (int d = 0; d < kSequenceDepth; ++d) {
        const SearchWord& word = words_[static_cast<std::size_t>(record)];
        const int c = choice_[static_cast<std::size_t>(d)];
        if (static_cast<std::size_t>(c) >= word.next.size()) return false;
        const int next = word.next[static_cast<std::size_t>(c)];
        if (next == end_) return false;
        const std::uint8_t score = word.score[static_cast<std::size_t>(c)];
        // At the first level a first arc anywhere is enough. Later levels need a further arc of
        // exactly the current score.
        if (levelIndex_ == 0 ? (c == 0 || score == level) : (c != 0 && score == level)) return true;
        record = next;
    }
    return false;
}

// With the run {1} stored and the path {1, 4, 5} ending at 5, record 4 follows the run, so the
// result is depth 0.
int PosSequenceSearch::HistoryMatch() const {
    for (const std::vector<int>& entry : history_) {
        if (entry.empty()) continue;
        const auto p = std::find(current_.begin(), current_.end(), entry.front());
        if (p == current_.end()) continue;
        const auto from = static_cast<std::size_t>(p - current_.begin());
        // The stretch must be followed by a word, not by the end record.
        if (from + entry.size() >= current_.size() || current_[from + entry.size()] == end_)
            continue;
        if (!std::equal(entry.begin(), entry.end(),
                        current_.begin() + static_cast<std::ptrdiff_t>(from)))
            continue;
        // Back up to the choice that took the stretch's last word.
        return static_cast<int>(from + entry.size() - 1);
    }
    return -1;
}

// Rebuilds the path from choice_, then filters it, counts it and hands it to the translation.
// Returning depth means a plain failure, after which the nearest earlier choice moves on.
int PosSequenceSearch::CompleteSequence(int depth, int& blamedStart) {
    current_.clear();
    int record = 0;
    for (int d = 0; d < kSequenceDepth && record != end_; ++d) {
        const SearchWord& word = words_[static_cast<std::size_t>(record)];
        const auto c = static_cast<std::size_t>(choice_[static_cast<std::size_t>(d)]);
        if (c >= word.next.size()) return depth;
        record = word.next[c];
        current_.push_back(record);
    }
    // The flags are 0 once a stored run has cleared the high bits and NextLevel the low ones, and
    // no sequence has been accepted since. A match returns before the path is counted.
    if (flags_ == 0)
        if (const int match = HistoryMatch(); match >= 0) return match;
    const bool accepted = LevelAccepted();
    // Rejected paths count too. The throw comes before the translation, so the 200th path is not
    // translated.
    if (++completeCount_ >= kCompleteSequenceLimit) throw SequenceSearchStop();
    if (!accepted) return depth;
    flags_ |= 0x01;
    stepCount_ = 0;
    if (!firstStored_) {
        first_ = current_;
        firstStored_ = true;
    }
    if (phraseMode_) throw SequenceSearchStop();
    if (!translation_) return kSearchGiveUp;
    BlamedRange blamed;
    const int translated = translation_(current_, blamed);
    blamedStart = blamed.start;
    if (translated > 0) return kSequenceTranslated;
    if (translated < 0) return depth;
    // The range is clamped to the path because it indexes current_ below. A start above the end
    // leaves the loop empty and gives up.
    const int from = std::max(blamed.start, 0);
    const int to = std::min(blamed.end, static_cast<int>(current_.size()) - 1);
    for (int i = from; i <= to; ++i) {
        const SearchWord& word =
            words_[static_cast<std::size_t>(current_[static_cast<std::size_t>(i)])];
        bool ambiguous = false;
        for (int at = word.start; at < word.start + word.length; ++at)
            if (at >= 1 && at < kCoveragePositions && coverage_[static_cast<std::size_t>(at)] > 1)
                ambiguous = true;
        if (!ambiguous) continue;
        // The whole blamed run is remembered, not just its ambiguous word.
        history_store(std::vector<int>(current_.begin() + from, current_.begin() + to + 1));
        flags_ &= 0x0F;
        // Position i's word is the one the choice at depth i took.
        return i;
    }
    return kSearchGiveUp;
}

void PosSequenceSearch::history_store(const std::vector<int>& run) {
    if (run.empty()) return;
    if (history_.size() >= static_cast<std::size_t>(kHistoryEntries))
        history_.erase(history_.begin());
    const auto bytes = [this] {
        std::size_t total = 0;
        for (const std::vector<int>& entry : history_) total += entry.size() + 1;
        return total;
    };
    // A run the area cannot hold at all is not kept.
    if (run.size() + 1 > static_cast<std::size_t>(kHistoryBytes)) return;
    // Each run costs its size plus one: runs of 99 records take 100 each, so 16 of them fit in
    // 1600.
    while (!history_.empty() && bytes() + run.size() + 1 > static_cast<std::size_t>(kHistoryBytes))
        history_.erase(history_.begin());
    history_.push_back(run);
}

int PosSequenceSearch::HistoryCount() const { return static_cast<int>(history_.size()); }

std::vector<int> PosSequenceSearch::HistoryEntry(int k) const {
    return k >= 0 && k < HistoryCount() ? history_[static_cast<std::size_t>(k)]
                                        : std::vector<int>{};
}

}  // namespace je
