/*
 * Turns name patterns into numbered bit sets that lie back to back in one word array. The
 * constructor sorts the category names once; Named, Prefixed and Taking pick their bits from that
 * list through Make, which hands back the earlier set when form and text have been seen before.
 * AddList then stores the numbers of one test's sets side by side.
 */
#include "ej-engine/transfer/category_name_sets.h"

#include <algorithm>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/parse/category_classes.h"
#include "ej-engine/parse/grammar_table_layout.h"

namespace ej {

// The extra word leaves room for bit namedCount_ itself: with 128 names, bits 0 to 128 need 128 /
// 64 + 1 = 3 words.
CategoryNameSets::CategoryNameSets()
    : namedCount_(static_cast<std::size_t>(
          std::clamp<int>(GrammarSymbolCount(), 0, grammar_layout::kFirstInternalCategory))),
      wordsPerSet_(namedCount_ / 64 + 1) {
    byName_.reserve(namedCount_ + 1);
    for (std::uint32_t c = 0; c < namedCount_; ++c) byName_.emplace_back(CategoryName(c), c);
    byName_.emplace_back(std::string_view{}, static_cast<std::uint32_t>(namedCount_));
    std::sort(byName_.begin(), byName_.end());
}

template <typename Fill>
std::uint16_t CategoryNameSets::Make(char form, std::string_view text, Fill fill) {
    // The form mark keeps equal texts apart: '=' with NP and '<' with NP are two keys.
    key_.assign(1, form);
    key_ += text;
    if (const auto found = known_.find(key_); found != known_.end()) return found->second;
    const std::size_t set = words_.size() / wordsPerSet_;
    // Nothing is remembered here, so at the limit new patterns get kNoSet while known ones still
    // get their sets.
    if (set >= kNoSet) return kNoSet;
    words_.resize(words_.size() + wordsPerSet_, 0);
    std::uint64_t* words = &words_[set * wordsPerSet_];
    fill([&](std::uint32_t bit) { words[bit / 64] |= std::uint64_t{1} << (bit % 64); });
    known_.emplace(key_, static_cast<std::uint16_t>(set));
    return static_cast<std::uint16_t>(set);
}

CategorySetList CategoryNameSets::AddList(std::span<const std::uint16_t> sets) {
    if (sets.empty() || sets.size() > 0xFFFF ||
        std::find(sets.begin(), sets.end(), kNoSet) != sets.end())
        return {};
    const CategorySetList list{static_cast<std::uint32_t>(lists_.size()),
                               static_cast<std::uint16_t>(sets.size())};
    lists_.insert(lists_.end(), sets.begin(), sets.end());
    return list;
}

std::uint16_t CategoryNameSets::Named(std::string_view name) {
    return Make('=', name, [&](auto add) {
        const auto first = std::lower_bound(byName_.begin(), byName_.end(),
                                            std::pair<std::string_view, std::uint32_t>(name, 0));
        for (auto it = first; it != byName_.end() && it->first == name; ++it) add(it->second);
    });
}

std::uint16_t CategoryNameSets::Prefixed(std::string_view prefix) {
    return Make('<', prefix, [&](auto add) {
        const auto first = std::lower_bound(byName_.begin(), byName_.end(),
                                            std::pair<std::string_view, std::uint32_t>(prefix, 0));
        // Sorting puts names with a common prefix next to each other, so the first mismatch ends
        // the run.
        for (auto it = first; it != byName_.end() && it->first.starts_with(prefix); ++it)
            add(it->second);
    });
}

std::uint16_t CategoryNameSets::Taking(std::string_view key,
                                       const std::function<bool(std::string_view)>& takes) {
    return Make('?', key, [&](auto add) {
        for (const auto& [name, bit] : byName_)
            if (takes(name)) add(bit);
    });
}

}  // namespace ej
