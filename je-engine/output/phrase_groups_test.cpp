#include "je-engine/output/phrase_groups.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace je {
namespace {

// A sentence of source-derived nodes, node i shown at position i, with the
// given heads (-1 none) and words ("w<i>" unless given).
PhraseSentence Sentence(const std::vector<int>& heads,
                        std::vector<std::pair<int, std::string>> words = {}) {
    PhraseSentence s;
    const int n = static_cast<int>(heads.size());
    s.sourceNodes = n;
    for (int i = 0; i < n; ++i) {
        TargetNode node;
        node.sourceWord = i + 1;
        node.word = "w" + std::to_string(i);
        s.nodes.push_back(node);
        DependencyEntry dep;
        if (heads[i] >= 0) dep.head = heads[i];
        s.dependencies.push_back(dep);
        s.outputNodes.push_back(i);
    }
    for (auto& [i, w] : words) s.nodes[i].word = w;
    return s;
}

// Heads making one group per span [first, head]: every word of a span heads
// to its last word, and every span's last word to `root`.
std::vector<int> Spans(int words, int root, const std::vector<std::pair<int, int>>& spans) {
    std::vector<int> heads(words, root);
    heads[root] = -1;
    for (auto [first, head] : spans) {
        for (int i = first; i < head; ++i) heads[i] = head;
    }
    return heads;
}

std::string Marks(const PhraseGroups& groups) {
    std::string out;
    const auto& tree = groups.phrase_tree_table();
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (int k = 0; k < tree[i].openCount; ++k) out += "[";
        out += std::to_string(i);
        for (int k = 0; k < tree[i].closeCount; ++k) out += "]";
        out += " ";
    }
    return out;
}

