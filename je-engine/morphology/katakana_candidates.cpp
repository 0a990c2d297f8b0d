// The katakana run of the sentence lookup: the dictionary words inside the
// run and proposed unknown words are registered, the best chains of
// dictionary words over the run are kept, and what they leave uncovered
// becomes unknown words.
#include <algorithm>
#include <cstring>

#include "je-engine/morphology/sentence_lookup.h"
#include "je-engine/morphology/synthetic_results.h"
#include "je-engine/morphology/unknown_categories.h"

namespace je {

namespace {

constexpr int kMaxProposal = 19;
constexpr int kMaxSpans = 50;
constexpr int kMaxNextWords = 20;
constexpr std::uint16_t kSmallTsu = 0xA5C3;       // ッ
constexpr const char* kProperAny = "*\xB8\xC7";   // *固
constexpr const char* kUnknownAny = "*\xCC\xA4";  // *未

// Small katakana, ン, ヲ, the iteration marks and ー: no katakana word begins
// with one, so a candidate does not end in front of one.
bool CannotBeginKatakanaWord(std::uint16_t ch) {
    switch (ch) {
        case 0xA5A1:  // ァ
        case 0xA5A3:  // ィ
        case 0xA5A5:  // ゥ
        case 0xA5A7:  // ェ
        case 0xA5A9:  // ォ
        case 0xA5C3:  // ッ
        case 0xA5E3:  // ャ
        case 0xA5E5:  // ュ
        case 0xA5E7:  // ョ
        case 0xA5EE:  // ヮ
        case 0xA5F2:  // ヲ
        case 0xA5F3:  // ン
        case 0xA5F5:  // ヵ
        case 0xA5F6:  // ヶ
        case 0xA1B3:  // ヽ
        case 0xA1B4:  // ヾ
        case 0xA1B5:  // ゝ
        case 0xA1B6:  // ゞ
        case 0xA1BC:  // ー
            return true;
        default:
            return false;
    }
}

// The chains of candidate words over a katakana run [from, to) (0-based
// character positions), rated by whether the first word begins the run,
// the characters covered, the shortest word and the steps taken.
struct ChainRating {
    bool found = false;
    bool startFlag = false;
    int covered = 0;
    int shortest = 0;
    int steps = 0;
    bool operator==(const ChainRating&) const = default;
};

class ChainWalk {
  public:
    // `chain` is room the walks build their chains in, kept by the caller.
    ChainWalk(const SourceWordLattice& lattice, int from, int to, int depthLimit,
              std::vector<int>& chain)
        : lattice_(lattice), from_(from), to_(to), depthLimit_(depthLimit), chain_(chain) {}

    // Every chain over `words` (lattice indices) from each of `starts`. A
    // chain is reported to `visit` with its words, its rating and whether it
    // reaches the run's end. A template, not a std::function: the visits
    // capture several locals, which would take an allocation each walk.
    template <typename Visit>
    void Walk(const std::vector<int>& words, const std::vector<int>& starts, const Visit& visit) {
        for (const int w : starts) {
            chain_.assign(1, w);
            Extend(words, visit);
        }
    }

    // The best chain over `words`, each word a possible start.
    ChainRating Best(const std::vector<int>& words) {
        ChainRating best;
        Walk(words, words, [&](const std::vector<int>&, const ChainRating& rating, bool complete) {
            if (complete) {
                if (Better(rating, best)) best = rating;
            } else if (!best.startFlag && Better(rating, best)) {
                best = rating;
            }
        });
        return best;
    }

    // The rating of a chain as the walks give it; a chain that stops short
    // is counted one step more and never has the start flag.
    ChainRating Rate(const std::vector<int>& chain, bool complete) const {
        ChainRating rating;
        rating.found = true;
        rating.startFlag = complete && Begin(chain.front()) == from_;
        rating.shortest = to_;
        rating.steps = Begin(chain.front()) == from_ ? 0 : 2;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            const int inRun = std::min(End(chain[i]), to_) - std::max(Begin(chain[i]), from_);
            rating.covered += inRun;
            rating.shortest = std::min(rating.shortest, inRun);
            rating.steps += i > 0 && Begin(chain[i]) != End(chain[i - 1]) ? 2 : 1;
        }
        if (!complete) ++rating.steps;
        return rating;
    }

