// The part-of-speech sequence search: the lattice's arcs ranked into
// levels, paths from the sentence start to its end enumerated depth first,
// each level admitting only the paths that use an arc of exactly that
// level, the word stretches that made earlier paths fail remembered, and
// the search backing up to the first ambiguous word of a failed stretch.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "je-engine/morphology/source_word_lattice.h"

namespace je {

inline constexpr int kLevelListMax = 31;
inline constexpr int kSequenceDepth = 100;
inline constexpr int kSearchStepLimit = 2000;
inline constexpr int kCompleteSequenceLimit = 200;
inline constexpr int kHistoryEntries = 100;
inline constexpr int kHistoryBytes = 1600;
inline constexpr int kCoveragePositions = 250;

// Search results.
inline constexpr int kSequenceTranslated = -1;
inline constexpr int kSearchGiveUp = -2;

// Arc-score bits.
inline constexpr std::uint8_t kArcLevelBits = 0x3F;
inline constexpr std::uint8_t kArcMarkBits = 0xC0;
inline constexpr std::uint8_t kPreferenceMark = 0x40;
inline constexpr std::uint8_t kTemplateMark = 0x80;

// One word of the lattice as the search reads it.
struct SearchWord {
    int start = 0;   // first character, 1-based
    int length = 0;  // characters; 0 for the sentence start and end
    std::vector<int> next;
    std::vector<std::uint8_t> score;  // parallel to next
};

// The search's own copy of the lattice's words and arcs; the lattice itself
// stays as the morphology left it for the stages that read it.
std::vector<SearchWord> search_words_from(const SourceWordLattice& lattice);

// The search ends the whole sentence search at once: its count of complete
// sequences ran out, or the phrase mode took the first accepted sequence.
struct SequenceSearchStop : std::exception {
    const char* what() const noexcept override { return "sequence search stopped"; }
};

// A translated sequence's positions: [start, end] of the path positions the
// failure is blamed on; a start above the end asks for no further tries.
struct BlamedRange {
    int start = 0;
    int end = 0;
};

// Translates one sequence (record indexes from the first word to the end
// record): above 0 translated, 0 failed with the range, below 0 not
// translated and nothing blamed.
using SequenceTranslation = std::function<int(const std::vector<int>& sequence, BlamedRange&)>;

// Takes over the enumeration at a word (a translation pattern being applied
// chooses the successors): true with the result the enumeration would give.
using SequenceFollow = std::function<bool(int record, int depth, int& blamedStart, int& result)>;

class PosSequenceSearch {
  public:
    void Reset(std::vector<SearchWord> words, int end);

    // Normalises, sorts and compresses the arc scores and builds the level
    // list; the current level index goes to 0.
    void prepare_arc_levels();
    static void sort_arcs_by_level(SearchWord& word, const std::vector<SearchWord>& words);
    void compress_arc_levels();
    void count_char_coverage();

    // -1 a sequence translated, -2 give up, 0 or more the depth to back up to.
    int try_pos_sequences(int record, int depth, int& blamedStart);

    // Sets the search up for a sentence (counters, flags 0x11, no history).
    void BeginSearch();
    // Before each level: the choices from `start` on go.
    void ClearChoices(int start);
    // The next level: its index advanced, the flags' low bits cleared.
    void NextLevel();
    // A retry: the previous choice that has a further arc at the current
    // level is advanced (the start depth after it), or else the next level
    // (start depth 0). False when the current level is 0.
    bool AdvanceForRetry(int& startDepth);

    void SetTranslation(SequenceTranslation translation) { translation_ = std::move(translation); }
    void SetPhraseMode(bool on) { phraseMode_ = on; }
    void SetFollow(SequenceFollow follow) { follow_ = std::move(follow); }
    // Takes the record's successor `index` at `depth` and enumerates on from
    // it at depth + 1.
    int TryChoice(int record, int depth, int index, int& blamedStart);
    void SetFlags(std::uint8_t flags) { flags_ = flags; }

    std::uint8_t CurrentLevel() const {
        return levelIndex_ < static_cast<int>(levels_.size()) ? levels_[levelIndex_] : 0;
    }
    const std::vector<std::uint8_t>& Levels() const { return levels_; }
    int LevelIndex() const { return levelIndex_; }
    const std::vector<SearchWord>& Words() const { return words_; }
    bool FirstStored() const { return firstStored_; }
    const std::vector<int>& FirstSequence() const { return first_; }
    const std::vector<int>& CurrentSequence() const { return current_; }
    std::uint8_t Flags() const { return flags_; }
    int HistoryCount() const;
    // The history entry k's records.
    std::vector<int> HistoryEntry(int k) const;
    // Stores a run of records (the last kHistoryEntries in kHistoryBytes).
    void history_store(const std::vector<int>& run);

  private:
    bool LevelAccepted() const;
    // The depth of the last word of the first history stretch the current
    // sequence repeats, or -1.
    int HistoryMatch() const;
    int CompleteSequence(int depth, int& blamedStart);

    std::vector<SearchWord> words_;
    int end_ = 0;
    std::vector<std::uint8_t> levels_;
    int levelIndex_ = 0;
    std::array<int, kSequenceDepth> choice_{};
    std::vector<int> current_;
    std::vector<int> first_;
    bool firstStored_ = false;
    std::uint8_t flags_ = 0x11;
    int completeCount_ = 0;
    int stepCount_ = 0;
    std::array<std::uint8_t, kCoveragePositions> coverage_{};
    // The stretches blamed for failures, oldest first; each takes its
    // length and an end mark of kHistoryBytes.
    std::vector<std::vector<int>> history_;
    bool phraseMode_ = false;
    SequenceTranslation translation_;
    SequenceFollow follow_;
};

}  // namespace je
