/*
 * Links the output words of a long sentence into a dependency tree and counts, per word, the
 * phrase groups that open and close there. Heads are first read per node, then moved past nodes
 * that are not shown, and only then turned into parent and child links between output positions.
 * The collecting step measures the subtrees from their roots, filters and limits them, and writes
 * the counts into the same tree table. All steps share the member tables, so each relies on the
 * one before it having run for the same sentence.
 */
#include "je-engine/output/phrase_groups.h"

#include <algorithm>

namespace je {

namespace {

constexpr std::string_view kConjunctions[] = {"and", "or", "but"};

bool begins_with_comma_tab(std::string_view word) {
    return word.size() >= 2 && word[0] == ',' && word[1] == '\t';
}

}  // namespace

bool word_is_conjunction(std::string_view word) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and end
    // the word as if they were control bytes.
    std::size_t visible = 0;
    while (visible < word.size() && static_cast<unsigned char>(word[visible]) >= 0x20) ++visible;
    word = word.substr(0, visible);
    // The test runs from the conjunction to the word, so "an" and the empty word match, while
    // "ands" does not.
    return std::any_of(std::begin(kConjunctions), std::end(kConjunctions),
                       [&](std::string_view c) { return c.starts_with(word); });
}

// Shallow groups come first, then large ones, then the earlier head. Heads are distinct, so no two
// groups tie and the cut to the limit is repeatable.
bool group_order_by_depth(const PhraseGroup& a, const PhraseGroup& b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    if (a.size != b.size) return a.size > b.size;
    return a.head < b.head;
}

bool PhraseGroups::group_order_by_span(const PhraseGroup& a, const PhraseGroup& b) const {
    const PhraseTreeEntry& x = tree_[a.head];
    const PhraseTreeEntry& y = tree_[b.head];
    if (x.first != y.first) return x.first < y.first;
    return x.last < y.last;
}

const TargetNode* PhraseGroups::NodeAt(const PhraseSentence& sentence, int position) const {
    int node = nodeAt_[position];
    return node < 0 ? nullptr : &sentence.nodes[node];
}

int PhraseGroups::phrase_groups_compute(const PhraseSentence& sentence) {
    const int words = static_cast<int>(sentence.outputNodes.size());
    // Clearing comes before the early returns, so a short sentence leaves a table without links or
    // marks, not the previous sentence's.
    tree_.assign(words, PhraseTreeEntry{});
    if (words < kPhraseMinWords) return 0;
    // Positions are 16-bit in the tree; a longer sentence is not grouped.
    if (words > 0x7FFF) return 0;
    phrase_tree_link(sentence);
    return phrase_groups_collect(sentence);
}

void PhraseGroups::phrase_tree_link(const PhraseSentence& sentence) {
    const int words = static_cast<int>(sentence.outputNodes.size());
    tree_.assign(words, PhraseTreeEntry{});
    if (words > 0x7FFF) return;
    SetHeads(sentence);
    // Needs the positions of all nodes, which SetHeads has just filled in.
    FollowHiddenHeads(sentence);
    for (int i = 0; i < words; ++i) {
        int a = nodeAt_[i];
        if (a < 0) continue;
        const NodeState& state = nodes_[a];
        // A detached node stays a root even when it has a head.
        if (state.head < 0 || state.detached) continue;
        int parent = nodes_[state.head].position;
        if (parent < 0 || parent == i) continue;
        PhraseTreeEntry& entry = tree_[parent];
        // A child past the table's room stays a root of its own.
        if (entry.childCount >= static_cast<int>(PhraseTreeEntry::kMaxChildren)) continue;
        entry.children[entry.childCount++] = static_cast<std::int16_t>(i);
        tree_[i].parent = static_cast<std::int16_t>(parent);
    }
}

void PhraseGroups::SetHeads(const PhraseSentence& sentence) {
    const int nodeCount = static_cast<int>(sentence.nodes.size());
    const int words = static_cast<int>(sentence.outputNodes.size());
    auto valid = [&](int n) { return n >= 0 && n < nodeCount; };
    nodes_.assign(nodeCount, NodeState{});
    for (int n = 0; n < nodeCount && n < sentence.sourceNodes &&
                    n < static_cast<int>(sentence.dependencies.size());
         ++n) {
        const DependencyEntry& dep = sentence.dependencies[n];
        // A head outside the node table counts as none: 200 in a table of 17 nodes leaves -1.
        if (dep.head != DependencyEntry::kNoHead && valid(dep.head)) nodes_[n].head = dep.head;
        nodes_[n].detached = dep.detached;
    }
    nodeAt_.assign(words, -1);
    for (int i = 0; i < words; ++i) {
        int a = sentence.outputNodes[i];
        if (!valid(a)) continue;
        nodeAt_[i] = a;
        // A node shown at several positions keeps the last one, and its children attach there.
        nodes_[a].position = i;
    }
    for (int i = 0; i < words; ++i) {
        int a = nodeAt_[i];
        // Transfer nodes that are not shown get no head here, so a chain of heads that reaches one
        // ends there.
        if (a < 0 || a < sentence.sourceNodes) continue;
        const TargetNode& node = sentence.nodes[a];
        // When hdndno is present it decides alone: a value such as "x" or "99" gives no head, and
        // gdmy is not tried.
        if (node.Property("hdndno")) {
            auto head = decimal_property(node, "hdndno");
            nodes_[a].head = head && valid(*head) ? *head : -1;
        } else if (i > 0 && node.Property("gdmy") == std::string_view("engspell")) {
            nodes_[a].head = nodeAt_[i - 1];
        }
        nodes_[a].transferMade = true;
    }
}

