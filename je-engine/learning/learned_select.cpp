/*
 * Chooses target words for a sentence from corpus counts and weights. Prepare must run first: it
 * parses the nodes' candidate blocks, settles what it can from adjacent pairs, fixed rules and
 * frequent words, and files the rest as open. SelectWord then answers from those maps or scores an
 * open block against the words in choice_. The maps are keyed by the block text, so nodes with
 * identical blocks share one answer, and emplace keeps the first entry made. Words in choice_
 * serve as evidence for other blocks, while those in decided_ only answer for their own.
 */
#include "je-engine/learning/learned_select.h"

#include <algorithm>
#include <cmath>

namespace je {
namespace {

// Logarithms of the measures: a term whose argument is not positive adds
// nothing, so that odd counts (a pair counted more often than its word)
// cannot turn a score into NaN.
double ln(double x) { return x > 0 ? std::log(x) : 0.0; }
double lg(double x) { return x > 0 ? std::log2(x) : 0.0; }

// Entropy in bits of a yes/no event with probability p: 1 at p = 0.5, about 0.811 at 0.25. The
// ends return 0 directly, which keeps log2 away from 0.
double entropy(double p) {
    if (p <= 0 || p >= 1) return 0;
    return -p * std::log2(p) - (1 - p) * std::log2(1 - p);
}

// Log-likelihood of j hits in m trials at the observed rate j / m; 5 of 10 gives 10 * ln 0.5,
// about -6.93. At rates 0 and 1 the outcome is certain and the logarithm is 0.
double likelihood(double j, double m) {
    if (j == 0 || j == m || m == 0) return 0;
    return j * ln(j / m) + (m - j) * ln(1 - j / m);
}

// Holds the corpus for reading while a scope looks it up.
class ReadHold {
  public:
    // A failed BeginRead is remembered but not reported: lookups in the scope go ahead regardless,
    // and the destructor skips the unmatched EndRead.
    explicit ReadHold(CorpusStore& store) : store_(store), held_(store.BeginRead()) {}
    ~ReadHold() {
        if (held_) store_.EndRead();
    }
    ReadHold(const ReadHold&) = delete;
    ReadHold& operator=(const ReadHold&) = delete;

  private:
    CorpusStore& store_;
    bool held_;
};

}  // namespace

// The spelling is the text before the first tab, and the tag is what follows a \x02 later in the
// line. For "disk", tab, "n", \x01, "#tfld=ab", \x02, "t1" the spelling is "disk" and the tag
// "t1". A blank line inside the block still uses up a number, while a final newline adds no
// candidate.
TargetBlock tw_block_parse_je(std::string_view block) {
    TargetBlock parsed;
    if (block.empty()) {
        parsed.candidates.emplace_back(0, "");
        return parsed;
    }
    int number = 0;
    std::size_t start = 0;
    while (start < block.size()) {
        std::size_t end = block.find('\n', start);
        if (end == std::string_view::npos) end = block.size();
        const std::string_view line = block.substr(start, end - start);
        start = end + 1;
        const std::size_t tab = line.find('\t');
        std::string tag;
        if (tab != std::string_view::npos) {
            std::size_t from = tab;
            const std::size_t mark = line.find('\x01', tab);
            if (mark != std::string_view::npos) {
                from = mark;
                // Without a closing \x02 the find gives npos, and min turns that into the line
                // length. Limiting the search to this span keeps a "#tfld=" inside the tag text
                // from being taken for the field.
                const std::size_t close = std::min(line.find('\x02', mark), line.size());
                const std::size_t field = line.substr(0, close).find("#tfld=", mark);
                if (field != std::string_view::npos) {
                    from = field + 6;
                    while (from < line.size() && static_cast<unsigned char>(line[from]) >= 0x21 &&
                           static_cast<unsigned char>(line[from]) <= 0x7F)
                        ++from;
                }
            }
            const std::size_t open = line.find('\x02', from);
            if (open != std::string_view::npos) tag = line.substr(open + 1);
        }
        parsed.candidates.emplace_back(number, std::string(line.substr(0, tab)));
        // Only non-empty tags are stored, so Single can read the first character of a tag it finds
        // without a length check.
        if (!tag.empty()) parsed.tags.emplace(number, std::move(tag));
        ++number;
    }
    return parsed;
}

// "a b c" gives 1, because only one character follows its second space; "end of the line" gives 3,
// enough for Single to treat it as a long phrase.
int count_inner_spaces(std::string_view text) {
    int spaces = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') continue;
        if (text.size() - i - 1 < 2) break;
        ++spaces;
    }
    return spaces;
}