    static bool Better(const ChainRating& chain, const ChainRating& best) {
        if (!best.found) return true;
        if (chain.startFlag != best.startFlag) return chain.startFlag;
        if (chain.covered != best.covered) return chain.covered > best.covered;
        if (chain.shortest != best.shortest) return chain.shortest > best.shortest;
        return chain.steps < best.steps;
    }

    int Begin(int w) const { return lattice_[w].start - 1; }
    int End(int w) const { return lattice_[w].End() - 1; }

  private:
    bool HasMixedNeighbour(const LinkList& links) const {
        for (int k = 0; k < links.size(); ++k) {
            if (FieldIs(lattice_[links[k]].category, kMixedUnknown)) return true;
        }
        return false;
    }
    // `next` may follow `word` in a chain: it begins where `word` ends, or
    // three or more characters later over unknown words on both sides.
    bool Follows(int word, int next) const {
        if (Begin(next) == End(word)) return true;
        return Begin(next) >= End(word) + 3 && HasMixedNeighbour(lattice_[word].succ) &&
               HasMixedNeighbour(lattice_[next].pred);
    }
    template <typename Visit>
    void Extend(const std::vector<int>& words, const Visit& visit) {
        const int last = chain_.back();
        if (End(last) >= to_) {
            visit(chain_, Rate(chain_, true), true);
            return;
        }
        // A word at the depth limit must reach the run's end.
        if (static_cast<int>(chain_.size()) >= depthLimit_) return;
        int considered = 0;
        for (const int next : words) {
            if (considered >= kMaxNextWords) break;
            if (!lattice_[next].Live() || Begin(next) < End(last) || !Follows(last, next)) continue;
            ++considered;
            chain_.push_back(next);
            Extend(words, visit);
            chain_.pop_back();
        }
        if (considered == 0 && End(last) <= to_ - 3) visit(chain_, Rate(chain_, false), false);
    }

    const SourceWordLattice& lattice_;
    const int from_;
    const int to_;
    const int depthLimit_;
    std::vector<int>& chain_;
};

bool Holds(const std::vector<std::uint64_t>& serials, std::uint64_t serial) {
    return std::find(serials.begin(), serials.end(), serial) != serials.end();
}

void Drop(std::vector<std::uint64_t>& serials, std::uint64_t serial) {
    serials.erase(std::remove(serials.begin(), serials.end(), serial), serials.end());
}

}  // namespace

int SentenceLookup::RegisterCandidates(int q, int runEnd, int count, Positions& reached,
                                       Positions& wordEnds) {
    int registered = 0;
    registration_.BeginSamePosition();
    for (int i = 0; i < count; ++i) {
        const int end = q + results_[i].length;
        if (end < runEnd && CannotBeginKatakanaWord(WorkChar(end))) continue;
        const std::string_view following = std::string_view(working_).substr(
            std::min(2 * static_cast<std::size_t>(end), working_.size()));
        const int r = registration_.register_source_word(q + 1, results_[i], following, 1);
        if (r < 0) {
            registration_.EndSamePosition();
            return -1;
        }
        registered += r;
    }
    registration_.EndSamePosition();
    registration_.ForEachLiveStartingAt(q + 1, [&](int w) {
        if (lattice_.Serial(w) < candidatesFrom_) return true;
        const int end = std::min(lattice_[w].End() - 1, kLookupPositions - 1);
        reached[end] = 1;
        wordEnds[std::min(end, kLookupPositions - 1)] = 1;
        return true;
    });
    return registered;
}

