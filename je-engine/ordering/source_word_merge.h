// Source words into analysis words: a stem with its endings, a noun with
// its particles. Each group of items (an item of merge mark 0 and the marked
// items after it) becomes one word: lengths and surfaces joined, properties
// combined by the merge-control program, and the part of speech taken from
// the item the first applying key rule chooses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "je-engine/ordering/filter_rules.h"
#include "je-engine/rules/property_area.h"

namespace je {

inline constexpr std::size_t kMergedSurfaceBytes = 39;

struct MergeItem {
    std::string surface;   // EUC-JP
    std::string pos;       // short part-of-speech name
    std::string longPos;   // long part-of-speech name
    std::string subpos;    // conjugation text
    std::string codes[2];  // morphology code texts
    std::int16_t props = -1;
    std::uint8_t start = 0;
    std::uint8_t length = 0;
    std::int32_t entryPositions[2] = {-1, -1};  // case frame and rule positions
    // 0 a word of its own, '#' adds its length, '&' joins its surface, any
    // other value merges into the word before.
    char merge = 0;
};

class SourceWordMerge {
  public:
    SourceWordMerge(const FilterRules& rules, PropArea& area) : rules_(rules), area_(area) {}

    // The analysis words of the items, in order.
    std::vector<MergeItem> merge_items(std::vector<MergeItem> items);
    // 0 for success, 1 for failure; the walk from `node` on `cell`.
    int merge_control(int node, std::int16_t* cell, const MergeItem* caseItem);

  private:
    int merge_group(const std::vector<MergeItem>& items, std::size_t first, MergeItem& word);
    int Condition(const std::uint8_t* instruction, std::int16_t* cell, const MergeItem* caseItem);
    // A template at `at` of the text area expanded; `at` moves past its NUL.
    bool Expand(std::size_t& at, std::string& out) const;
    bool KeyHolds(const KeyRule& rule, int key, const MergeItem* item) const;
    void CopyProperties(std::int16_t from, std::int16_t* to);
    void RunOnItem(const MergeItem& item, std::int16_t* wordCell, const MergeItem* caseItem);

    const FilterRules& rules_;
    PropArea& area_;
    std::string slots_[filter::kSlots];
    bool set_[filter::kSlots] = {};
    long steps_ = 0;
    int depth_ = 0;
};

}  // namespace je