void PhraseGroups::FollowHiddenHeads(const PhraseSentence& sentence) {
    const int words = static_cast<int>(sentence.outputNodes.size());
    seen_.assign(nodes_.size(), 0);
    for (int i = 0; i < words; ++i) {
        int a = nodeAt_[i];
        if (a < 0) continue;
        int h = nodes_[a].head;
        if (h < 0 || nodes_[h].position >= 0) continue;
        // Heads may form a cycle: every node is passed once at most.
        std::fill(seen_.begin(), seen_.end(), 0);
        int at = h;
        // Climbs to the nearest shown node: with 2 -> 14 -> 15 -> 8 and 14 and 15 hidden, node 2
        // gets head 8. The heads of hidden nodes are never changed, so earlier rounds do not
        // affect later ones.
        while (at >= 0 && nodes_[at].position < 0 && !seen_[at]) {
            seen_[at] = 1;
            at = nodes_[at].head;
        }
        if (at >= 0 && nodes_[at].position >= 0) {
            nodes_[a].head = at;
            continue;
        }
        nodes_[a].head = -1;
        // The number is taken from the first hidden head, not from where the chain ended. It names
        // a source word: "11" finds the node with sourceWord 11, and if that node is not shown the
        // word stays a root.
        auto number = decimal_property(sentence.nodes[h], "NUMtr");
        if (!number) continue;
        for (int n = 0; n < sentence.sourceNodes && n < static_cast<int>(nodes_.size()); ++n) {
            if (sentence.nodes[n].sourceWord != *number) continue;
            if (nodes_[n].position >= 0) nodes_[a].head = n;
            break;
        }
    }
}

// Must start from a root. Nodes in a cycle all have parents, so no root leads to them and the
// recursion ends. The span runs from the lowest to the highest position in the subtree and can
// take in words that are not part of it, so size may be smaller.
int PhraseGroups::phrase_subtree_measure(int position, int depth) {
    PhraseTreeEntry& entry = tree_[position];
    entry.depth = static_cast<std::int16_t>(depth);
    entry.first = entry.last = static_cast<std::int16_t>(position);
    int size = 1;
    for (int k = 0; k < entry.childCount; ++k) {
        int child = entry.children[k];
        size += phrase_subtree_measure(child, depth + 1);
        entry.first = std::min(entry.first, tree_[child].first);
        entry.last = std::max(entry.last, tree_[child].last);
    }
    entry.size = static_cast<std::int16_t>(size);
    return size;
}

int PhraseGroups::phrase_groups_collect(const PhraseSentence& sentence) {
    const int words = static_cast<int>(tree_.size());
    // One group per seven words: 14 words allow 2, 21 allow 3 and 40 allow 5.
    const int limit = words / 7;
    if (limit < 2) return 0;
    for (int i = 0; i < words; ++i) {
        if (tree_[i].parent < 0) phrase_subtree_measure(i, 0);
    }
    groups_.clear();
    for (int i = 0; i < words; ++i) {
        int a = nodeAt_[i];
        // A transfer-made word heads no group, but still counts in the size of the subtrees above
        // it.
        if (a >= 0 && nodes_[a].transferMade) continue;
        const PhraseTreeEntry& entry = tree_[i];
        // Skips a span that covers nearly the whole sentence; with 14 words, one from 0 to 11 or
        // beyond.
        if (entry.first == 0 && entry.last >= words - 3) continue;
        // Depth 1 needs 5 words and depth 2 needs 7. Words in a cycle were never measured, and
        // their size 0 fails here.
        if (entry.size < 2 * entry.depth + 3) continue;
        if (entry.parent < 0 || tree_[entry.parent].childCount == 1) continue;
        groups_.push_back({entry.depth, entry.size, i});
    }
    if (groups_.empty()) return 0;
    if (static_cast<int>(groups_.size()) > limit) {
        std::sort(groups_.begin(), groups_.end(), group_order_by_depth);
        groups_.resize(limit);
    }
    if (groups_.size() >= 2) {
        // Spans are compared before the trimming below changes their ends.
        std::stable_sort(groups_.begin(), groups_.end(),
                         [this](const PhraseGroup& a, const PhraseGroup& b) {
                             return group_order_by_span(a, b);
                         });
    }
    for (const PhraseGroup& group : groups_) {
        PhraseTreeEntry& entry = tree_[group.head];
        const TargetNode* last = NodeAt(sentence, entry.last);
        // Moves a closing conjunction out of the group, with a comma word before it: a span 0..4
        // ending in ",\tx" and "an" becomes 0..2. The checks against first keep at least one word.
        // Only this group's end moves; an enclosing group has its own.
        if (last && word_is_conjunction(last->word) && entry.last > entry.first) {
            int back = 1;
            const TargetNode* before = NodeAt(sentence, entry.last - 1);
            if (before && begins_with_comma_tab(before->word) && entry.last - 1 > entry.first)
                back = 2;
            entry.last = static_cast<std::int16_t>(entry.last - back);
        }
    }
    for (const PhraseGroup& group : groups_) {
        const PhraseTreeEntry& entry = tree_[group.head];
        PhraseTreeEntry& open = tree_[entry.first];
        PhraseTreeEntry& close = tree_[entry.last];
        // The counters are 8 bits wide and stop at 255, since one more would wrap to 0.
        if (open.openCount < 0xFF) ++open.openCount;
        if (close.closeCount < 0xFF) ++close.closeCount;
    }
    return static_cast<int>(groups_.size());
}

}  // namespace je
