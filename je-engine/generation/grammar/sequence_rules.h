// The word-sequence rules of the grammar over the generated English order,
// and the clean-up after them: words without a target word and dummy heads
// go, doubled determiners and stray commas beside brackets go, and nested
// alternative brackets are flattened.
#pragma once

#include <string>
#include <vector>

#include "je-engine/generation/grammar/generation_run.h"

namespace je {

class SequenceRules {
  public:
    // Conditions of the rules run through `conditions`, with each word as
    // the current word.
    SequenceRules(const Grammar& grammar, GenerationTree& tree, GenerationRun& conditions)
        : grammar_(grammar), tree_(tree), conditions_(conditions) {}

    // 1, or 0 when a match attempt failed with the condition error set.
    int gene_seq_rules(std::vector<int>& sequence);
    void gene_seq_cleanup(std::vector<int>& sequence);

    // The target word of a word (its line up to TAB).
    std::string seq_word_text(int word) const;

  private:
    bool seq_rule_match(const std::vector<int>& sequence, std::size_t at, std::size_t count,
                        std::size_t first) const;
    void seq_rule_apply(std::vector<int>& sequence, std::size_t at, std::size_t count,
                        std::size_t actions, std::size_t actionCount);
    bool Bracket(int word, const char* text, const char* pos) const;

    const Grammar& grammar_;
    GenerationTree& tree_;
    GenerationRun& conditions_;
};

}  // namespace je