TEST(PhraseGroups, GroupsOfSentencesByLength) {
    struct Case {
        const char* name;
        PhraseSentence sentence;
        int groups;
        const char* marks;
    };
    std::vector<Case> cases = {
        {"13 words are too few", Sentence(Spans(13, 12, {{0, 4}, {5, 11}})), 0,
         "0 1 2 3 4 5 6 7 8 9 10 11 12 "},
        {"14 words: two groups", Sentence(Spans(14, 13, {{0, 4}, {5, 12}})), 2,
         "[0 1 2 3 4] [5 6 7 8 9 10 11 12] 13 "},
        {"a group ending in a conjunction loses it",
         Sentence(Spans(14, 13, {{0, 4}, {5, 12}}), {{4, "and"}}), 2,
         "[0 1 2 3] 4 [5 6 7 8 9 10 11 12] 13 "},
        {"a comma word before the conjunction goes too",
         Sentence(Spans(14, 13, {{0, 4}, {5, 12}}), {{3, ",\tx"}, {4, "an"}}), 2,
         "[0 1 2] 3 4 [5 6 7 8 9 10 11 12] 13 "},
        {"an empty last word counts as a conjunction",
         Sentence(Spans(14, 13, {{0, 4}, {5, 12}}), {{12, ""}}), 2,
         "[0 1 2 3 4] [5 6 7 8 9 10 11] 12 13 "},
        // Depth 1 needs 5 words: a span of 4 is no group.
        {"depth rule", Sentence(Spans(14, 13, {{0, 3}, {4, 12}})), 1,
         "0 1 2 3 [4 5 6 7 8 9 10 11 12] 13 "},
        // The subtree of 11 covers the sentence from its start to its
        // third-last word: no group.
        {"a span from the start to one of the last three words",
         Sentence(Spans(14, 13, {{0, 11}, {12, 12}})), 0, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 "},
        {"an only child heads no group", Sentence(Spans(14, 13, {{0, 12}})), 0,
         "0 1 2 3 4 5 6 7 8 9 10 11 12 13 "},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhraseGroups groups;
        EXPECT_EQ(groups.phrase_groups_compute(c.sentence), c.groups);
        EXPECT_EQ(Marks(groups), c.marks);
    }
}

TEST(PhraseGroups, FortyWordsKeepTheShallowestLargestGroupsUpToTheLimit) {
    // Six groups at depth 1 of sizes 6, 5, 7, 5, 8, 5; the limit 40 div 7 = 5
    // drops the last of the size-5 groups (head 35).
    PhraseSentence s =
        Sentence(Spans(40, 39, {{0, 5}, {6, 10}, {11, 17}, {18, 22}, {23, 30}, {31, 35}}));
    PhraseGroups groups;
    ASSERT_EQ(groups.phrase_groups_compute(s), 5);
    const auto& tree = groups.phrase_tree_table();
    for (int first : {0, 6, 11, 18, 23}) EXPECT_EQ(tree[first].openCount, 1) << first;
    for (int last : {5, 10, 17, 22, 30}) EXPECT_EQ(tree[last].closeCount, 1) << last;
    EXPECT_EQ(tree[31].openCount, 0);
    EXPECT_EQ(tree[35].closeCount, 0);
}

TEST(PhraseGroups, DeeperGroupsNeedMoreWords) {
    // 21 words (limit 3), root 20; the span 0..9 (head 9) holds a depth-2
    // subtree 0..5 (head 5, 6 words: below the 7 that depth 2 needs).
    std::vector<int> heads = Spans(21, 20, {{0, 9}, {10, 19}});
    for (int i = 0; i < 5; ++i) heads[i] = 5;
    PhraseGroups groups;
    EXPECT_EQ(groups.phrase_groups_compute(Sentence(heads)), 2);
    EXPECT_EQ(groups.phrase_tree_table()[5].depth, 2);
    EXPECT_EQ(groups.phrase_tree_table()[0].openCount, 1);  // the group of 9 only
    heads[6] = 5;  // now 7 words under 5: a group of its own
    EXPECT_EQ(groups.phrase_groups_compute(Sentence(heads)), 3);
    EXPECT_EQ(groups.phrase_tree_table()[0].openCount, 2);
    EXPECT_EQ(groups.phrase_tree_table()[6].closeCount, 1);
}

TEST(PhraseGroups, HeadsOfHiddenAndTransferMadeNodes) {
    // 14 shown source nodes; nodes 14 and 15 are hidden source nodes, 16 a
    // hidden transfer node.
    PhraseSentence s = Sentence(Spans(14, 13, {{0, 4}, {5, 12}}));
    s.sourceNodes = 16;
    for (int i = 0; i < 3; ++i) s.nodes.push_back(TargetNode{});
    s.dependencies.resize(16);
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> dependencyHeads;  // node, head
        std::map<std::string, std::string, std::less<>> hidden14;
        int parentOf2;
    };
    std::vector<Case> cases = {
        {"a chain through hidden nodes reaches a shown one", {{2, 14}, {14, 15}, {15, 8}}, {}, 8},
        {"a cycle of hidden heads ends the chain: a root", {{2, 14}, {14, 15}, {15, 14}}, {}, -1},
        {"a cycle with NUMtr takes the numbered source word",
         {{2, 14}, {14, 15}, {15, 14}},
         {{"NUMtr", "11"}},
         10},
        {"an out-of-range dependency head is none", {{2, 200}}, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhraseSentence t = s;
        for (auto [node, head] : c.dependencyHeads) t.dependencies[node].head = head;
        t.nodes[14].properties = c.hidden14;
        PhraseGroups groups;
        groups.phrase_groups_compute(t);
        EXPECT_EQ(groups.phrase_tree_table()[2].parent, c.parentOf2);
    }
}

TEST(PhraseGroups, TransferMadeNodesTakeHdndnoOrTheWordBefore) {
    PhraseSentence s = Sentence(Spans(16, 15, {{0, 4}, {5, 12}}));
    s.sourceNodes = 13;  // the nodes at positions 13, 14 and 15 were made by transfer
    s.dependencies.resize(13);
    struct Case {
        const char* name;
        std::map<std::string, std::string, std::less<>> properties;
        int parent;
    };
    std::vector<Case> cases = {
        {"hdndno names the head", {{"hdndno", "4"}}, 4},
        {"engspell follows the word before", {{"gdmy", "engspell"}}, 13},
        {"hdndno past the node count is none", {{"hdndno", "99"}}, -1},
        {"a negative hdndno is none", {{"hdndno", "-3"}}, -1},
        {"hdndno naming itself is none", {{"hdndno", "14"}}, -1},
        {"hdndno that is no number is none", {{"hdndno", "x"}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhraseSentence t = s;
        t.nodes[14].properties = c.properties;
        PhraseGroups groups;
        groups.phrase_groups_compute(t);
        EXPECT_EQ(groups.phrase_tree_table()[14].parent, c.parent);
    }
}

TEST(PhraseGroups, AnHdndnoCycleEnds) {
    // Positions 13 and 14 are transfer nodes heading each other.
    PhraseSentence s = Sentence(Spans(16, 15, {{0, 4}, {5, 12}}));
    s.sourceNodes = 13;
    s.dependencies.resize(13);
    s.nodes[13].properties["hdndno"] = "14";
    s.nodes[14].properties["hdndno"] = "13";
    PhraseGroups groups;
    EXPECT_EQ(groups.phrase_groups_compute(s), 2);
    const auto& tree = groups.phrase_tree_table();
    EXPECT_EQ(tree[13].parent, 14);
    EXPECT_EQ(tree[14].parent, 13);
    EXPECT_EQ(tree[13].size, 0);  // out of every tree: never measured
}

TEST(PhraseGroups, ChildrenPastTheTableRoomStayRoots) {
    // Every word of 40 heads to the last: 39 children, 36 attached.
    std::vector<int> heads(40, 39);
    heads[39] = -1;
    PhraseGroups groups;
    EXPECT_EQ(groups.phrase_groups_compute(Sentence(heads)), 0);
    const auto& tree = groups.phrase_tree_table();
    EXPECT_EQ(tree[39].childCount, 36);
    EXPECT_EQ(tree[35].parent, 39);
    EXPECT_EQ(tree[36].parent, -1);
    EXPECT_EQ(tree[39].size, 37);
}

TEST(PhraseGroups, NodeNumbersOutsideTheTableAreNoNodes) {
    PhraseSentence s = Sentence(Spans(14, 13, {{0, 4}, {5, 12}}));
    s.outputNodes[7] = 500;
    s.outputNodes[8] = -2;
    PhraseGroups groups;
    EXPECT_GE(groups.phrase_groups_compute(s), 1);
}

TEST(PhraseGroups, WordIsConjunction) {
    for (const char* yes : {"and", "or", "but", "an", "b", "", "and\x01x"})
        EXPECT_TRUE(word_is_conjunction(yes)) << yes;
    for (const char* no : {"ands", "nor", "butter", "x", "And"})
        EXPECT_FALSE(word_is_conjunction(no)) << no;
}

}  // namespace
}  // namespace je
