// The category-name tests of the tree rules made once, when the tables load:
// each pattern becomes the set of the category numbers whose names it takes,
// so that a rule tests a node by its number instead of comparing its name.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ej {

// Where the sets of one test's names lie in the sets' lists; none: not made.
struct CategorySetList {
    std::uint32_t at = 0;
    std::uint16_t count = 0;
    bool empty() const { return count == 0; }
};

class CategoryNameSets {
  public:
    // Given once there are too many sets: the caller compares names.
    static constexpr std::uint16_t kNoSet = 0xFFFF;

    CategoryNameSets();
    // The categories of that whole name.
    std::uint16_t Named(std::string_view name);
    // The categories whose names begin with the prefix.
    std::uint16_t Prefixed(std::string_view prefix);
    // The categories whose names `takes` accepts, each name asked; made once for each key.
    std::uint16_t Taking(std::string_view key,
                         const std::function<bool(std::string_view name)>& takes);

    // Keeps the sets of one test's names together; none when one of them is kNoSet.
    CategorySetList AddList(std::span<const std::uint16_t> sets);
    std::span<const std::uint16_t> Of(CategorySetList list) const {
        return {lists_.data() + list.at, list.count};
    }

    // A list to gather one test's sets in before AddList, kept to spare allocations.
    std::vector<std::uint16_t>& Scratch() { return scratch_; }

    bool Has(std::uint16_t set, std::uint32_t category) const {
        const std::size_t bit = category < namedCount_ ? category : namedCount_;
        return (words_[set * wordsPerSet_ + bit / 64] >> (bit % 64) & 1u) != 0;
    }

  private:
    // The set of the form's text, made by `fill` when it is new.
    template <typename Fill>
    std::uint16_t Make(char form, std::string_view text, Fill fill);

    // Categories below namedCount_ have names; every other has the empty name,
    // which the bit at namedCount_ stands for.
    std::size_t namedCount_ = 0;
    std::size_t wordsPerSet_ = 0;
    std::vector<std::pair<std::string_view, std::uint32_t>> byName_;  // sorted
    std::vector<std::uint64_t> words_;
    std::vector<std::uint16_t> lists_;
    std::vector<std::uint16_t> scratch_;
    // The sets by their form's mark and text; looked up once for each rule item at load.
    std::unordered_map<std::string, std::uint16_t> known_;
    std::string key_;  // the key being looked up
};

}  // namespace ej
