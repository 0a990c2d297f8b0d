/*
 * Gathers noun statistics sentence by sentence in ordered maps, relates the gathered keys to each
 * other, and adds the result to the store's records. LearnSentence picks the words and hands them
 * to LearnJe or LearnEj, which build the keys; Commit then merges longer keys into the shorter
 * ones they contain, and WriteBack stores the batch. A "--" key names two nouns apart in a
 * sentence, a "==" key two adjacent ones, which gets a weight but no count. The batch maps are
 * shared by all these steps and emptied only in WriteBack.
 */
#include "je-engine/learning/corpus_learning.h"

#include <algorithm>
#include <array>
#include <set>

#include "je-engine/learning/nolearn_list.h"
#include "platform/win32/codepage.h"

namespace je {
namespace {

// Commit keeps such keys out of its length index, so the containment pass compares only nouns and
// phrases.
bool joined(const std::string& key) {
    return key.find("--") != std::string::npos || key.find("==") != std::string::npos;
}

// Converted once, on first use, because the words of direction 1 carry their codes in Shift-JIS
// and are compared byte for byte.
const std::vector<std::string>& japanese_noun_codes() {
    static const std::vector<std::string> codes = [] {
        static constexpr std::array<const char*, 26> kUtf8 = {
            "名",   "英未", "両名", "副名", "頭",   "別頭", "特頭", "容頭", "敬頭",
            "両新", "新固", "姓固", "名固", "地固", "固固", "略固", "予固", "他固",
            "姓尾", "名尾", "地尾", "固尾", "略尾", "予尾", "人尾", "共尾"};
        std::vector<std::string> sjis;
        for (const char* code : kUtf8) sjis.push_back(WideToMultiByte(932, Utf8ToUtf16(code)));
        return sjis;
    }();
    return codes;
}

// Whether the words of `shorter` stand in `longer` as whole words, as
// (space, shorter, space) in (space, longer, space).
bool holds_words(std::string_view longer, std::string_view shorter) {
    // A hit inside a word does not end the search: "disk" in "diskette disk" fails at 0, where 'e'
    // follows, and succeeds at 9.
    for (std::size_t at = longer.find(shorter); at != std::string_view::npos;
         at = longer.find(shorter, at + 1)) {
        const std::size_t end = at + shorter.size();
        if ((at == 0 || longer[at - 1] == ' ') && (end == longer.size() || longer[end] == ' '))
            return true;
    }
    return false;
}

bool in(std::string_view pos, std::initializer_list<std::string_view> codes) {
    return std::find(codes.begin(), codes.end(), pos) != codes.end();
}

}  // namespace

bool learn_noun_pos(int direction, std::string_view pos) {
    if (direction == 1) {
        const auto& codes = japanese_noun_codes();
        return std::find(codes.begin(), codes.end(), pos) != codes.end();
    }
    return in(pos, {"n", "nam", "namp", "namu", "nt", "ntm", "ntw", "nu", "ns", "nr", "nti", "g",
                    "ntiu", "nud"});
}

bool pos_in_prefix_group(std::string_view pos) {
    return in(pos, {"adj", "dig", "rdig", "fix", "pf", "mr"});
}

bool pos_in_suffix_group(std::string_view pos) { return in(pos, {"dig", "rdig", "fix", "sf"}); }

CorpusLearner::CorpusLearner(CorpusStore& store) : store_(store) {
    // A batch still pending when the store closes is committed then.
    store_.pendingBatch = [this] { return counts_.empty() ? 0 : Commit(direction_); };
}

// The hook holds this object's address, so it must not outlive the learner. The store in turn must
// outlive both.
CorpusLearner::~CorpusLearner() { store_.pendingBatch = nullptr; }

// Callers add the weight themselves on every occurrence, so a noun repeated in a sentence gains
// weight while its count rises by one.
void CorpusLearner::CountOnce(Sentence& sentence, const std::string& key) {
    if (sentence.counted.emplace(key, 1).second) Count(key);
}

// Only the first occurrence in a sentence is counted; repeats raise the tally that LearnSentence
// turns into a weight. The test on counts_ must come before Count, since it keeps a pair from
// entering the multimap twice in one batch, which would make Commit merge it twice.
void CorpusLearner::CountPair(Sentence& sentence, const std::string& first,
                              const std::string& second) {
    const std::string key = first + "--" + second;
    auto [it, fresh] = sentence.pairs.emplace(key, 1);
    if (!fresh) {
        ++it->second;
        return;
    }
    if (!counts_.contains(key)) pairs_.emplace(first, second);
    Count(key);
}

int CorpusLearner::LearnSentence(int direction, const std::vector<LearningWord>& words,
                                 const std::vector<unsigned char>& sequence) {
    if (!store_.Present()) return 1;
    direction_ = direction;
    ++store_.learningEvents;
    std::vector<const LearningWord*> ordered;
    for (unsigned char number : sequence) {
        if (number >= words.size() || !words[number].present) break;
        ordered.push_back(&words[number]);
    }
    Sentence sentence;
    if (direction == 1)
        LearnJe(ordered, sentence);
    else
        LearnEj(ordered, sentence);
    // The pair tallies are complete only now: a pair met once weighs 1.0, twice 1.2, three times
    // or more 1.8.
    for (const auto& [key, times] : sentence.pairs)
        Weigh(key, times == 1 ? 1.0 : times == 2 ? 1.2 : 1.8);
    return counts_.size() > kLearnCommitThreshold ? Commit(direction) : 0;
}

void CorpusLearner::LearnJe(const std::vector<const LearningWord*>& words, Sentence& sentence) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!learn_noun_pos(1, words[i]->pos)) continue;
        const std::string first = sjis_word_to_euc(words[i]->surface);
        CountOnce(sentence, first);
        Weigh(first, 1.0);
        // The last word has no neighbour, and the code below reads words[i + 1].
        if (i + 1 == words.size()) break;
        if (learn_noun_pos(1, words[i + 1]->pos)) {
            const std::string next = sjis_word_to_euc(words[i + 1]->surface);
            Weigh(first + "==" + next, 1.0);
            Count(first + next);
            Weigh(first + next, 1.0);
        }
        // Starts two words on, because adjacent nouns are already taken as a compound. Nouns A B C
        // give "AB", "BC" and "A--C", but no "A--B".
        for (std::size_t j = i + 2; j < words.size(); ++j) {
            if (learn_noun_pos(1, words[j]->pos) && words[j]->surface != words[i]->surface)
                CountPair(sentence, first, sjis_word_to_euc(words[j]->surface));
        }
    }
}

