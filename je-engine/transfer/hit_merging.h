// Merging two dictionary hits for the same word: their target-word lists line
// by line, and their rule areas (up to six rule blocks) slot by slot, the
// target-word tables inside the blocks merged and renumbered so that every
// action still names the right line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace je {

inline constexpr std::size_t kMergedListLimit = 599;
inline constexpr std::size_t kMergedAreaLimit = 8192;
inline constexpr std::size_t kRuleAreaSlots = 6;

// 0 when the two codes go together, 1 when not.
int code_compatible(std::string_view a, std::string_view b);

// Merges `other` into `list` line by line: a line whose target word the list
// has already is not added again; with `mergeFlags` the existing line takes
// the other's flags. Lines that would pass 599 bytes are dropped.
void tw_lines_merge(std::string& list, std::string_view other, bool mergeFlags);
// Merges list B into list A: with priority B's lines follow A's; without, the
// lines of B that go with A's first line come first, then A's, then B's others.
void tw_lists_merge(bool priority, std::string& a, std::string_view b, bool mergeFlags);
// The numbers of an action's target-word list after a merge: `lines` are the
// block's lines by number.
std::vector<int> tw_index_merge(const std::vector<int>& old, const std::vector<int>& fresh,
                                bool replace, const std::vector<std::string>& lines);

// Merges a target-word list into a rule block's table and the lists of its
// actions; the block is left as it was when the result would not fit it.
void tw_block_merge(std::string& block, std::string_view list, bool replace);

// Merges hit B into hit A (area A and list A change in place). With priority
// A's rule blocks win where both hits have one.
void hit_merge(std::string& areaA, std::string_view areaB, std::string& listA, std::string listB,
               bool priority, bool mergeFlags = false);

// Stamps the flag text on every target-word line of the blocks of slots 0, 2
// and 4; a block that does not change stays untouched.
void tw_flags_stamp(std::string& area, std::string_view flags);

}  // namespace je
