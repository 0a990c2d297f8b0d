// Corpus-statistics target-word choice: when the dictionary leaves a noun's
// target word open, the corpus counts of its candidates, of the pairs they
// form with the words already settled in the sentence and of adjacent
// candidate pairs choose one, or give no opinion (-1).
//
// Transfer hands its target nodes over through a narrow view: what the
// chooser reads of a node, copied out.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "je-engine/learning/corpus_store.h"

namespace je {

struct TargetNodeView {
    std::string sourceWord;  // EUC-JP
    std::string pos;         // part-of-speech code text
    std::string block;       // every candidate, one line each
    // The node's properties the chooser asks for ("settw.rl", "rule.lex").
    std::map<std::string, std::string> properties;
};

// Candidates of a block in order: (number, spelling); tags by number.
struct TargetBlock {
    std::vector<std::pair<int, std::string>> candidates;
    std::map<int, std::string> tags;
};
// Lines of any length; an empty block is one empty candidate.
TargetBlock tw_block_parse_je(std::string_view block);
// Spaces with at least two more characters after them, up to the first
// space with fewer.
int count_inner_spaces(std::string_view text);
bool learnable_pos(std::string_view pos);

class LearnedSelector {
  public:
    explicit LearnedSelector(CorpusStore& store) : store_(store) {}

    // 0 done; -1 the corpus total is 0 (the chooser is off for the sentence).
    int Prepare(const std::vector<TargetNodeView>& nodes);
    // The candidate number chosen, or -1.
    int SelectWord(std::string_view sourceWord, std::string_view block, std::string_view pos);
    bool Enabled() const { return enabled_; }

  private:
    using Choice = std::pair<std::string, int>;
    struct Parsed {
        const TargetNodeView* node;
        TargetBlock block;
    };
    bool Blocked(std::string_view word);
    void FixFirst(const Parsed& x);
    void Single(const Parsed& x);
    void Pair(const Parsed& x, const Parsed& y);
    void CommitTop();
    double Count(std::string_view key) const;

    CorpusStore& store_;
    std::map<std::string, Choice> choice_;
    std::map<std::string, Choice> longPhrase_;
    std::map<std::string, int> decided_;
    std::map<std::string, std::vector<std::pair<int, std::string>>> candidates_;
    std::map<std::string, bool> seen_;
    double total_ = 0;
    std::size_t candidateCount_ = 0;
    bool enabled_ = false;
};

struct CorpusListEntry {
    std::int32_t count = 0;
    std::string text;  // at most 79 bytes
};

// The process's chooser, over the process's store.
LearnedSelector& learned_selector();
int learned_select_prepare(const std::vector<TargetNodeView>& nodes);
int learned_select_word(std::string_view sourceWord, std::string_view block, std::string_view pos);
// The katakana-range entries, highest count first: 0 always; with no corpus
// one empty entry and a count of 0.
int corpus_list_export(std::vector<CorpusListEntry>& entries, int& count);
int corpus_changed_check(std::string& lastName, std::uint32_t& lastStamp);

}  // namespace je