void CorpusLearner::LearnEj(const std::vector<const LearningWord*>& words, Sentence& sentence) {
    for (std::size_t p = words.size(); p-- > 0;) {
        const std::string& text = words[p]->surface;
        // After the first word, a suffix-group word counts only together with a noun before it,
        // never alone. A digit after "disk" gives "disk 2".
        if (p >= 1 && pos_in_suffix_group(words[p]->pos)) {
            if (learn_noun_pos(0, words[p - 1]->pos)) {
                const std::string phrase = words[p - 1]->surface + " " + text;
                CountOnce(sentence, phrase);
                Weigh(phrase, 1.0);
            }
            continue;
        }
        if (!learn_noun_pos(0, words[p]->pos)) continue;
        CountOnce(sentence, text);
        Weigh(text, 1.0);
        if (p >= 1 && learn_noun_pos(0, words[p - 1]->pos)) {
            Weigh(words[p - 1]->surface + "==" + text, 1.0);
            const std::string compound = words[p - 1]->surface + " " + text;
            Count(compound);
            Weigh(compound, 1.0);
        } else if (p >= 1 && pos_in_prefix_group(words[p - 1]->pos)) {
            const std::string phrase = words[p - 1]->surface + " " + text;
            CountOnce(sentence, phrase);
            Weigh(phrase, 1.0);
        }
        // The first j tried is p - 2, as the neighbour was handled above. Testing p >= 2 first
        // matters: for p = 0 the unsigned p - 1 wraps round. Words are visited from the end, yet
        // the earlier one still comes first in the key.
        for (std::size_t j = p - 1; p >= 2 && j-- > 0;) {
            if (learn_noun_pos(0, words[j]->pos) && words[j]->surface != text)
                CountPair(sentence, words[j]->surface, text);
        }
    }
}

// Both keys must have been counted, otherwise nothing happens; Commit relies on this when it
// proposes pair keys that may not exist. The source keeps its own count and weight.
void CorpusLearner::Merge(const std::string& into, const std::string& from) {
    auto target = counts_.find(into);
    auto source = counts_.find(from);
    if (target == counts_.end() || source == counts_.end()) return;
    target->second += source->second;
    const auto weight = weights_.find(from);
    weights_[into] += weight == weights_.end() ? 0.0 : weight->second;
    ++store_.learningEvents;
}

