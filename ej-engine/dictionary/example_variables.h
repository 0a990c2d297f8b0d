// Matching an input sentence against a stored example that differs from it
// only in numbers, times, month and weekday names. Each differing word gives
// variable pairs: a text that may stand in the example's Japanese and the
// text that replaces it. Texts are Shift-JIS; English words are matched in
// the upper-case form the example archive searches with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ej {

struct VariablePair {
    // Each at most kMaxTextLength bytes, the size of the stored field.
    static constexpr std::size_t kMaxTextLength = 255;
    std::string replaced;
    std::string replacement;
    bool operator==(const VariablePair&) const = default;
};

class VariablePairList {
  public:
    std::size_t Count() const { return pairs_.size(); }
    std::size_t Capacity() const { return capacity_; }
    const VariablePair& operator[](std::size_t i) const { return pairs_[i]; }
    const std::vector<VariablePair>& Pairs() const { return pairs_; }

    void Append(const VariablePair& pair);
    // Grows the count to n, filling new places with the pair.
    void Resize(std::size_t n, const VariablePair& fill);
    // Sets the capacity; pairs beyond it are dropped.
    void Reserve(std::size_t capacity);

  private:
    void EnsureRoom(std::size_t needed);
    std::vector<VariablePair> pairs_;
    std::size_t capacity_ = 0;
};

// Byte offsets [start, end) of an input word equal to the example's word.
struct EqualRange {
    std::uint16_t start = 0;
    std::uint16_t end = 0;
    bool operator==(const EqualRange&) const = default;
};

// True when the sentences agree word for word except for variable words and
// at least one variable word was found; its pairs are then appended to the
// list and the ranges of the equal words returned. On failure nothing changes.
bool MatchExampleWithVariables(std::string_view input, std::string_view example,
                               VariablePairList& pairs, std::vector<EqualRange>* equalRanges);

// Whether the text begins with a weekday or month name as translations
// write them (English names and their abbreviations; Japanese weekdays).
bool StartsWithWeekdayName(std::string_view text);
bool StartsWithMonthName(std::string_view text);
// Bytes of the text up to its NUL, counting a lead byte with its trail byte.
std::size_t ShiftJisLength(std::string_view text);

}  // namespace ej