bool learnable_pos(std::string_view pos) {
    return pos == "MFT" || pos == "MKY" || pos == "MSA" || pos == "MSW" || pos == "MST";
}

// The cast to unsigned makes a count with its top bit set large instead of negative. A double
// holds it exactly and keeps the ratios formed from it out of integer division.
double LearnedSelector::Count(std::string_view key) const {
    return static_cast<double>(static_cast<std::uint32_t>(store_.Count(key)));
}

bool LearnedSelector::Blocked(std::string_view word) {
    return store_.LookupOpen() && store_.Nolearn().Blocks(word);
}

// Settles the block on candidate 0. A word the corpus knows goes to choice_ and can support other
// blocks; an unknown one would add no evidence, so it goes to decided_. front() is valid because
// parsing yields at least one candidate.
void LearnedSelector::FixFirst(const Parsed& x) {
    const std::string& first = x.block.candidates.front().second;
    if (Count(first) != 0)
        choice_.emplace(x.node->block, Choice{first, 0});
    else
        decided_.emplace(x.node->block, 0);
}

void LearnedSelector::Single(const Parsed& x) {
    // A block that was seen before, here or in a successful Pair, keeps its earlier treatment.
    if (!seen_.emplace(x.node->block, true).second) return;
    const auto& candidates = x.block.candidates;
    if (Blocked(x.node->sourceWord) || candidates.size() == 1) return FixFirst(x);
    const auto& properties = x.node->properties;
    // A "settw.rl" other than "dflt" settles the first candidate, as does a non-empty "rule.lex"
    // not ending in '1'. The long-phrase test below applies only to nodes without "settw.rl".
    if (const auto settw = properties.find("settw.rl"); settw != properties.end()) {
        if (settw->second != "dflt") return FixFirst(x);
        const auto lex = properties.find("rule.lex");
        if (lex != properties.end() && !lex->second.empty() && lex->second.back() != '1')
            return FixFirst(x);
    } else if (count_inner_spaces(candidates.front().second) >= 3) {
        // Both maps make SelectWord return 0 for the phrase; they differ in that only choice_ is
        // used as evidence.
        const std::string& phrase = candidates.front().second;
        if (Count(phrase) != 0)
            choice_.emplace(x.node->block, Choice{phrase, 0});
        else
            longPhrase_.emplace(x.node->block, Choice{phrase, 0});
        return;
    }
    const auto tag = x.block.tags.find(0);
    if (tag != x.block.tags.end() && (tag->second[0] == 't' || tag->second[0] == 'u'))
        return FixFirst(x);
    candidates_.emplace(x.node->block, candidates);
}

// Tries each combination of the two blocks under the key "x==y" and keeps the heaviest, then the
// longest key, then the earliest. A weight other than 0 settles both nodes. Otherwise only x goes
// on to Single, because y comes up again as the left node of Prepare's next step.
void LearnedSelector::Pair(const Parsed& x, const Parsed& y) {
    const std::pair<int, std::string>* bestX = nullptr;
    const std::pair<int, std::string>* bestY = nullptr;
    double bestWeight = 0;
    std::size_t bestLength = 0;
    for (const auto& c : x.block.candidates) {
        for (const auto& d : y.block.candidates) {
            const std::string key = c.second + "==" + d.second;
            const double weight = store_.Weight(key);
            if (!bestX || weight > bestWeight ||
                (weight == bestWeight && key.size() > bestLength)) {
                bestX = &c;
                bestY = &d;
                bestWeight = weight;
                bestLength = key.size();
            }
        }
    }
    if (bestWeight != 0) {
        choice_.emplace(x.node->block, Choice{bestX->second, bestX->first});
        choice_.emplace(y.node->block, Choice{bestY->second, bestY->first});
        seen_.emplace(x.node->block, true);
        seen_.emplace(y.node->block, true);
        return;
    }
    Single(x);
}