bool SentenceLookup::WholeRunWord(const char* text, int n, int count) const {
    const auto bytes = 2 * static_cast<std::size_t>(n);
    bool whole = false;
    for (int i = 0; i < count; ++i) {
        const LookupResult& result = results_[i];
        // A shorter proper noun keeps an unknown word of its span beside it.
        if (result.length < n && WildcardMatches(result.attribute, kProperAny)) return false;
        // Written as the text stands: a word matched loosely rates apart.
        if (result.length >= n && result.address != 0 && std::strlen(result.word) >= bytes &&
            std::memcmp(result.word, text, bytes) == 0)
            whole = true;
    }
    return whole;
}

int SentenceLookup::TakeBack(int p, int n) {
    if (!lattice_.Full()) return -1;
    // A long run's candidates can fill the word table: they go again, and
    // the run is searched whole as without them.
    for (int w = lattice_.FirstSince(candidatesFrom_); w < lattice_.count(); ++w) {
        if (lattice_[w].Live() && w != lattice_.end()) lattice_.RemoveWord(w);
    }
    lattice_.DropDeletedTail();
    for (int q = p + 1; q < p + n && q < kLookupPositions; ++q) posHits_[q] = 0xFF;
    return 0;
}

int SentenceLookup::katakana_candidates(int p, int n) {
    if (reduction_ == nullptr || properties_ == nullptr) return 0;
    const int runEnd = p + n;
    const int textEnd = std::min(sentence_.Length(), kMaxSentenceChars);
    const int depthLimit = n < 31 ? 4 : n <= 40 ? 5 : n <= 60 ? 6 : 7;
    // The run's working sets are members, reused run after run.
    Positions& reached = katakana_.reached;
    Positions& proposalEnds = katakana_.proposalEnds;
    Positions& wordEnds = katakana_.wordEnds;
    reached = posReached_;
    proposalEnds.fill(0);
    wordEnds.fill(0);
    candidatesFrom_ = lattice_.MarkNewRecords();
    const auto reachedFrom = [&](int from) {
        for (int x = from; x <= textEnd && x < kLookupPositions; ++x) {
            if (reached[x]) return x;
        }
        return -1;
    };
    for (int q = p;;) {
        const int r = runEnd - q;
        if (r <= 1) {
            if (q == p || reachedFrom(runEnd) < 0) return 0;
            break;
        }
        int count =
            dictionaries_.multidic_search(openKinds_, TextFrom(q), mayHoldRow13_, results_.data(),
                                          static_cast<std::uint8_t>(r == 2 || r == 3 ? r : 2));
        if (count < 0) return -1;
        AddCooccurrenceWords(q, count);
        posHits_[q] = static_cast<std::uint8_t>(count);
        const char* text = working_.c_str() + 2 * q;
        // A dictionary word written as the whole run is the best chain no
        // other can match: when no earlier word ends inside the run to take
        // the run's inner words as successors, the words that would stay are
        // those a search of the whole run finds, so the run is searched whole
        // at once.
        if (q == p && WholeRunWord(text, n, count) &&
            std::none_of(posReached_.begin() + p + 1, posReached_.begin() + runEnd,
                         [](std::uint8_t set) { return set != 0; }))
            return 0;
        const int longest = std::min(r, kMaxProposal);
        if (r >= 3 && count < kMaxLookupResults) {
            InsertSynthetic(results_.data(), count, text, longest, kMixedUnknown.data(), '0');
            proposalEnds[q + longest] = 1;
        }
        for (int length = 3; length < longest && count < kMaxLookupResults; ++length) {
            const int end = q + length;
            if (runEnd - end < 3 || WorkChar(end - 1) == kSmallTsu ||
                CannotBeginKatakanaWord(WorkChar(end)) || (proposalEnds[end] && !wordEnds[q]))
                continue;
            InsertSynthetic(results_.data(), count, text, length, kMixedUnknown.data(), '0');
            proposalEnds[end] = 1;
            if (length >= 5) break;
        }
        if (RegisterCandidates(q, runEnd, count, reached, wordEnds) < 0) return TakeBack(p, n);
        int next = q + 1;
        while (next <= textEnd && next < kLookupPositions && !reached[next]) ++next;
        if (next > textEnd || next >= kLookupPositions) return 0;
        if (next >= runEnd) break;
        q = next;
    }
    if (reduction_->lattice_reduce(runEnd + 1, p) < 0) return -2;

    // The words this call added, and of them those with a dictionary address.
    std::vector<int>& added = katakana_.added;
    std::vector<int>& strict = katakana_.strict;
    std::vector<int>& withAddress = katakana_.withAddress;
    added.clear();
    strict.clear();
    withAddress.clear();
    bool anyLoose = false;
    for (int w = lattice_.FirstSince(candidatesFrom_); w < lattice_.count(); ++w) {
        if (!lattice_[w].Live() || w == lattice_.end()) continue;
        added.push_back(w);
        if (lattice_[w].entry_ref == 0) continue;
        withAddress.push_back(w);
        if (prop_match(*properties_, lattice_[w].props, "subcats", "fm*") == 0)
            anyLoose = true;
        else
            strict.push_back(w);
    }
    ChainWalk walk(lattice_, p, runEnd, depthLimit, katakana_.chain);
    const ChainRating first = walk.Best(strict);
    ChainRating best = first;
    const std::vector<int>* kept = &strict;
    if (anyLoose) {
        const ChainRating second = walk.Best(withAddress);
        if (second.found &&
            (!first.found || (!first.startFlag && second.startFlag) ||
             second.covered > first.covered ||
             (second.covered == first.covered && second.shortest < first.shortest))) {
            best = second;
            kept = &withAddress;
        }
    }
    if (!best.found) return 0;

    // Every added word is marked; the chains rated like the best unmark theirs.
    unknownSpans_.clear();
    std::vector<std::uint64_t>& marked = katakana_.marked;
    marked.clear();
    for (const int w : added) marked.push_back(lattice_.Serial(w));
    const auto addSpan = [&](int from, int to) {
        if (from >= to) return;
        const std::pair<int, int> span{from, to};
        if (std::find(unknownSpans_.begin(), unknownSpans_.end(), span) != unknownSpans_.end())
            return;
        if (unknownSpans_.size() >= kMaxSpans) {
            if (verbose_) out_ << "***** udcandtbl overflow\n";
            return;
        }
        unknownSpans_.push_back(span);
        for (const int w : added) {
            if (lattice_[w].entry_ref == 0 && walk.Begin(w) == from && walk.End(w) == to)
                Drop(marked, lattice_.Serial(w));
        }
    };
    std::vector<int>& starts = katakana_.starts;
    starts.clear();
    for (const int w : *kept) {
        if (lattice_[w].Live() && lattice_[w].pred.size() != 0) starts.push_back(w);
    }
    // An unknown word that only proper nouns share their span with is kept
    // beside them, as their reading may be wrong.
    for (const int w : added) {
        const SourceWord& word = lattice_[w];
        if (word.entry_ref != 0 || word.pred.size() == 0 || !word.Live() ||
            (walk.Begin(w) == p && walk.End(w) >= runEnd))
            continue;
        bool proper = false;
        bool ordinary = false;
        for (const int other : added) {
            const SourceWord& same = lattice_[other];
            if (other == w || same.start != word.start || same.length != word.length) continue;
            const bool isProper = WildcardMatches(same.category, kProperAny);
            proper = proper || isProper;
            ordinary = ordinary || (!isProper && !WildcardMatches(same.category, kUnknownAny));
        }
        if (!proper || ordinary) continue;
        Drop(marked, lattice_.Serial(w));
        starts.push_back(w);
    }
    walk.Walk(*kept, starts, [&](const std::vector<int>& chain, const ChainRating& rating, bool) {
        if (!(rating == best)) return;
        for (const int w : chain) Drop(marked, lattice_.Serial(w));
        addSpan(p, walk.Begin(chain.front()));
        for (std::size_t i = 1; i < chain.size(); ++i)
            addSpan(walk.End(chain[i - 1]), walk.Begin(chain[i]));
        addSpan(walk.End(chain.back()), runEnd);
    });
    if (!unknownSpans_.empty() && fill_unknown_gaps(p, marked) < 0) return TakeBack(p, n);
    for (int w = lattice_.FirstSince(candidatesFrom_); w < lattice_.count(); ++w) {
        const SourceWord& word = lattice_[w];
        if (!word.Live() || w == lattice_.end() || !Holds(marked, lattice_.Serial(w))) continue;
        if (word.entry_ref == 0 || word.pred.size() == 0 ||
            Class(walk.Begin(w) + word.length) == kClassKatakana)
            lattice_.swlist_delete(1, w, p + 1);
    }

    for (int x = p + 1; x < runEnd; ++x) posReached_[x] = 0;
    int words = 0;
    for (int w = lattice_.FirstSince(candidatesFrom_); w < lattice_.count(); ++w) {
        const SourceWord& word = lattice_[w];
        if (!word.Live() || w == lattice_.end()) continue;
        ++words;
        const int start = walk.Begin(w);
        const int end = std::min(walk.End(w), kLookupPositions - 1);
        if (word.entry_ref == 0 &&
            (posFreeLen_[start] == 0xFF || posFreeLen_[start] < word.length)) {
            posFreeLen_[start] = word.length;
            for (int x = start + 1; x < end; ++x) {
                if (posFreeLen_[x] == 0) posFreeLen_[x] = 0xFF;
            }
        }
        if (end >= runEnd) posReached_[end] = 1;
    }
    return words;
}

