// The tree rules by one of the vocabulary codes each needs: a sentence whose
// vocabulary lacks that code cannot match the rule, so the rules worth trying
// are those filed under the codes the sentence has, and the rules that need
// none. Each rule is filed once, under its code the fewest rules share.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "ej-engine/transfer/transfer_table_layout.h"

namespace ej {

struct TreeRule;
class VocabularySet;

class TreeRuleIndex {
  public:
    TreeRuleIndex() = default;
    explicit TreeRuleIndex(std::span<const TreeRule> rules);

    // Marks in `out`, a bit for each rule, the rules the vocabulary may let through.
    void Candidates(const VocabularySet& vocabulary, std::vector<std::uint64_t>& out) const;
    // Marks besides the rules of the codes `vocabulary` has and `before` lacks: what
    // Candidates marks for a vocabulary that has grown since it was `before`.
    void AddCandidates(const VocabularySet& vocabulary, const VocabularySet& before,
                       std::vector<std::uint64_t>& out) const;
    // The first marked rule at or after `from`, or `end`.
    static std::size_t NextCandidate(const std::vector<std::uint64_t>& marks, std::size_t from,
                                     std::size_t end) {
        for (std::size_t w = from / 64; w < marks.size() && w * 64 < end; ++w) {
            std::uint64_t bits = marks[w];
            if (w == from / 64) bits &= ~std::uint64_t{0} << (from % 64);
            if (bits != 0) return std::min(end, w * 64 + std::countr_zero(bits));
        }
        return end;
    }

  private:
    void Mark(std::size_t code, std::vector<std::uint64_t>& out) const;

    static constexpr std::size_t kCodes = transfer_layout::kVocabularyWords * 32;
    // Rules filed under code c: rules_[begins_[c], begins_[c + 1]); those needing no code
    // come after the last code's.
    std::vector<std::uint32_t> begins_;
    std::vector<std::uint32_t> rules_;
    std::size_t ruleCount_ = 0;
};

}  // namespace ej