// With five or fewer settled words, moves up to two open blocks into choice_ as extra evidence. A
// candidate scores by the entropy of its share of the corpus total, so words near half the total
// rank highest. With a total of 1000, a count of 5 scores about 0.045 and passes the 0.04 limit; a
// count of 4 scores about 0.038 and fails.
void LearnedSelector::CommitTop() {
    if (choice_.size() > 5) return;
    struct Node {
        double score = -1;
        std::string block;
        std::string spelling;
        int number = -1;
    };
    Node best, second;
    for (const auto& [block, candidates] : candidates_) {
        Node node;
        node.block = block;
        for (const auto& [number, spelling] : candidates) {
            const double m = Count(spelling);
            const double score = m == 0 || m >= total_ ? 0 : entropy(m / total_);
            if (score > node.score) {
                node.score = score;
                node.spelling = spelling;
                node.number = number;
            }
        }
        if (node.score > best.score) {
            second = std::move(best);
            best = std::move(node);
        } else if (node.score > second.score && node.spelling != best.spelling) {
            // A second block with the same spelling as the best would bring the same evidence
            // twice, so it is passed over.
            second = std::move(node);
        }
    }
    auto commit = [&](const Node& node) {
        if (Count(node.spelling) == 0) return;
        choice_.emplace(node.block, Choice{node.spelling, node.number});
        // Erasing is possible here because commit runs after the loop over candidates_ has ended.
        candidates_.erase(node.block);
    };
    if (best.score < 0.04) return;
    commit(best);
    if (second.score >= 0.04) commit(second);
}

int LearnedSelector::Prepare(const std::vector<TargetNodeView>& nodes) {
    // Both early returns leave the previous sentence's maps in place; enabled_ being false is what
    // stops SelectWord from reading them.
    if (!store_.Usable()) {
        enabled_ = false;
        return 0;
    }
    total_ = store_.Total();
    if (total_ == 0) {
        enabled_ = false;
        return -1;
    }
    choice_.clear();
    candidates_.clear();
    decided_.clear();
    longPhrase_.clear();
    seen_.clear();
    std::vector<Parsed> parsed;
    parsed.reserve(nodes.size());
    for (const TargetNodeView& node : nodes)
        parsed.push_back({&node, tw_block_parse_je(node.block)});
    const std::size_t count = nodes.size();
    std::size_t i = 0;
    while (i + 1 < count) {
        const bool here = learnable_pos(nodes[i].pos);
        const bool next = learnable_pos(nodes[i + 1].pos);
        if (here && next) {
            // The hold covers a single step, so a waiting learner can write between steps.
            ReadHold hold(store_);
            Pair(parsed[i], parsed[i + 1]);
            // Advancing by one lets the right node also pair with its own neighbour. In the branch
            // below the next node is already known not to be learnable, so two can be passed.
            i += 1;
        } else if (here) {
            ReadHold hold(store_);
            Single(parsed[i]);
            i += 2;
        } else {
            i += 1;
        }
    }
    // Reached when the walk stops on the last node, which had no right neighbour left to test. If
    // the step of two went past the end, i equals count and nothing remains.
    if (count > 0 && i == count - 1 && learnable_pos(nodes[i].pos)) {
        ReadHold hold(store_);
        Single(parsed[i]);
    }
    {
        ReadHold hold(store_);
        CommitTop();
    }
    // Counted after CommitTop, which may have removed blocks.
    candidateCount_ = candidates_.size();
    // Without a word in choice_ there is no evidence to score against, so the chooser is off even
    // if decided_ or longPhrase_ has entries.
    enabled_ = !choice_.empty();
    return 0;
}

