// The word items of one part-of-speech sequence and the structure items cut
// into nested segments: bracket groups, runs of flagged words, affixed words
// and comma insertions. Each segment gets a level (the sentence is level 0)
// and a type that chooses its network; segments are gathered back into the
// word item list, deepest level first, for their network runs.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/rules/property_area.h"
#include "je-engine/structure/word_item.h"

namespace je {

inline constexpr int kWordItems = 110;      // pilist
inline constexpr int kSequenceWords = 100;  // what a sequence fills of it
inline constexpr int kStructureItems = 120;
inline constexpr int kStructureItemMax = 119;
inline constexpr int kBracketPairs = 12;

// Segment types without bracket codes.
inline constexpr int kSegmentHyphen = 10;
inline constexpr int kSegmentFix = 11;
inline constexpr int kSegmentAcceptedInsertion = 12;
inline constexpr int kSegmentPrefix = 14;
inline constexpr int kSegmentSuffix = 15;

struct SegmentRow {
    std::int16_t source = -1;  // pilist index; -1 for inserted codes
    std::int16_t open_level = -1;
    std::int16_t close_level = -1;
    std::int16_t done = 0;
    std::int16_t before = -1, after = -1;  // neighbours of an inserted segment
    std::int16_t type = -1;
    std::uint8_t flag = 0;
    std::int16_t comma_a = 0, comma_b = 0;  // by pilist index
};

struct BracketPair {
    char open, close;
    int type;
};
extern const std::array<BracketPair, kBracketPairs> kBracketPairTable;

// The pair number whose opening (closing) code is the whole text, or -1.
int seg_open_code_index(std::string_view text);
int seg_close_code_index(std::string_view text);

class SegmentTable {
  public:
    explicit SegmentTable(PropArea& area) : area_(area) { seg_reset(); }

    // The word item list; the list ends at the first empty text.
    std::array<WordItem, kWordItems>& pilist() { return pilist_; }
    const std::array<WordItem, kWordItems>& pilist() const { return pilist_; }
    WordItem& Item(int index) { return items_[std::size_t(index)]; }
    const WordItem& Item(int index) const { return items_[std::size_t(index)]; }
    SegmentRow& Row(int index) { return rows_[std::size_t(index)]; }
    const SegmentRow& Row(int index) const { return rows_[std::size_t(index)]; }
    int Count() const { return count_; }
    int HighestLevel() const { return highest_; }

    void seg_reset();
    // 1 when a pair of top-level commas was found (marks set on their rows).
    int structure_pre_check(bool check);
    void seg_build_items();
    // 0, or 1 when the scan stopped before the last item.
    int seg_scan_levels();
    void seg_release_all_done();
    void seg_mark_code_items();

    // 1 when a segment of level `level` was gathered into the word item list,
    // 0 when none is left (the next call starts again from the first item).
    int seg_extract(int level);
    // After merges: the map follows the analysis words by their positions.
    void seg_refresh_word_map(std::span<const WordItem> words);
    void seg_release_extracted();
    void seg_retype_extracted(int from, int to);
    int seg_first_source_index() const { return gathered_ > 0 ? word_map_[0] : -1; }
    // A position of the analysis words as a position of the sequence: the
    // word map's entry, one past the last word's, or `n`.
    int blame_map_position(int p, int n) const;
    // The first structure item with that position; the count when none.
    int item_at_position(int position) const;

    // The segment gathered last.
    int CurrentType() const { return current_type_; }
    std::uint8_t CurrentFlag() const { return current_flag_; }
    int FirstItem() const { return first_item_; }
    int ClosingItem() const { return closing_item_; }
    int Gathered() const { return gathered_; }
    int WordMap(int word) const { return word_map_[std::size_t(word)]; }
    // The word map as the structure driver shifts it with the words.
    std::span<std::int16_t> WordMapEntries() { return word_map_; }

  private:
    bool Emit(char code);
    void Scan(std::string_view closing, int type);
    bool SpecialRun();
    bool LetterStart(int item) const;
    int SourceRow(int source) const;

    PropArea& area_;
    std::array<WordItem, kWordItems> pilist_;
    std::array<WordItem, kStructureItems> items_;
    std::array<SegmentRow, kStructureItems> rows_;
    int count_ = 0;
    int cursor_ = 0;
    int level_ = -1;
    int highest_ = 0;
    int current_type_ = -1;
    std::uint8_t current_flag_ = 0;
    int first_item_ = 0;
    int closing_item_ = 0;
    int gathered_ = 0;
    std::array<std::int16_t, kWordItems> word_map_{};
    std::array<int, kWordItems> positions_{};
};

// The blamed part of a sequence whose analysis failed: sequence indices
// (into `sequence`, the positions of the sequence's source words) of the
// words around analysis word `end`. `first_translation` is the driver's
// marker: a lower start moves it, otherwise the start takes it.
void blame_range_from_failure(std::span<const WordItem> words, std::span<const int> sequence,
                              int& end, int& start, int& first_translation);
// The same around the co-occurrence stop position of the transfer.
void blame_range_from_stop(std::span<const WordItem> words, std::span<const int> sequence,
                           int stop_position, int& end, int& start);

}  // namespace je
