/*
 * Finds the translation patterns that fit one sentence and steers the later word choice toward a
 * selected match. ptn_match_sentence drives the search: dictionary index words join the lattice as
 * element words, the flagged ones become candidate headwords, and the patterns of each candidate
 * are parsed and matched by backtracking over those element words. ptn_next_match then walks the
 * sorted items, marks the words of one and fills tables.used, which the successor functions read.
 * State passes through PatternMatchTables and the lattice, so searching must precede selecting,
 * and selecting must precede asking for successors.
 */
#include "je-engine/patterns/pattern_matching.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "je-engine/base/engine_state.h"
#include "je-engine/patterns/pattern_dic_access.h"
#include "je-engine/patterns/pattern_dic_guard.h"

namespace je {

namespace {

// Empty parts are kept: an empty text gives one empty part, and a trailing separator adds one
// more. Both pattern parsers refuse an empty part, so a doubled separator rejects the whole
// pattern. The views point into text, which must outlive them.
std::vector<std::string_view> Elements(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\x01', start);
        if (end == std::string_view::npos) end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The leading decimal number of text and where it ends.
int LeadingNumber(std::string_view text, std::size_t& end) {
    // At most six digits are read, so the value stays within 999999 and cannot overflow. With
    // "12:x" the result is 12 and end is 2; without a leading digit both are 0.
    int value = 0;
    end = 0;
    while (end < text.size() && IsDigit(text[end]) && end < 6)
        value = value * 10 + (text[end++] - '0');
    return value;
}

// Strictly less than the limit, because kPtnElementText counts the NUL: 39 bytes is the longest
// text accepted.
bool TextFits(std::string_view text) { return text.size() < kPtnElementText; }

void Say(const PatternDiagnostics& diagnostics, const std::string& text) {
    if (diagnostics.verbose && diagnostics.out) *diagnostics.out << text;
}

// Depth-first search of one pattern over the lattice. pairs holds the current path as (word,
// element), and each complete path is copied into found, so one pattern can yield several items.
// The lattice, pattern and result list are held by reference and must outlive the matcher.
struct Matcher {
    const SourceWordLattice& lattice;
    const SavedPattern& pattern;
    std::vector<MatchItem>& found;
    std::size_t room;  // items that may still be stored
    std::vector<std::pair<std::uint8_t, std::uint8_t>> pairs;

    // -1 when the item table is full.
    int Run(std::size_t element, int pos, int depth) {
        // Variables consume no lattice word here; what they stand for matters only later, when
        // ptn_mark_words describes the neighbours of the matched words.
        while (element < pattern.elements.size() && pattern.elements[element].kind == 'V')
            ++element;
        if (element == pattern.elements.size()) {
            if (!pairs.empty()) Store();
            // Checked after storing, so the item that takes the last place is kept; the -1 then
            // unwinds every level of the recursion.
            return found.size() >= room ? -1 : 0;
        }
        // Comes after the end-of-pattern test, so a match of exactly 19 words is still stored.
        if (depth >= kPtnMaxMatchWords) return 0;
        const MatchElement& e = pattern.elements[element];
        for (int w = 1; w < lattice.count(); ++w) {
            const SourceWord& word = lattice[w];
            // Only a start before pos is refused, so matched words keep sentence order and never
            // overlap, but a gap may lie between them. With pos 5, words starting at 5 or at 9
            // both qualify.
            if (word.surface[0] == '\0' || word.length == 0 || word.start < pos ||
                !IsPatternElementWord(word) || e.text != word.surface)
                continue;
            // The text already equals the surface, so this requires the head literal itself to be
            // the headword the pattern was looked up by.
            if (e.head && pattern.headword != word.surface) continue;
            pairs.emplace_back(static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(element));
            const int result = Run(element + 1, word.End(), depth + 1);
            pairs.pop_back();
            if (result < 0) return -1;
        }
        // A conditional element is tried both ways: with each fitting word above, then left out,
        // with position and depth unchanged.
        if (e.conditional) return Run(element + 1, pos, depth);
        return 0;
    }

    // Relies on pairs being in sentence order and not empty: the first word gives the start and
    // the last word gives the end. longest and total are the lengths that ptn_sort_matches ranks
    // by.
    void Store() {
        MatchItem item;
        item.start = lattice[pairs.front().first].start;
        item.end = lattice[pairs.back().first].End();
        for (const auto& [w, element] : pairs) {
            item.words.push_back(w);
            item.elements.push_back(element);
            item.longest = std::max<int>(item.longest, lattice[w].length);
            item.total += lattice[w].length;
        }
        item.count = static_cast<int>(pairs.size());
        found.push_back(std::move(item));
    }
};

// The part of speech the constraints give variable n ("n.pos=..."), or "n".
std::string VariablePos(std::string_view mpcnst, int number) {
    // The number and ".pos=" are compared as one prefix from the start of the item, so variable 1
    // does not pick up "11.pos=v".
    const std::string prefix = std::to_string(number) + ".pos=";
    for (std::string_view item : Elements(mpcnst))
        if (item.substr(0, prefix.size()) == prefix) return std::string(item.substr(prefix.size()));
    return "n";
}

}  // namespace

// Tests the bit instead of comparing the whole value, since ptn_mark_words adds the pattern's id
// to entry_ref on the head word. The category must agree as well.
bool IsPatternElementWord(const SourceWord& word) {
    return (word.entry_ref & kPatternElementInfo) != 0 &&
           FieldIs(word.category, pattern_format::kElementTag);
}

// Three forms are told apart: "2" is a variable, "?2:abc" a conditional literal "abc" with number
// 2, and other text a plain literal. On false, elements may hold the parts read so far.
bool ptn_parse_match(std::string_view mp, std::vector<MatchElement>& elements) {
    elements.clear();
    const auto parts = Elements(mp);
    if (parts.size() > static_cast<std::size_t>(kPtnMaxElements)) return false;
    for (std::string_view part : parts) {
        if (part.empty()) return false;
        MatchElement e;
        std::size_t end = 0;
        if (IsDigit(part[0])) {
            e.kind = 'V';
            e.number = LeadingNumber(part, end);
            e.text = std::string(part);
        } else if (part[0] == '?' && part.size() > 1 && IsDigit(part[1]) &&
                   (e.number = LeadingNumber(part.substr(1), end),
                    part.substr(1 + end, 1) == ":")) {
            e.conditional = true;
            e.text = std::string(part.substr(end + 2));
        } else {
            // The failed test for the conditional form may have stored a number already, as for
            // "?2abc", which becomes a plain literal with its whole text; hence the reset.
            e.number = 0;
            e.text = std::string(part);
        }
        if (!TextFits(e.text) || e.text.empty()) return false;
        elements.push_back(std::move(e));
    }
    // The head is the longest literal that is not conditional, and the first of them on a tie. It
    // is chosen after the vector is complete, because further push_back calls could invalidate the
    // pointer.
    MatchElement* head = nullptr;
    for (MatchElement& e : elements)
        if (e.kind == 'C' && !e.conditional && (!head || e.text.size() > head->text.size()))
            head = &e;
    if (!head) return false;  // a match without words
    head->head = true;
    return true;
}

// "3" becomes a variable, "3:abc" kind S and "c3:abc" kind C, both with text "abc". "c3" alone is
// refused, as is a number followed by something other than a colon.
bool ptn_parse_target(std::string_view tp, std::vector<TargetElement>& elements) {
    elements.clear();
    const auto parts = Elements(tp);
    if (parts.size() > static_cast<std::size_t>(kPtnMaxElements)) return false;
    for (std::string_view part : parts) {
        TargetElement e;
        std::size_t end = 0;
        std::string_view rest = part;
        if (!rest.empty() && rest[0] == 'c') {
            e.kind = 'C';
            rest.remove_prefix(1);
        } else {
            e.kind = 'S';
        }
        if (rest.empty() || !IsDigit(rest[0])) return false;
        e.number = LeadingNumber(rest, end);
        if (end == rest.size() && e.kind == 'S') {
            e.kind = 'V';
            e.text = std::string(rest);
        } else if (end < rest.size() && rest[end] == ':') {
            e.text = std::string(rest.substr(end + 1));
        } else {
            return false;
        }
        if (!TextFits(e.text) || e.text.empty()) return false;
        elements.push_back(std::move(e));
    }
    return true;
}

int ptn_add_element_words(SourceWordLattice& lattice, const SentenceBuffer& sentence,
                          PatternMatchTables& tables, const PatternDiagnostics& diagnostics) {
    const int length = sentence.Length();
    std::string chars = sentence.sentence_chars.substr(0, static_cast<std::size_t>(length) * 2);
    // A character takes two bytes. Zeroing an excluded one stops lookups from starting there and
    // also ends the text of lookups that start before it, since that text is read up to the first
    // NUL.
    for (int i = 0; i < length; ++i) {
        const std::uint16_t flags = sentence.Flags(i);
        if ((flags & kCharExcluded) && !(flags & kCharNoItem))
            chars[2 * i] = chars[2 * i + 1] = '\0';
    }
    // Marks by 1-based position, one past the sentence's end included.
    std::vector<std::uint8_t> mark(static_cast<std::size_t>(length) + 2 + kPtnMaxMatchWords * 2, 0);
    // 1 marks a position where a lattice word starts. Later, 2 marks a place where only a long
    // index word ends, and 3 such a place from which another hit goes on.
    for (int w = 1; w < lattice.count(); ++w)
        if (lattice[w].length > 0 && lattice[w].start < mark.size()) mark[lattice[w].start] = 1;

    std::vector<PatternHit> hits;
    bool overflow = false;
    // Left to right matters: a long word found at p can set a mark further right, and that mark
    // lets a lookup start there when the loop arrives.
    for (int p = 1; p <= length && !overflow; ++p) {
        if (chars[2 * (p - 1)] == '\0' || mark[p] == 0) continue;
        const std::string_view from(chars.data() + 2 * (p - 1));
        for (const PatternIndexWord& found : ptn_word_lookup(std::string(from), 50)) {
            if (hits.size() >= kPtnMaxHits) {
                Say(diagnostics, "*** ptn_cnst_dicsrch: ptnswlist overflow.\n");
                overflow = true;
                break;
            }
            const int n = static_cast<int>(found.word.size() / 2);
            if (n == 0 || p + n >= static_cast<int>(mark.size())) continue;
            PatternHit hit{found.word,
                           found.tag,
                           found.flag,
                           static_cast<std::uint8_t>(p),
                           static_cast<std::uint8_t>(n),
                           1};
            // A word of 19 characters or more may end where no lattice word starts; it is kept
            // provisionally with state 2. A shorter word must end at a mark of 1, or it is
            // dropped.
            if (n >= kPtnLongWord) {
                if (mark[p + n] != 1) {
                    if (mark[p + n] == 0) mark[p + n] = 2;
                    hit.state = 2;
                }
            } else if (mark[p + n] != 1) {
                continue;
            }
            hits.push_back(std::move(hit));
        }
    }
    // Forced ends are settled only after all hits are known: a state 2 hit survives if some hit
    // starts exactly where it ends, since otherwise no element word would continue from there.
    for (const PatternHit& hit : hits)
        if (mark[hit.start] == 2) mark[hit.start] = 3;
    std::erase_if(hits, [&](const PatternHit& hit) {
        return hit.state == 2 && mark[hit.start + hit.length] != 3;
    });

    for (const PatternHit& hit : hits) {
        // Only words with flag 1 are used to search for patterns, each once even if it occurs
        // several times in the sentence. Other hits can still match the remaining literals.
        if (hit.flag == 1 &&
            std::find(tables.candidates.begin(), tables.candidates.end(), hit.word) ==
                tables.candidates.end() &&
            tables.candidates.size() < kPtnMaxCandidates)
            tables.candidates.push_back(hit.word);
        // The surface also needs room for its NUL. Either condition ends the registration, and the
        // hits added before it stay.
        if (lattice.Full() || hit.word.size() >= kSurfaceBytes) break;
        const int w = lattice.Append({}, 160, 300, kConnKeep);
        if (w < 0) break;
        SourceWord& word = lattice[w];
        std::memcpy(word.surface, hit.word.data(), hit.word.size());
        word.surface[hit.word.size()] = '\0';
        std::memcpy(word.category, pattern_format::kElementTag.data(),
                    pattern_format::kElementTag.size());
        word.category[pattern_format::kElementTag.size()] = '\0';
        word.entry_ref = kPatternElementInfo;
        word.start = hit.start;
        word.length = hit.length;
        const int end = hit.start + hit.length;
        // Joins the new word to both sides: a hit at 4 with length 2 follows words ending at 4 and
        // precedes words starting at 6. Entry 0 acts as the sentence start and leads only to hits
        // at position 1. Element words added earlier are in the lattice too, so adjacent ones get
        // linked whichever came first.
        for (int i = 0; i < lattice.count(); ++i) {
            if (i == w) continue;
            const SourceWord& other = lattice[i];
            const bool endsHere =
                i == 0 ? hit.start == 1 : other.length > 0 && other.End() == hit.start;
            if (endsHere) lattice.swlist_link(i, w);
            if (i != 0 && other.length > 0 && other.start == end) lattice.swlist_link(w, i);
        }
        tables.hits.push_back(hit);
    }
    return 0;
}

int ptn_collect_matches(const SourceWordLattice& lattice, PatternMatchTables& tables,
                        const PatternDiagnostics& diagnostics) {
    // Hits and candidates are left alone, since they are the input from ptn_add_element_words.
    tables.saved.clear();
    tables.items.clear();
    tables.saveBufferUsed = 0;
    tables.selected = -1;
    for (const std::string& headword : tables.candidates) {
        for (PatternBrief& brief : ptn_search_brief(headword, 50, 10000)) {
            SavedPattern pattern;
            if (!ptn_parse_match(brief.mp, pattern.elements) ||
                !ptn_parse_target(brief.tp, pattern.targets))
                continue;  // refused patterns are never tried
            pattern.headword = headword;
            pattern.id = brief.id;
            pattern.cat = brief.cat.substr(0, 7);
            std::vector<MatchItem> found;
            // The room shrinks with the items already kept, so the limit of 50 holds across all
            // patterns of the sentence and not per pattern.
            Matcher matcher{lattice, pattern, found, kPtnMaxItems - tables.items.size(), {}};
            const bool full = matcher.Run(0, 0, 0) < 0;
            if (found.empty()) continue;
            // Counts the three texts with one NUL each, and must be computed before the constraint
            // strings are moved out of brief. A pattern that does not fit is dropped with its
            // matches, and the search ends there.
            const std::size_t texts =
                headword.size() + brief.mpcnst.size() + brief.tpcnst.size() + 3;
            if (tables.saveBufferUsed + texts > kPtnSaveBuffer - 1) {
                Say(diagnostics, "*** パターン辞書セーブバッファ(cnst用)が overflow ***\n");
                return 0;
            }
            tables.saveBufferUsed += texts;
            pattern.mpcnst = std::move(brief.mpcnst);
            pattern.tpcnst = std::move(brief.tpcnst);
            // Items refer to their pattern by index, so saved must not be reordered or thinned
            // afterwards; ptn_sort_matches moves only the items.
            const int index = static_cast<int>(tables.saved.size());
            tables.saved.push_back(std::move(pattern));
            for (MatchItem& item : found) {
                item.pattern = index;
                tables.items.push_back(std::move(item));
            }
            if (tables.saved.size() >= kPtnMaxSaved) {
                Say(diagnostics, "*** パターン辞書セーブバッファが overflow ***\n");
                return 0;
            }
            if (full) {
                Say(diagnostics, "*** パターン管理テーブルが overflow ***\n");
                return 0;
            }
        }
    }
    return 0;
}

// Ranks by the longest single word, then fewer words, then more characters matched, then the wider
// span. With an equal longest word of 4, a one-word match comes before a two-word match. Full ties
// keep the order in which they were found.
void ptn_sort_matches(PatternMatchTables& tables) {
    std::stable_sort(tables.items.begin(), tables.items.end(),
                     [](const MatchItem& a, const MatchItem& b) {
                         if (a.longest != b.longest) return a.longest > b.longest;
                         if (a.count != b.count) return a.count < b.count;
                         if (a.total != b.total) return a.total > b.total;
                         return a.end - a.start > b.end - b.start;
                     });
}

int ptn_match_sentence(SourceWordLattice& lattice, const SentenceBuffer& sentence,
                       PatternMatchTables& tables, bool phraseMode,
                       const PatternDiagnostics& diagnostics) {
    // Cleared before the early returns, so a sentence that gets no search cannot pick up the
    // matches of the previous one.
    tables.Clear();
    if (!pattern_dic_state().inUse || phraseMode) return 0;
    if (ptn_read_begin() != 0) return 0;  // the sentence goes on without patterns
    // The words must be added first: they supply the candidates, and the matcher accepts nothing
    // but element words. Sorting touches the tables alone, so it can wait until read access has
    // ended.
    ptn_add_element_words(lattice, sentence, tables, diagnostics);
    ptn_collect_matches(lattice, tables, diagnostics);
    ptn_read_end();
    if (tables.items.size() >= 2) ptn_sort_matches(tables);
    return 0;
}

int ptn_next_match(SourceWordLattice& lattice, PropArea& area, PatternMatchTables& tables,
                   const PatternDiagnostics& diagnostics) {
    // When nothing is left, selected stays on the last item, and further calls keep returning 0.
    if (tables.selected + 1 >= static_cast<int>(tables.items.size())) return 0;
    ++tables.selected;
    ptn_mark_words(lattice, area, tables, diagnostics);
    return 1;
}

// Needs selected to be a valid item index. Each matched word that is not conditional receives
// properties for its place in the pattern, the elements skipped since the previous such word, and,
// on the last one, what follows.
void ptn_mark_words(SourceWordLattice& lattice, PropArea& area, PatternMatchTables& tables,
                    const PatternDiagnostics& diagnostics) {
    const MatchItem& item = tables.items[static_cast<std::size_t>(tables.selected)];
    const SavedPattern& pattern = tables.saved[static_cast<std::size_t>(item.pattern)];
    tables.used.clear();
    // k counts the matched words that are not conditional; it is at least 1, as the head must be
    // matched.
    int k = 0;
    for (std::size_t j = 0; j < item.words.size(); ++j) {
        if (tables.used.size() < kPtnMaxUsed)
            tables.used.push_back({lattice[item.words[j]].start, item.words[j]});
        if (!pattern.elements[item.elements[j]].conditional) ++k;
    }
    auto matched = [&](std::size_t element) {
        return std::find(item.elements.begin(), item.elements.end(), element) !=
               item.elements.end();
    };
    std::size_t next = 0;  // the element after the one marked last
    int i = 0;
    for (std::size_t j = 0; j < item.words.size(); ++j) {
        const std::size_t e = item.elements[j];
        SourceWord& word = lattice[item.words[j]];
        const MatchElement& element = pattern.elements[e];
        word.entry_ref = kPatternElementInfo + (element.head ? pattern.id : 0);
        // Conditional words get no properties of their own, and next is not advanced, so the
        // following word reports them among its preceding elements.
        if (element.conditional) continue;
        ++i;
        std::vector<std::pair<std::string, std::string>> pairs;
        int n = 0;
        // Runs backwards from the nearest element, so prepos1 is the immediate neighbour. Testing
        // before decrementing keeps the unsigned index from wrapping when next is 0. For variable
        // 1, "A", variable 2, "B", the word for "B" looks at variable 2 alone.
        for (std::size_t before = e; before-- > next;) {
            ++n;
            const MatchElement& other = pattern.elements[before];
            const std::string suffix = std::to_string(n);
            if (other.kind == 'V') {
                pairs.emplace_back("prepos" + suffix, VariablePos(pattern.mpcnst, other.number));
                pairs.emplace_back("preoptn" + suffix, other.conditional ? "y" : "noval");
            } else {
                // Any literal met here is conditional, because every other one was matched and
                // moved next past itself; "skip" records that it was left out.
                pairs.emplace_back("prepos" + suffix, matched(before)
                                                          ? std::string(pattern_format::kElementTag)
                                                          : "skip");
            }
        }
        pairs.emplace_back("precmp", std::to_string(n));
        // Counts down to the end of the pattern: with k = 3 the words get 3, 2 and 1.
        pairs.emplace_back("ptnpstn", std::to_string(k - i + 1));
        // Compares surfaces, so a second literal with the same text also gets "y", while the id in
        // entry_ref goes to the head element alone.
        pairs.emplace_back("ptnhd", pattern.headword == word.surface ? "y" : "n");
        if (i == k) {
            pairs.emplace_back("ptnpos", pattern.cat);
            pairs.emplace_back("pelnum", std::to_string(k));
            if (e + 1 == pattern.elements.size()) {
                pairs.emplace_back("pstcmp", "0");
            } else {
                pairs.emplace_back("pstcmp", "1");
                const MatchElement& after = pattern.elements[e + 1];
                pairs.emplace_back(
                    "pstpos1", after.kind == 'V' ? VariablePos(pattern.mpcnst, after.number) : "n");
            }
        }
        std::strcpy(word.pos, "PEL");
        for (const auto& [name, value] : pairs) {
            char line[256];
            // "noval" is an internal signal to delete the property rather than a value to store.
            // Errors are reported and the marking goes on.
            if (value == "noval") {
                if (prop_delete(area, &word.props, name.c_str(), "*") > 1) {
                    std::snprintf(line, sizeof line, "** Prop delete Error (prop = %s)\n",
                                  name.c_str());
                    Say(diagnostics, line);
                }
            } else if (prop_update(area, &word.props, name.c_str(), value.c_str(), kPropReplace) !=
                       0) {
                std::snprintf(line, sizeof line, "** Prop set Error (prop = %s, value = %s)\n",
                              name.c_str(), value.c_str());
                Say(diagnostics, line);
            }
        }
        next = e + 1;
    }
}

int ptn_next_successor_of(const SourceWordLattice& lattice, const PatternMatchTables& tables,
                          std::span<const int> successors, int start,
                          const PatternDiagnostics& diagnostics) {
    const int size = static_cast<int>(successors.size());
    if (size == 0) return 0;
    // All successors start at the same position, so the first one speaks for the list.
    const int s = lattice[successors[0]].start;
    auto used = std::find_if(tables.used.begin(), tables.used.end(),
                             [&](const UsedPosition& u) { return u.start == s; });
    // When the match uses a word at this position, that word is the only acceptable successor. A
    // resumed search (start above 0) that no longer finds it has simply run out, so the message is
    // limited to start 0.
    if (used != tables.used.end()) {
        for (int i = std::max(start, 0); i < size; ++i)
            if (successors[static_cast<std::size_t>(i)] == used->word) return i;
        if (start == 0) Say(diagnostics, "cannot use PEL element. (Network is formed badly.)\n");
        return size;
    }
    for (int i = std::max(start, 0); i < size; ++i) {
        const SourceWord& next = lattice[successors[static_cast<std::size_t>(i)]];
        if (IsPatternElementWord(next)) continue;
        // Refuses a word that would run over the start of a used word. With a used word at 5, a
        // word at 3 of length 2 is accepted, but one of length 3 is not.
        const bool crossesUsed =
            std::any_of(tables.used.begin(), tables.used.end(), [&](const UsedPosition& u) {
                return next.start < u.start && u.start < next.start + next.length;
            });
        if (!crossesUsed) return i;
    }
    return size;
}

int ptn_next_successor(const SourceWordLattice& lattice, const PatternMatchTables& tables,
                       int start, int word, const PatternDiagnostics& diagnostics) {
    const LinkList& succ = lattice[word].succ;
    std::vector<int> successors;
    for (int i = 0; i < succ.size(); ++i) successors.push_back(succ[i]);
    return ptn_next_successor_of(lattice, tables, successors, start, diagnostics);
}

// Stops at the first successor that is not an element word: element, element, ordinary gives 3,
// and element words after the ordinary one are not counted.
int ptn_element_run(const SourceWordLattice& lattice, int word, int start) {
    if (!pattern_dic_state().inUse) return 1;
    const LinkList& succ = lattice[word].succ;
    int run = 1;
    for (int i = start; i < succ.size() && IsPatternElementWord(lattice[succ[i]]); ++i) ++run;
    return run;
}

// Tests the single words of the other items against this item's whole span, gaps included. The
// bounds are inclusive, so a word that merely touches the span counts as overlapping. The item
// itself must not be in others, or its own words make the result false.
bool ptn_overlaps_free(const SourceWordLattice& lattice, const PatternMatchTables& tables, int item,
                       std::span<const int> others) {
    const MatchItem& self = tables.items[static_cast<std::size_t>(item)];
    for (int other : others)
        for (std::uint8_t w : tables.items[static_cast<std::size_t>(other)].words)
            if (lattice[w].End() >= self.start && lattice[w].start <= self.end) return false;
    return true;
}

}  // namespace je
