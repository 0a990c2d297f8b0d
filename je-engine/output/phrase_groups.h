// Phrase groups of a long translation: a dependency tree over the output
// words from the head links that analysis and transfer left, the subtrees
// that make useful groups, and per word how many groups open and close there.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "je-engine/output/target_nodes.h"

namespace je {

// The dependency table's entry of a node that comes from a source word.
struct DependencyEntry {
    static constexpr int kNoHead = 255;
    bool detached = false;
    int head = kNoHead;
};

struct PhraseSentence {
    std::vector<TargetNode> nodes;
    // Nodes numbered below this come from source words; the others were made
    // by transfer.
    int sourceNodes = 0;
    std::vector<DependencyEntry> dependencies;  // one per source-derived node
    std::vector<int> outputNodes;               // the node shown at each output position
};

struct PhraseTreeEntry {
    static constexpr std::size_t kMaxChildren = 36;
    std::int16_t parent = -1;
    std::int16_t childCount = 0;
    std::array<std::int16_t, kMaxChildren> children{};
    std::int16_t size = 0;
    std::int16_t depth = 0;
    std::int16_t first = 0;
    std::int16_t last = 0;
    std::uint8_t openCount = 0;
    std::uint8_t closeCount = 0;
};

struct PhraseGroup {
    int depth = 0;
    int size = 0;
    int head = 0;  // output position of the group's head
};

// Fewer output words than this get no groups.
constexpr int kPhraseMinWords = 14;

// "and", "or", "but" or a beginning of one (the empty word too), looking at
// the text up to its first control byte.
bool word_is_conjunction(std::string_view word);
bool group_order_by_depth(const PhraseGroup& a, const PhraseGroup& b);

class PhraseGroups {
  public:
    // The number of groups found; 0 when none or the sentence is too short.
    int phrase_groups_compute(const PhraseSentence& sentence);
    // The tree alone, whatever the sentence's length: each output word's
    // parent and children, as the groups are found over.
    void phrase_tree_link(const PhraseSentence& sentence);
    // Indexed by output position; valid until the next computation.
    const std::vector<PhraseTreeEntry>& phrase_tree_table() const { return tree_; }

  private:
    struct NodeState {
        int position = -1;
        bool detached = false;
        bool transferMade = false;
        int head = -1;
    };
    void SetHeads(const PhraseSentence& sentence);
    void FollowHiddenHeads(const PhraseSentence& sentence);
    int phrase_groups_collect(const PhraseSentence& sentence);
    int phrase_subtree_measure(int position, int depth);
    bool group_order_by_span(const PhraseGroup& a, const PhraseGroup& b) const;
    const TargetNode* NodeAt(const PhraseSentence& sentence, int position) const;

    std::vector<PhraseTreeEntry> tree_;
    std::vector<NodeState> nodes_;
    std::vector<int> nodeAt_;  // node of each output position, -1 none
    std::vector<PhraseGroup> groups_;
    std::vector<char> seen_;
};

}  // namespace je
