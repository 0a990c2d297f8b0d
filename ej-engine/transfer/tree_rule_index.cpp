/*
 * A counting sort groups the rule numbers by filing code once, at construction, and lookups turn a
 * sentence's codes into bits. Candidates sizes and clears the bit set; AddCandidates only sets
 * more bits, so it needs the vector Candidates filled from the same index.
 */
#include "ej-engine/transfer/tree_rule_index.h"

#include <algorithm>

#include "ej-engine/transfer/transfer_tables.h"
#include "ej-engine/transfer/vocabulary_set.h"

namespace ej {

TreeRuleIndex::TreeRuleIndex(std::span<const TreeRule> rules) {
    std::vector<std::uint32_t> uses(kCodes, 0);
    for (const TreeRule& rule : rules)
        for (const std::uint16_t code : rule.vocabulary) ++uses[code % kCodes];
    // The code of each rule, or kCodes for a rule that needs none.
    std::vector<std::uint32_t> filed(rules.size(), kCodes);
    for (std::size_t r = 0; r < rules.size(); ++r) {
        for (const std::uint16_t code : rules[r].vocabulary) {
            const std::uint32_t c = code % kCodes;
            // A tie keeps the earlier code: with uses 5, 2, 2 the second is taken.
            if (filed[r] == kCodes || uses[c] < uses[filed[r]]) filed[r] = c;
        }
    }
    // One bucket beyond the codes holds rules that need none, and one more entry closes it. Bucket
    // sizes 2, 0, 1 become offsets 0, 2, 2, 3.
    begins_.assign(kCodes + 2, 0);
    for (const std::uint32_t c : filed) ++begins_[c + 1];
    for (std::size_t c = 1; c < begins_.size(); ++c) begins_[c] += begins_[c - 1];
    ruleCount_ = rules.size();
    rules_.resize(rules.size());
    std::vector<std::uint32_t> next(begins_.begin(), begins_.end() - 1);
    for (std::size_t r = 0; r < rules.size(); ++r) rules_[next[filed[r]]++] = std::uint32_t(r);
}

void TreeRuleIndex::Mark(std::size_t code, std::vector<std::uint64_t>& out) const {
    for (std::uint32_t i = begins_[code]; i < begins_[code + 1]; ++i)
        out[rules_[i] / 64] |= std::uint64_t{1} << (rules_[i] % 64);
}

void TreeRuleIndex::Candidates(const VocabularySet& vocabulary,
                               std::vector<std::uint64_t>& out) const {
    out.assign((ruleCount_ + 63) / 64, 0);
    // A default-built index has no offsets for Mark to read.
    if (begins_.empty()) return;
    vocabulary.ForEachCode([&](std::uint32_t code) { Mark(code, out); });
    Mark(kCodes, out);
}

void TreeRuleIndex::AddCandidates(const VocabularySet& vocabulary, const VocabularySet& before,
                                  std::vector<std::uint64_t>& out) const {
    if (begins_.empty()) return;
    // Rules needing no code are already marked by Candidates.
    vocabulary.ForEachCodeNotIn(before, [&](std::uint32_t code) { Mark(code, out); });
}

}  // namespace ej