int CorpusLearner::Commit(int direction) {
    if (!store_.Present()) return 1;
    if (counts_.empty()) return 0;
    const bool japanese = direction == 1;
    const std::size_t smallest = japanese ? 2 : 3;
    // Japanese lengths are in two-byte characters, English ones in bytes.
    auto lengthOf = [&](const std::string& key) { return japanese ? key.size() / 2 : key.size(); };
    std::multimap<std::size_t, std::string> index;
    for (const auto& [key, count] : counts_) {
        if (joined(key)) continue;
        const std::size_t size = key.size();
        if (japanese ? size < 4 || size > 36 : size < 3 || size > 20) continue;
        // A key is entered under each length up to its own, so looking up n finds all indexed keys
        // at least n long. Japanese "abcdef" stands under 2 and 3, "abcd" under 2 only.
        for (std::size_t n = smallest; n <= lengthOf(key); ++n) index.emplace(n, key);
    }
    // Every way a counted key splits into a first and a second part (at a
    // space for English), so that "is A B counted" needs no new text.
    std::set<std::pair<std::string_view, std::string_view>> splits;
    // The views point into the keys of counts_, which stay in place because nothing in this pass
    // adds or removes a counted key.
    for (const auto& [key, count] : counts_) {
        const std::string_view text = key;
        for (std::size_t at = 1; at + 1 < text.size(); ++at) {
            if (japanese)
                splits.emplace(text.substr(0, at), text.substr(at));
            else if (text[at] == ' ')
                splits.emplace(text.substr(0, at), text.substr(at + 1));
        }
    }
    std::multimap<std::string, std::string> contained;  // shorter key -> longer key
    // Each indexed key stands exactly once under the smallest length, so this range walks them
    // all.
    const auto [shortFirst, shortLast] = index.equal_range(smallest);
    for (auto a = shortFirst; a != shortLast; ++a) {
        const std::string& shorter = a->second;
        const auto [first, last] = index.equal_range(lengthOf(shorter));
        for (auto b = first; b != last; ++b) {
            const std::string& longer = b->second;
            if (longer == shorter) continue;
            const bool inside =
                japanese ? longer.find(shorter) != std::string::npos : holds_words(longer, shorter);
            if (!inside) {
                // Two separate keys whose joined form was also counted gain weight as neighbours.
                if (splits.contains({shorter, longer})) {
                    Weigh(shorter + "==" + longer, 1.0);
                    ++store_.learningEvents;
                }
                continue;
            }
            Merge(shorter, longer);
            contained.emplace(shorter, longer);
        }
    }
    for (auto k = shortFirst; k != shortLast; ++k) {
        const std::string& first = k->second;
        const auto [pairFirst, pairLast] = pairs_.equal_range(first);
        for (auto pair = pairFirst; pair != pairLast; ++pair) {
            const std::string& second = pair->second;
            if (second.size() <= 2) continue;
            const std::string key = first + "--" + second;
            const auto [k1, k2] = contained.equal_range(first);
            const auto [x1, x2] = contained.equal_range(second);
            // A pair takes over the pairs formed with longer versions of its nouns:
            // "disk--printer" absorbs "disk drive--printer" if that was counted. When both nouns
            // have longer versions, only combinations that lengthen both are tried.
            if (k1 != k2 && x1 == x2) {
                for (auto e = k1; e != k2; ++e) Merge(key, e->second + "--" + second);
            } else if (k1 == k2 && x1 != x2) {
                for (auto e = x1; e != x2; ++e) Merge(key, first + "--" + e->second);
            } else if (k1 != k2) {
                for (auto e1 = k1; e1 != k2; ++e1)
                    for (auto e2 = x1; e2 != x2; ++e2) Merge(key, e1->second + "--" + e2->second);
            }
        }
    }
    return WriteBack();
}

int CorpusLearner::WriteBack() {
    // One write hold for the whole batch, and room for every new key checked
    // first: a refused batch leaves the database as it was, so that a retry
    // does not count twice.
    if (!store_.BeginWrite()) return 1;
    std::uint64_t needed = 0;
    // Keys that already have a record are counted in place and need no room.
    for (const auto& [key, count] : counts_)
        if (store_.RecordFind(key) == 0) needed += CorpusImage::RecordLength(key);
    if (needed > store_.Room()) {
        store_.EndWrite();
        return -1;
    }
    store_.AddLearningTotal(store_.learningEvents);
    store_.learningEvents = 0;
    for (const auto& [key, count] : counts_) {
        if (!store_.RecordAddCount(key, count) && !store_.RecordInsert(key, count, 0)) {
            store_.EndWrite();
            return -1;
        }
    }
    // Weights follow the counts, so that each counted key has its record by now.
    for (const auto& [key, weight] : weights_) store_.RecordAddWeight(key, weight);
    // Emptied before the flush: if that fails, the counts are already in the records, and a later
    // commit must not add them again.
    counts_.clear();
    weights_.clear();
    pairs_.clear();
    const bool flushed = store_.FlushUsed();
    store_.EndWrite();
    return flushed ? 0 : 1;
}

CorpusLearner& corpus_learner() {
    static CorpusLearner learner(corpus_store());
    return learner;
}

int learn_sentence(int direction, const std::vector<LearningWord>& words,
                   const std::vector<unsigned char>& sequence) {
    return corpus_learner().LearnSentence(direction, words, sequence);
}

int learn_commit(int direction) { return corpus_learner().Commit(direction); }

}  // namespace je
