#include "je-engine/morphology/lattice_reduction.h"

#include <algorithm>

namespace je {

namespace {

// Marker words and empty surfaces are not words a reduction looks at.
bool Printable(const SourceWord& word) {
    return (static_cast<std::uint8_t>(word.surface[0]) & 0x60) != 0;
}

constexpr std::uint8_t kConnExempt = '0';
constexpr std::uint8_t kConnAnyChain = '1';

}  // namespace

int LatticeReduction::lattice_reduce(int end, int lowerBound) {
    // The end node stands past the last character and covers none.
    const int covered =
        lattice_.end() == kNoEnd ? end : std::min(end, +lattice_[lattice_.end()].start);
    // A pruned lattice has no dead end, and its links join the top to the
    // end over every position: only the deleted records at the top go.
    if (lattice_.Pruned())
        lattice_.DropDeletedTail();
    else if (lattice_.swlist_remove_dead_ends(1, covered) < 0)
        return -1;
    cuts_.clear();
    // Cuts change no word: what a word's rule says holds for every pass.
    givesWayKnown_.fill(0);
    // Most sentences have no word a chain could start at: the passes would
    // cut nothing.
    if (!MayCut()) return 0;
    // Each round needs new cuts, so the rounds end.
    while (RunPasses(true, end, lowerBound) && RunPasses(false, end, lowerBound)) {
    }
    // Without cuts the lattice is as the first removal left it.
    if (cuts_.empty()) return 0;
    RemoveCuts();
    return lattice_.swlist_remove_dead_ends(1, covered) < 0 ? -1 : 0;
}

bool LatticeReduction::MayCut() {
    // A chain starts at a word that gives way, or under a long word of
    // connection kind '1'.
    givingWayStarts_.reset();
    givingWayEnds_.reset();
    int shortest = kPositions;
    bool any = false;
    int longWords = 0;
    // The tables stay as they are for the whole walk: whether the rule
    // answers by category is asked once, and each answer has a walk of its
    // own. Nothing here changes the lattice: where it is, its size and its
    // end are read once too (the byte stores below would have them read
    // again for every word).
    const SourceWordLattice& lattice = lattice_;
    const int count = lattice.count();
    const int end = lattice.end();
    const auto scan = [&](const auto& givesWayOf) {
        for (int w = 1; w < count; ++w) {
            const SourceWord& word = lattice[w];
            if (w == end || !word.Live() || !Printable(word)) continue;
            if (word.length > 1) {
                const std::uint8_t kind = lattice.Connection(w).conn_kind;
                any = any || kind == kConnAnyChain;
                if (kind != kConnExempt) longWords_[longWords++] = static_cast<std::uint8_t>(w);
            }
            // Every word is asked here first: the answer is kept without looking.
            const bool givesWay = givesWayOf(word);
            givesWayKnown_[w] = givesWay ? 1 : -1;
            if (!givesWay) continue;
            any = true;
            shortest = std::min<int>(shortest, word.length);
            givingWayStarts_[word.start] = true;
            givingWayEnds_[word.End()] = true;
        }
    };
    if (RuleTermMatcher* const rule = rule_; rule != nullptr && rule->AnswersByCategory())
        scan([rule](const SourceWord& word) { return rule->GivesWayByCategory(word); });
    else
        scan([this](const SourceWord& word) { return AskGivesWay(word); });
    shortestGivingWay_ = shortest;
    longWordCount_ = longWords;
    return any;
}

// Asked of every long word of every pass: inline.
[[gnu::always_inline]] inline bool LatticeReduction::MayCover(int w, bool forward) const {
    const SourceWord& word = lattice_[w];
    if (lattice_.Connection(w).conn_kind == kConnAnyChain) return true;
    if (shortestGivingWay_ >= word.length) return false;
    // The word the chain reaches last ends where `w` ends (starts where it
    // starts, going backward).
    return forward ? givingWayEnds_[word.End()] : givingWayStarts_[word.start];
}

bool LatticeReduction::RunPasses(bool forward, int end, int lowerBound) {
    bool any = false;
    while (Pass(forward, end, lowerBound)) any = true;
    return any;
}

bool LatticeReduction::Qualifies(int w, bool forward, int end, int lowerBound) const {
    const SourceWord& word = lattice_[w];
    if (forward && (word.start <= lowerBound || word.End() >= end)) return false;
    const auto anyLive = [&](const LinkList& links) {
        for (int k = 0; k < links.size(); ++k) {
            if (links[k] == 0 || links[k] == lattice_.end() || lattice_[links[k]].Live())
                return true;
        }
        return false;
    };
    if (!anyLive(word.succ) || !anyLive(word.pred)) return false;
    return !forward || !lattice_.Full() || SameSuccessorsAsOthersEndingThere(w);
}

bool LatticeReduction::SameSuccessorsAsOthersEndingThere(int w) const {
    for (int v = 1; v < lattice_.count(); ++v) {
        const SourceWord& other = lattice_[v];
        if (v == w || v == lattice_.end() || !other.Live() || other.End() != lattice_[w].End() ||
            other.succ.size() == 0)
            continue;
        if (other.succ.size() != lattice_[w].succ.size() || !LinksWithin(v, w, true)) return false;
    }
    return true;
}

bool LatticeReduction::LinksWithin(int of, int in, bool successors) const {
    const LinkList& links = successors ? lattice_[of].succ : lattice_[of].pred;
    const LinkList& within = successors ? lattice_[in].succ : lattice_[in].pred;
    for (int k = 0; k < links.size(); ++k) {
        if (!within.contains(links[k])) return false;
    }
    return true;
}

bool LatticeReduction::Pass(bool forward, int end, int lowerBound) {
    bool cut = false;
    // A pass only collects cuts: the lattice stays as it is, and where it is
    // is read once (the answers kept on the way are byte stores, which would
    // have it read again).
    const SourceWordLattice& lattice = lattice_;
    for (int at = 0; at < longWordCount_; ++at) {
        const int w = longWords_[at];
        if (!MayCover(w, forward) || !Qualifies(w, forward, end, lowerBound)) continue;
        const SourceWord& word = lattice[w];
        const bool anyWord = lattice.Connection(w).conn_kind == kConnAnyChain;
        // Forward: the neighbours before the long word and the chains they
        // start; backward: the neighbours after it and the chains ending there.
        const LinkList& outer = forward ? word.pred : word.succ;
        for (int k = 0; k < outer.size(); ++k) {
            const int n = outer[k];
            const LinkList& inner = forward ? lattice[n].succ : lattice[n].pred;
            for (int j = 0; j < inner.size(); ++j) {
                const int x = inner[j];
                const Link link = forward ? Link{n, x} : Link{x, n};
                // A chain can only start at a word that gives way (or under
                // any word at a word MayCut walked: live, printable, not the
                // end). MayCut kept an answer for every word it walked and no
                // other: that is read before the record.
                const std::int8_t known = givesWayKnown_[x];
                if (x == w || known == 0 || (!anyWord && known < 0) ||
                    lattice[x].length >= word.length || Cut(link.first, link.second) ||
                    !LinksWithin(x, w, !forward))
                    continue;
                covered_.fill(0);
                if (ChainCovered(x, forward ? word.End() : word.start, forward, anyWord)) {
                    cuts_.insert(link);
                    cut = true;
                }
            }
        }
    }
    return cut;
}

bool LatticeReduction::ChainCovered(int w, int target, bool forward, bool anyWord) {
    if (covered_[w] != 0) return covered_[w] > 0;
    const SourceWord& word = lattice_[w];
    bool covered = false;
    if (w != lattice_.end() && word.Live() && Printable(word) && (anyWord || GivesWay(w))) {
        const int reached = forward ? word.End() : word.start;
        if (reached == target) {
            covered = true;
        } else if (forward ? reached < target : reached > target) {
            const LinkList& next = forward ? word.succ : word.pred;
            for (int k = 0; k < next.size() && !covered; ++k) {
                const int n = next[k];
                if (n == 0 || Cut(forward ? w : n, forward ? n : w)) continue;
                covered = ChainCovered(n, target, forward, anyWord);
            }
        }
    }
    covered_[w] = covered ? 1 : -1;
    return covered;
}

void LatticeReduction::RemoveCuts() {
    if (cuts_.empty()) return;
    for (const auto& [from, to] : cuts_) lattice_.Unlink(from, to);
    for (int w = 1; w < lattice_.count(); ++w) {
        if (w != lattice_.end() && lattice_[w].Live() && lattice_[w].pred.size() == 0)
            lattice_.swlist_delete(1, w, 1);
    }
}

}  // namespace je