int SentenceLookup::fill_unknown_gaps(int p, std::vector<std::uint64_t>& marked) {
    const auto isMarked = [&](int w) { return Holds(marked, lattice_.Serial(w)); };
    const auto isAdded = [&](int w) {
        return lattice_[w].Live() && w != lattice_.end() && lattice_.Serial(w) >= candidatesFrom_;
    };
    for (std::size_t s = 0; s < unknownSpans_.size(); ++s) {
        const auto [spanStart, spanEnd] = unknownSpans_[s];
        for (int at = spanStart; at < spanEnd;) {
            const int length = std::min(spanEnd - at, kMaxProposal);
            const int end = at + length;
            int reused = -1;
            for (int w = lattice_.FirstSince(candidatesFrom_); w < lattice_.count(); ++w) {
                if (isAdded(w) && lattice_[w].entry_ref == 0 && lattice_[w].start == at + 1 &&
                    lattice_[w].length == length)
                    reused = w;
            }
            if (reused >= 0) {
                Drop(marked, lattice_.Serial(reused));
                for (int w = 0; w < lattice_.count(); ++w) {
                    if (!lattice_[w].Live() || w == reused || isMarked(w)) continue;
                    if (lattice_[w].start == end + 1) lattice_.swlist_link(reused, w);
                    if (lattice_[w].End() == at + 1) lattice_.swlist_link(w, reused);
                }
                at = end;
                continue;
            }
            SetSynthetic(results_[0], working_.c_str() + 2 * at, length, kMixedUnknown.data(), '0');
            const std::string_view following = std::string_view(working_).substr(
                std::min(2 * static_cast<std::size_t>(end), working_.size()));
            const int before = lattice_.count();
            const int r = registration_.register_source_word(at + 1, results_[0], following, 1);
            if (r < 0) return -1;
            if (r > 0) {
                for (int piece = std::max(before, 1); piece < lattice_.count(); ++piece) {
                    if (!lattice_[piece].Live() || lattice_[piece].start != at + 1) continue;
                    for (int w = lattice_.FirstSince(candidatesFrom_); w < before; ++w) {
                        if (isAdded(w) && lattice_[w].start == end + 1)
                            lattice_.swlist_link(piece, w);
                    }
                }
            } else if (unknownSpans_.size() < kMaxSpans) {
                int from = -1;
                for (int w = 1; w < lattice_.count(); ++w) {
                    if (lattice_[w].Live() && !isMarked(w) && lattice_[w].End() == at + 1)
                        from = lattice_[w].start - 1;
                }
                if (from >= 0 && from >= p) unknownSpans_.emplace_back(from, spanEnd);
            }
            at = end;
        }
    }
    return 0;
}

}  // namespace je
