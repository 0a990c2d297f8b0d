// The category-name tests of the tree rules made once, when the tables load:
// each pattern becomes the set of the category numbers whose names it takes,
// so that a rule tests a node by its number instead of comparing its name.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ej {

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

    bool Has(std::uint16_t set, std::uint32_t category) const {
        const std::size_t bit = category < namedCount_ ? category : namedCount_;
        return (words_[set * wordsPerSet_ + bit / 64] >> (bit % 64) & 1u) != 0;
    }

  private:
    // The set of the key, made by `fill` when it is new.
    template <typename Fill>
    std::uint16_t Make(std::string key, Fill fill);

    // Categories below namedCount_ have names; every other has the empty name,
    // which the bit at namedCount_ stands for.
    std::size_t namedCount_ = 0;
    std::size_t wordsPerSet_ = 0;
    std::vector<std::pair<std::string_view, std::uint32_t>> byName_;  // sorted
    std::vector<std::uint64_t> words_;
    std::map<std::string, std::uint16_t, std::less<>> known_;
};

}  // namespace ej
