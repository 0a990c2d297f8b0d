// The longest-match reduction: where a long word spans the same text as a
// chain of shorter words between the same neighbours, the links into the
// chain are cut so that the long word alone stays on that path. Chain words
// the reduction rule set keeps (or marker words) keep their chain.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <set>
#include <utility>

#include "je-engine/morphology/rule_term_matcher.h"
#include "je-engine/morphology/source_word_lattice.h"

namespace je {

class LatticeReduction {
  public:
    // Whether a chain word gives way to a longer word over it (the reduction
    // rule set); a long word of connection kind '1' ignores the test.
    using ChainWordTest = std::function<bool(const SourceWord&)>;

    LatticeReduction(SourceWordLattice& lattice, ChainWordTest givesWay)
        : lattice_(lattice), givesWay_(std::move(givesWay)) {}
    // The reduction rule set asked directly: it is asked of most words of
    // every sentence, and its kept answers are read inline.
    LatticeReduction(SourceWordLattice& lattice, RuleTermMatcher& rule)
        : lattice_(lattice), rule_(&rule) {}

    // Words before `end` (a character position) and after `lowerBound`
    // qualify as long words. 0, or -1 when the sentence is no longer covered.
    int lattice_reduce(int end, int lowerBound = 0);

  private:
    using Link = std::pair<int, int>;
    // Forward passes walk successors, backward passes predecessors; true
    // when some pass cut a link.
    bool RunPasses(bool forward, int end, int lowerBound);
    // Marks where the words that give way start and end; false when no
    // pass can cut a link.
    bool MayCut();
    // False when no chain of words that give way can span the long word `w`:
    // none ends where it ends (starts where it starts, going backward), or
    // none is shorter.
    bool MayCover(int w, bool forward) const;
    bool Pass(bool forward, int end, int lowerBound);
    // Whether a word of longWords_ is one a pass looks under now.
    bool Qualifies(int w, bool forward, int end, int lowerBound) const;
    bool SameSuccessorsAsOthersEndingThere(int w) const;
    // Every link of `of` (successors or predecessors) is one of `in`'s.
    bool LinksWithin(int of, int in, bool successors) const;
    // A chain of giving-way words from `word` reaches `target` (an end
    // position going forward, a start position going backward).
    bool ChainCovered(int word, int target, bool forward, bool anyWord);
    // The chain-word test, asked once per word and pass: a pass only
    // collects cuts, so no word changes under it.
    bool GivesWay(int word) {
        std::int8_t& known = givesWayKnown_[word];
        if (known == 0) known = AskGivesWay(lattice_[word]) ? 1 : -1;
        return known > 0;
    }
    // The rule table's answer, or the test given in its place.
    bool AskGivesWay(const SourceWord& word) const {
        return rule_ ? rule_->GivesWay(word) : givesWay_(word);
    }
    bool Cut(int from, int to) const { return cuts_.contains({from, to}); }
    void RemoveCuts();

    SourceWordLattice& lattice_;
    ChainWordTest givesWay_;
    RuleTermMatcher* rule_ = nullptr;  // when set, the test in place of givesWay_
    std::set<Link> cuts_;
    std::array<std::int8_t, kMaxSourceWords> covered_{};        // per chain search: -1 no, 1 yes
    std::array<std::int8_t, kMaxSourceWords> givesWayKnown_{};  // per reduction: -1 no, 1 yes
    // Per reduction: where a word that gives way starts (ends). Bits, so
    // that clearing them for every sentence is a few stores.
    static constexpr int kPositions = 512;
    std::bitset<kPositions> givingWayStarts_;
    std::bitset<kPositions> givingWayEnds_;
    int shortestGivingWay_ = 0;
    // Per reduction: the words the passes may find a chain under, in table
    // order (live, longer than a character, neither the end nor a marker,
    // and of a connection kind that keeps no chain). The passes change no
    // word, so the list serves them all.
    std::array<std::uint8_t, kMaxSourceWords> longWords_{};
    int longWordCount_ = 0;
};

}  // namespace je
