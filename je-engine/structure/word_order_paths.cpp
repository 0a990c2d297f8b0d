/*
 * Builds the data that ordering rules are run on: partial paths grown at either end, a depth-first
 * walk of the lattice, lists of words that share a predecessor, and a rule body taken out of its
 * record. Words travel as byte-sized numbers into the lattice. The walk and the lists keep their
 * results in their objects, so both describe the lattice as it was when they were built.
 */
#include "je-engine/structure/word_order_paths.h"

#include <algorithm>

namespace je {

void ictr_path_copy(const OrderPath& source, OrderPath& destination) { destination = source; }

// A full or empty source comes back as a plain copy. Otherwise the arc belongs to the old last
// word: extending {7} by word 8 over arc 2 gives arcs[0] = 2 and words[1] = 8.
void ictr_path_extend(const OrderPath& source, OrderPath& destination, int word, int arc) {
    destination = source;
    const int n = source.length;
    if (n >= kPathWords || n < 1) return;
    destination.arcs[static_cast<std::size_t>(n - 1)] = static_cast<std::uint8_t>(arc);
    destination.words[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(word);
    destination.length = n + 1;
}

void ictr_path_prepend(const OrderPath& source, OrderPath& destination, int word, int arc) {
    const int n = source.length;
    if (n >= kPathWords) {
        destination = source;
        return;
    }
    // Built apart from destination, so source and destination may be the same object.
    OrderPath out;
    out.focus = source.focus;
    out.length = n + 1;
    out.words[0] = static_cast<std::uint8_t>(word);
    out.arcs[0] = static_cast<std::uint8_t>(arc);
    for (int i = 0; i < n; ++i)
        out.words[static_cast<std::size_t>(i + 1)] = source.words[static_cast<std::size_t>(i)];
    for (int i = 0; i + 1 < n; ++i)
        out.arcs[static_cast<std::size_t>(i + 1)] = source.arcs[static_cast<std::size_t>(i)];
    destination = out;
}

// A start word outside the lattice leaves the tree empty, with end word -1 and maximum depth 0.
void WordOrderTree::word_order_tree_build(const OrderLattice& lattice, int word, int depth) {
    depth_.fill(0);
    order_.clear();
    deepest_ = endDepth_ = 0;
    endWord_ = -1;
    if (word >= 0 && word < lattice.count()) word_order_tree_fill(lattice, word, depth);
    maxDepth_ = std::max(deepest_, endWord_ >= 0 ? depth_[endWord_] : 0);
}

void WordOrderTree::word_order_tree_fill(const OrderLattice& lattice, int w, int d) {
    deepest_ = std::max(deepest_, d);
    depth_[w] = d;
    for (const std::uint8_t c : lattice.words[static_cast<std::size_t>(w)].succ) {
        if (c >= lattice.count()) continue;
        if (lattice.words[c].surface.empty()) {
            endDepth_ = d;
            // The end record itself is not entered; if several words lead to one, the last met in
            // the walk stays.
            endWord_ = w;
        } else if (depth_[c] == 0 && c != 0) {
            // Depth 0 doubles as the mark for a word not yet reached, so the first path to a word
            // fixes its depth, even if a later one is shorter.
            order_.push_back(c);
            word_order_tree_fill(lattice, c, d + 1);
        }
    }
}

const std::vector<std::uint8_t>& RelatedWords::related_words_build(const OrderLattice& lattice,
                                                                   int w) {
    const auto count = static_cast<std::size_t>(lattice.count());
    // Only a changed word count is noticed here; after other lattice edits the lists must be
    // invalidated first.
    if (lists_.size() != count) {
        lists_.assign(count, {});
        built_.assign(count, false);
    }
    auto& list = lists_[static_cast<std::size_t>(w)];
    if (built_[static_cast<std::size_t>(w)]) return list;
    // Set before filling, because the full list returns early and is complete too.
    built_[static_cast<std::size_t>(w)] = true;
    list.push_back(static_cast<std::uint8_t>(w));
    // The list has room for 18 related words; the rest are not seen.
    for (const std::uint8_t p : lattice.words[static_cast<std::size_t>(w)].pred) {
        if (p >= count) continue;
        for (const std::uint8_t c : lattice.words[p].succ) {
            if (static_cast<int>(list.size()) >= kRelatedBytes - 1) return list;
            if (c < count && std::find(list.begin(), list.end(), c) == list.end())
                list.push_back(c);
        }
    }
    return list;
}

int word_relation_test(const OrderLattice& lattice, int mode, int a, int b) {
    const OrderWord& x = lattice.words[static_cast<std::size_t>(a)];
    const OrderWord& y = lattice.words[static_cast<std::size_t>(b)];
    switch (mode) {
        case 0x1000:
            return x.surface == y.surface ? 1 : 0;
        case 0x2000:
            return 0;
        case 0x3000:
            return x.length != y.length ? 1 : 0;
        case 0x4000:
            return x.surface != y.surface ? 1 : 0;
        default:
            return 1;
    }
}

int ichiji_rule_load(std::span<const std::uint8_t> record, std::vector<std::uint8_t>& buffer) {
    if (record.size() < 2) return 1;
    const std::size_t length = static_cast<std::size_t>(record[0]) << 8 | record[1];
    // The length counts its own two bytes, so 4 means a body of 2. The test for less than 3 comes
    // first, which keeps the unsigned length - 2 from wrapping. On failure the buffer is
    // untouched.
    if (length < 3 || length - 2 > kRuleBufferBytes || length > record.size()) return 1;
    buffer.assign(record.begin() + 2, record.begin() + static_cast<std::ptrdiff_t>(length));
    return 0;
}

}  // namespace je
