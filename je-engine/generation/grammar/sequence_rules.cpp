/*
 * Rewrites the order of the generated words by the grammar's sequence rules and, in a separate
 * pass, tidies the result. gene_seq_rules walks the rule table; where seq_rule_match accepts a
 * stretch of words, seq_rule_apply puts the words of the rule's actions in its place. A sequence
 * holds indices into tree_.words, so erasing an entry takes a word out of the order but not out of
 * the tree, while a changed text or property is seen by whatever looks at that word later.
 */
#include "je-engine/generation/grammar/sequence_rules.h"

#include "je-engine/base/wildcard.h"
#include "je-engine/generation/grammar/word_placement.h"

namespace je {

namespace {

// Two neighbours matching first and second lose one of them: "the the" drops the second, while a
// comma before ")" is dropped as the first.
struct PairRow {
    const char* first;
    const char* second;
    bool removeFirst;
};
constexpr PairRow kPairs[] = {
    {"the", "the", false}, {"the", "this *", true}, {"the", "that *", true}, {"a", "this *", true},
    {"a", "that *", true}, {",", ")", true},        {"(", ",", false},
};

}  // namespace

// Without a TAB, find gives npos and substr keeps the whole line.
std::string SequenceRules::seq_word_text(int word) const {
    const std::string& tw = tree_.words[std::size_t(word)].tw;
    return tw.substr(0, tw.find('\t'));
}

// Element first + k is tested against word at + k and all must hold. An element with neither
// pattern nor condition accepts any word, and a count of 0 matches.
bool SequenceRules::seq_rule_match(const std::vector<int>& sequence, std::size_t at,
                                   std::size_t count, std::size_t first) const {
    for (std::size_t k = 0; k < count; ++k) {
        if (at + k >= sequence.size() || first + k >= grammar_.rules.size()) return false;
        const SequenceElement& e = grammar_.rules[first + k];
        const int word = sequence[at + k];
        if (e.pattern != kNoText) {
            const std::string text = seq_word_text(word);
            const std::string_view pattern = grammar_.Text(e.pattern);
            bool match = false;
            // Tries the alternatives between bars: "a|an" gives "a" from 0, then "an" from 2, and
            // from = 5 ends the loop. The <= lets an empty alternative be tried too.
            for (std::size_t from = 0; from <= pattern.size() && !match;) {
                std::size_t bar = pattern.find('|', from);
                if (bar == std::string_view::npos) bar = pattern.size();
                match = WildcardMatches(
                    text, pattern.substr(from, std::min<std::size_t>(bar - from, 599)));
                from = bar + 1;
            }
            if (!match) return false;
        }
        // Evaluated only once the pattern has matched; an error raised here is picked up by
        // gene_seq_rules.
        if (e.condition != kNoText && !conditions_.cond_eval_word(grammar_.Text(e.condition), word))
            return false;
    }
    return true;
}

void SequenceRules::seq_rule_apply(std::vector<int>& sequence, std::size_t at, std::size_t count,
                                   std::size_t actions, std::size_t actionCount) {
    // Sources number the words of the matched stretch, so it is copied before the sequence
    // changes. The actions alone decide what returns: sources 1, 0 swap two words, and a word that
    // no action names is dropped.
    const std::vector<int> matched(sequence.begin() + std::ptrdiff_t(at),
                                   sequence.begin() + std::ptrdiff_t(at + count));
    std::vector<int> output;
    for (std::size_t k = 0; k < actionCount; ++k) {
        const SequenceElement& e = grammar_.rules[actions + k];
        int word = -1;
        if (e.source == kSeqNewWord) {
            if (tree_.words.size() >= std::size_t(kGenWordsMax)) continue;
            GenWord w;
            w.pos = "?";
            tree_.words.push_back(w);
            word = int(tree_.words.size()) - 1;
        } else if (std::size_t(e.source) < matched.size()) {
            word = matched[std::size_t(e.source)];
        } else {
            continue;
        }
        // Taken only after push_back, which may move the words and would leave an earlier
        // reference dangling.
        GenWord& w = tree_.words[std::size_t(word)];
        if (e.pattern != kNoText) {
            // A reused word keeps its sw; only a new one gets the text in both.
            w.tw = std::string(grammar_.Text(e.pattern));
            if (e.source == kSeqNewWord) w.sw = w.tw;
        }
        if (e.properties != kNoText) conditions_.ApplyProperties(word, grammar_.Text(e.properties));
        output.push_back(word);
    }
    sequence.erase(sequence.begin() + std::ptrdiff_t(at),
                   sequence.begin() + std::ptrdiff_t(at + count));
    sequence.insert(sequence.begin() + std::ptrdiff_t(at), output.begin(), output.end());
    // Words beyond the limit are cut off at the end of the sequence.
    if (sequence.size() > std::size_t(kOutputMax)) sequence.resize(std::size_t(kOutputMax));
}

int SequenceRules::gene_seq_rules(std::vector<int>& sequence) {
    std::size_t first = 0;
    while (first < grammar_.rules.size() && grammar_.rules[first].flags != kSeqEnd) {
        if (IsOrderingRule(grammar_.rules[first].flags)) {
            ++first;
            continue;
        }
        // A rule's patterns run up to the element flagged kSeqPatternLast, and its actions follow
        // directly. A table that ends before such an element stops the walk, still with result 1.
        std::size_t last = first;
        while (last < grammar_.rules.size() && grammar_.rules[last].flags != kSeqPatternLast &&
               grammar_.rules[last].flags != kSeqEnd)
            ++last;
        if (last >= grammar_.rules.size() || grammar_.rules[last].flags == kSeqEnd) break;
        const std::size_t patterns = last - first + 1;
        std::size_t actions = last + 1, actionCount = 0;
        while (actions + actionCount < grammar_.rules.size() &&
               grammar_.rules[actions + actionCount].Action())
            ++actionCount;
        // The marks "B" and "E" sit on elements that stand for no word. With both, a rule of 5
        // elements fits only a sequence of exactly 3 words.
        const bool begins = grammar_.Text(grammar_.rules[first].mark) == "B";
        const bool ends = grammar_.Text(grammar_.rules[last].mark) == "E";
        const std::size_t n = sequence.size();
        if (begins && ends) {
            if (patterns >= 2 && patterns == n + 2 && seq_rule_match(sequence, 0, n, first + 1))
                seq_rule_apply(sequence, 0, n, actions, actionCount);
        } else if (begins) {
            // The mark is skipped by first + 1. A rule made of the "B" mark alone matches zero
            // words and so inserts its actions at the front.
            if (n + 1 >= patterns && seq_rule_match(sequence, 0, patterns - 1, first + 1))
                seq_rule_apply(sequence, 0, patterns - 1, actions, actionCount);
        } else if (ends) {
            // With 5 words and 3 elements, the last being the mark, words 3 and 4 are tested.
            if (n + 1 >= patterns && patterns >= 1 &&
                seq_rule_match(sequence, n + 1 - patterns, patterns - 1, first))
                seq_rule_apply(sequence, n + 1 - patterns, patterns - 1, actions, actionCount);
        } else {
            // The size is read anew each time because applying a rule can change it. The scan then
            // moves on by one, so words just put in behind i can match the same rule again.
            for (std::size_t i = 0; i + patterns <= sequence.size(); ++i)
                if (seq_rule_match(sequence, i, patterns, first))
                    seq_rule_apply(sequence, i, patterns, actions, actionCount);
        }
        // Changes made before the error stay in the sequence.
        if (conditions_.Error()) return 0;
        first = actions + actionCount;
    }
    return 1;
}

// Text and part of speech must both agree, so a "[" with another pos is no bracket here.
bool SequenceRules::Bracket(int word, const char* text, const char* pos) const {
    const GenWord& w = tree_.words[std::size_t(word)];
    return seq_word_text(word) == text && w.pos == pos;
}

void SequenceRules::gene_seq_cleanup(std::vector<int>& sequence) {
    if (sequence.empty()) return;
    auto empty = [&](int word) { return tree_.words[std::size_t(word)].tw.empty(); };
    // After an erase i stays, because the next word has moved into its place.
    for (std::size_t i = 0; i + 1 < sequence.size();) {
        const int w = sequence[i];
        if (empty(w) || tree_.words[std::size_t(w)].sw == "head_dmy")
            sequence.erase(sequence.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
    if (!sequence.empty() && empty(sequence.back())) sequence.pop_back();

    for (std::size_t i = 0; i + 1 < sequence.size(); ++i) {
        // Removing a word creates a new pair, so position i is tried until no row applies: "the
        // the the" shrinks to "the the", then to "the".
        for (bool removed = true; removed && i + 1 < sequence.size();) {
            removed = false;
            for (const PairRow& row : kPairs) {
                if (i + 1 >= sequence.size()) break;
                if (WildcardMatches(seq_word_text(sequence[i]), row.first) &&
                    WildcardMatches(seq_word_text(sequence[i + 1]), row.second)) {
                    sequence.erase(sequence.begin() +
                                   std::ptrdiff_t(i + (row.removeFirst ? 0 : 1)));
                    removed = true;
                }
            }
        }
    }

    // Inside an outer pair the inner brackets turn into "/" or vanish: "[ a [ b ] c ]" becomes "[
    // a / b / c ]".
    for (std::size_t open = 0; open < sequence.size(); ++open) {
        if (!Bracket(sequence[open], "[", "lb")) continue;
        int depth = 1;
        std::size_t i = open + 1;
        while (i < sequence.size()) {
            const int w = sequence[i];
            const int before = sequence[i - 1];
            if (Bracket(w, "[", "lb")) {
                ++depth;
                // No second separator is wanted after "[" or "/". The depth has still gone up, so
                // the matching "]" is not taken for the outer one. In "[ a [ b ] [ c ] ]" the
                // first inner "]" becomes "/", and the "[" behind it is erased.
                if (Bracket(before, "[", "lb") || Bracket(before, "/", "sl")) {
                    sequence.erase(sequence.begin() + std::ptrdiff_t(i));
                    continue;
                }
                GenWord& word = tree_.words[std::size_t(w)];
                word.tw = word.sw = "/";
                word.pos = "sl";
            } else if (Bracket(w, "]", "rb")) {
                if (depth == 1) {
                    if (i == open + 1) {
                        // The later index goes first, so that open still points at the "[".
                        sequence.erase(sequence.begin() + std::ptrdiff_t(i));
                        sequence.erase(sequence.begin() + std::ptrdiff_t(open));
                        i = open;
                    }
                    break;
                }
                --depth;
                // An inner "]" before "]" or "/" needs no separator: "[ a [ b ] ]" ends as "[ a /
                // b ]".
                const bool next = i + 1 < sequence.size() && (Bracket(sequence[i + 1], "]", "rb") ||
                                                              Bracket(sequence[i + 1], "/", "sl"));
                if (next) {
                    sequence.erase(sequence.begin() + std::ptrdiff_t(i));
                    continue;
                }
                GenWord& word = tree_.words[std::size_t(w)];
                word.tw = word.sw = "/";
                word.pos = "sl";
            }
            ++i;
        }
        if (i < open) break;
        open = i;
        if (open >= sequence.size()) break;
    }
}

}  // namespace je
