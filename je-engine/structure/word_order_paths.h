// What the ordering rules walk: the word-order tree of the lattice (each
// word's depth from the sentence start and the walk order), partial paths
// through the lattice in two banks, the related words of a word (the other
// successors of its predecessors) and the rule buffer a rule is run from.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "je-engine/structure/order_lattice.h"

namespace je {

inline constexpr int kPathWords = 100;
inline constexpr int kBankPaths = 64;
inline constexpr std::size_t kRuleBufferBytes = 32000;
// The word itself, 18 related words and the end mark.
inline constexpr int kRelatedBytes = 20;

struct OrderPath {
    int length = 0;
    int focus = 0;
    std::array<std::uint8_t, kPathWords> words{};
    std::array<std::uint8_t, kPathWords> arcs{};  // arc j: place of word j+1 among j's successors
};

struct PathBank {
    std::vector<OrderPath> paths;  // at most kBankPaths
};

void ictr_path_copy(const OrderPath& source, OrderPath& destination);
void ictr_path_extend(const OrderPath& source, OrderPath& destination, int word, int arc);
void ictr_path_prepend(const OrderPath& source, OrderPath& destination, int word, int arc);

class WordOrderTree {
  public:
    // Empties the tree and fills it from `word` at `depth`.
    void word_order_tree_build(const OrderLattice& lattice, int word, int depth);
    int Depth(int word) const { return word >= 0 && word < kOrderMaxWords ? depth_[word] : 0; }
    int MaxDepth() const { return maxDepth_; }
    int EndWord() const { return endWord_; }
    // The entered words in walk order.
    const std::vector<int>& WalkOrder() const { return order_; }

  private:
    void word_order_tree_fill(const OrderLattice& lattice, int word, int depth);

    std::array<int, kOrderMaxWords> depth_{};
    std::vector<int> order_;
    int deepest_ = 0;
    int endDepth_ = 0;
    int endWord_ = -1;
    int maxDepth_ = 0;
};

// Related-word lists, built on first use and dropped when the lattice
// changes.
class RelatedWords {
  public:
    void related_words_invalidate() { lists_.clear(); }
    // The word's list: the word first, then its related words.
    const std::vector<std::uint8_t>& related_words_build(const OrderLattice& lattice, int word);

  private:
    std::vector<std::vector<std::uint8_t>> lists_;
    std::vector<bool> built_;
};

// 1 when lattice records a and b stand in the relation of `mode`.
int word_relation_test(const OrderLattice& lattice, int mode, int a, int b);

// A rule record (big-endian total length, then the body) copied into the
// rule buffer: 0, or 1 when there is no rule there. A record whose length
// is below 3, above the buffer or past the `available` bytes is no rule.
int ichiji_rule_load(std::span<const std::uint8_t> record, std::vector<std::uint8_t>& buffer);

}  // namespace je
