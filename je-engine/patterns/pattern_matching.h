// Translation patterns over one sentence: the dictionary's index words found
// in the sentence join the word lattice as pattern-element words, the
// patterns of the candidate headwords are matched against them, and the
// matches are kept best first. Before the sentence translation tries a match
// its words are marked with properties that give their place in the pattern;
// while it runs, successors are chosen so that the match's words are used.
// The tables live with the caller and are rebuilt for each sentence.
#pragma once

#include <cstdint>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/morphology/source_word_lattice.h"
#include "je-engine/morphology/source_word_registration.h"
#include "je-engine/rules/property_area.h"

namespace je {

inline constexpr int kPtnMaxElements = 20;
inline constexpr std::size_t kPtnElementText = 40;  // with its NUL
// A match keeps one place of its 20 for the end mark of its word list.
inline constexpr int kPtnMaxMatchWords = 19;
inline constexpr std::size_t kPtnMaxItems = 50;
inline constexpr std::size_t kPtnMaxSaved = 50;
inline constexpr std::size_t kPtnMaxHits = 100;
inline constexpr std::size_t kPtnMaxCandidates = 50;
inline constexpr std::size_t kPtnMaxUsed = 100;
inline constexpr std::size_t kPtnSaveBuffer = 12800;
inline constexpr std::int32_t kPatternElementInfo = 0x20000000;
// An index word this long may end inside a lattice word.
inline constexpr int kPtnLongWord = 19;

struct MatchElement {
    bool head = false;
    char kind = 'C';  // 'V' variable, 'C' literal
    bool conditional = false;
    std::string text;
    int number = 0;
};

struct TargetElement {
    char kind = 'C';  // 'C', 'S' or 'V'
    std::string text;
    int number = 0;
};

// false for a pattern this engine refuses: more than 20 elements, a text of
// 40 bytes or more, or (match patterns) no literal to be its head.
bool ptn_parse_match(std::string_view mp, std::vector<MatchElement>& elements);
bool ptn_parse_target(std::string_view tp, std::vector<TargetElement>& elements);

struct PatternHit {
    std::string word;
    std::string tag;
    std::uint8_t flag = 0;
    std::uint8_t start = 0;
    std::uint8_t length = 0;  // characters
    std::uint8_t state = 1;   // 1 normal, 2 forced end
};

struct SavedPattern {
    std::string headword;
    std::int32_t id = 0;
    std::string cat;  // at most 7 characters
    std::vector<MatchElement> elements;
    std::vector<TargetElement> targets;
    std::string mpcnst, tpcnst;
};

struct MatchItem {
    int pattern = 0;
    int start = 0, end = 0, longest = 0, total = 0, count = 0;
    std::vector<std::uint8_t> words;     // lattice word numbers
    std::vector<std::uint8_t> elements;  // the element each word matched
};

struct UsedPosition {
    int start = 0;
    int word = 0;
};

struct PatternMatchTables {
    std::vector<PatternHit> hits;
    std::vector<std::string> candidates;
    std::vector<SavedPattern> saved;
    std::size_t saveBufferUsed = 0;
    std::vector<MatchItem> items;
    std::vector<UsedPosition> used;
    int selected = -1;

    void Clear() { *this = PatternMatchTables{}; }
};

// Diagnostics go to out in verbose mode only.
struct PatternDiagnostics {
    bool verbose = false;
    std::ostream* out = &std::cout;
};

int ptn_add_element_words(SourceWordLattice& lattice, const SentenceBuffer& sentence,
                          PatternMatchTables& tables, const PatternDiagnostics& diagnostics = {});
int ptn_collect_matches(const SourceWordLattice& lattice, PatternMatchTables& tables,
                        const PatternDiagnostics& diagnostics = {});
void ptn_sort_matches(PatternMatchTables& tables);
// The whole search for one sentence, under the dictionary's read access; 0.
// Nothing happens unless the engine's dictionary is in use and the sentence
// is not translated in phrase mode.
int ptn_match_sentence(SourceWordLattice& lattice, const SentenceBuffer& sentence,
                       PatternMatchTables& tables, bool phraseMode,
                       const PatternDiagnostics& diagnostics = {});

// Selects the next match (the first after a search) and marks its words: 1,
// or 0 when none is left.
int ptn_next_match(SourceWordLattice& lattice, PropArea& area, PatternMatchTables& tables,
                   const PatternDiagnostics& diagnostics = {});
void ptn_mark_words(SourceWordLattice& lattice, PropArea& area, PatternMatchTables& tables,
                    const PatternDiagnostics& diagnostics = {});
// The index in word's successor list, from start on, of the successor to
// take while the selected match is applied; the list's size when none.
int ptn_next_successor(const SourceWordLattice& lattice, const PatternMatchTables& tables,
                       int start, int word, const PatternDiagnostics& diagnostics = {});
// The same over a list of successors (word numbers that all start where the
// word ends), such as the sequence search's own.
int ptn_next_successor_of(const SourceWordLattice& lattice, const PatternMatchTables& tables,
                          std::span<const int> successors, int start,
                          const PatternDiagnostics& diagnostics = {});
// 1 plus the consecutive pattern-element successors from start on; 1 when
// the engine's dictionary is not in use.
int ptn_element_run(const SourceWordLattice& lattice, int word, int start);
// Whether no word of the other items overlaps the item's span.
bool ptn_overlaps_free(const SourceWordLattice& lattice, const PatternMatchTables& tables, int item,
                       std::span<const int> others);

bool IsPatternElementWord(const SourceWord& word);

}  // namespace je
