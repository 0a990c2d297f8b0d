// The small passes that run over a sequence's word items before its
// structure is analysed: item attributes become the properties the rules
// test, headings make the sentence a title, and bracket pairs are settled.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "je-engine/rules/property_area.h"
#include "je-engine/structure/word_item.h"

namespace je {

inline constexpr int kPreparedItems = 100;
inline constexpr int kBracketPairsRecorded = 20;
inline constexpr std::uint8_t kHeadingMark = 0x10;  // in the item's flag byte

class WordItemPreparation {
  public:
    // `items` ends at the first empty text (at most 100 are looked at).
    WordItemPreparation(PropArea& area, std::span<WordItem> items) : area_(area), items_(items) {}

    void set_wdflags(WordItem& item, bool title_sentence);
    void mark_cooccurrence_items();
    void mark_heading_item();
    // META_HEADER_FIX decides; an absent setting counts as a title.
    int title_check(const std::optional<std::string>& header_fix) const;
    int title_check() const;
    void set_sentence_features();
    void set_assignment_marks();
    void mark_pattern_elements();
    void prepare_brackets();

  private:
    int End() const;
    bool IsPersonNameItem(int index) const;

    PropArea& area_;
    std::span<WordItem> items_;
};

bool is_roman_numeral_text(const std::string& text);

}  // namespace je