int LearnedSelector::SelectWord(std::string_view sourceWord, std::string_view block,
                                std::string_view pos) {
    if (!enabled_) return -1;
    if (!learnable_pos(pos) || Blocked(sourceWord)) return -1;
    const std::string v(block);
    if (const auto it = longPhrase_.find(v); it != longPhrase_.end() && it->second.second != -1)
        return it->second.second;
    if (const auto it = choice_.find(v); it != choice_.end() && it->second.second != -1)
        return it->second.second;
    if (const auto it = decided_.find(v); it != decided_.end()) return it->second;
    const auto list = candidates_.find(v);
    if (candidateCount_ == 0 || list == candidates_.end()) return -1;
    std::vector<std::pair<int, std::string>> working;
    {
        ReadHold hold(store_);
        std::size_t longest = 1;
        int phrase = -1;
        for (const auto& candidate : list->second) {
            // Single words stay in the running regardless of weight, but a phrase with a space
            // needs a weight of its own. The longest such phrase wins at once, before any scoring.
            if (candidate.second.find(' ') == std::string::npos) {
                working.push_back(candidate);
                continue;
            }
            if (store_.Weight(candidate.second) == 0) continue;
            working.push_back(candidate);
            if (candidate.second.size() > longest) {
                longest = candidate.second.size();
                phrase = candidate.first;
            }
        }
        if (phrase != -1) return phrase;
    }
    const double n = total_;
    bool evidence = false;
    double bestScore = 0;
    int result = -1;
    double w1 = 0, w2 = 0, sum = 0;
    int heaviest = -1;
    for (const auto& [number, c] : working) {
        double g = 0, pm = 0, hc = 0, weight = 0;
        const double a = Count(c);
        {
            ReadHold hold(store_);
            for (const auto& [otherBlock, other] : choice_) {
                const std::string& s = other.first;
                const double b = Count(s);
                std::int32_t pairCount = 0;
                double w = 0;
                // The pair may have been learned in either order; AddStats sums both into
                // pairCount and w.
                store_.AddStats(c + "--" + s, pairCount, w);
                store_.AddStats(s + "--" + c, pairCount, w);
                const double k = static_cast<std::uint32_t>(pairCount);
                double d = 0;
                if (k != 0 || b - k != 0) {
                    const double u = b / n;
                    // The log-likelihood if s were equally frequent with and without c, at the
                    // rate b / n. The line after subtracts it from the fit with two separate
                    // rates, so g grows as the words depend on each other. With n = 100 and a = b
                    // = 10, k = 1 is what chance gives and adds 0, while k = 5 adds about 6.27.
                    d = (a - k) * ln(1 - u) + k * ln(u) + ((n - a) - (b - k)) * ln(1 - u) +
                        (b - k) * ln(u);
                }
                g += likelihood(k, a) + likelihood(b - k, n - a) - d;
                if (k != 0 && w != 0) {
                    evidence = true;
                    if (a != 0 && b != 0) pm += lg(w * n / (a * b));
                }
                if (w != 0 && w != b && b != 0)
                    hc += -(w / n) * lg(w / b) - ((b - w) / n) * lg(1 - w / b);
            }
            weight = store_.Weight(c);
        }
        if (evidence && g > 0.1 && a != 0) {
            // Continuing with w = 5: hc is 0.1, pm is log2(5), about 2.32, and entropy(0.1) is
            // about 0.469, so the score is about 369 + 70 = 439.
            const double score = (entropy(a / n) - hc) * 1000 + pm * 30;
            if (score > bestScore) {
                bestScore = score;
                result = number;
            }
        }
        if (result == -1) {
            // Keeps the two largest weights for the fallback, which is used only if no candidate
            // gets a score above 0.
            if (weight > w1) {
                w2 = w1;
                w1 = weight;
                heaviest = number;
            } else if (weight > w2) {
                w2 = weight;
            }
            sum += weight;
        }
    }
    if (result != -1) {
        decided_.emplace(v, result);
        return result;
    }
    // The heaviest candidate wins only by a clear lead: the log ratio of the top two weights, less
    // 1.64 times its estimated error, must exceed 0.4. Against a runner-up of 0, a weight of 10
    // gives about 0.67 and wins, while 5 gives about -0.02 and does not. Adding 0.5 keeps the
    // logarithm and divisions finite at 0.
    if (sum != 0 && heaviest != -1 &&
        std::log((w1 + 0.5) / (w2 + 0.5)) - 1.64 * std::sqrt(1 / (w2 + 0.5) + 1 / (w1 + 0.5)) >
            0.4) {
        decided_.emplace(v, heaviest);
        return heaviest;
    }
    return -1;
}

// Built on the first call and shared by the whole process, so preparing a new sentence replaces
// the maps of the one before.
LearnedSelector& learned_selector() {
    static LearnedSelector selector(corpus_store());
    return selector;
}

int learned_select_prepare(const std::vector<TargetNodeView>& nodes) {
    return learned_selector().Prepare(nodes);
}

int learned_select_word(std::string_view sourceWord, std::string_view block, std::string_view pos) {
    return learned_selector().SelectWord(sourceWord, block, pos);
}

int corpus_list_export(std::vector<CorpusListEntry>& entries, int& count) {
    entries.clear();
    std::vector<CorpusListEntry> visited;
    if (corpus_list_entries([&](std::int32_t n, std::string_view key) {
            visited.push_back({n, std::string(key.substr(0, 79))});
        }) != 0) {
        entries.emplace_back();
        count = 0;
        return 0;
    }
    // Among equal counts the entry visited later comes first.
    std::reverse(visited.begin(), visited.end());
    // The stable sort preserves the reversed order among ties: visits a=2, b=5, c=2 come out as b,
    // c, a.
    std::stable_sort(
        visited.begin(), visited.end(),
        [](const CorpusListEntry& a, const CorpusListEntry& b) { return a.count > b.count; });
    entries = std::move(visited);
    count = static_cast<int>(entries.size());
    return 0;
}

int corpus_changed_check(std::string& lastName, std::uint32_t& lastStamp) {
    return corpus_change_test(lastName, lastStamp);
}

}  // namespace je
