// Builds the target-word database "twdbm.dic": English words with their
// information items, in the pages and directory the engine's reader
// (je-engine/auxdic/target_word_db.h) expects, scrambled with the key of
// the dictionary files; and the items of WordNet's words: the inflection
// class letters after "n," and "v," that its exception lists show.
#pragma once

#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "je-engine/dictionary/scramble.h"

namespace je {

struct TargetWordEntry {
    std::string word;
    std::string info;  // "(name,value)" items, at most 999 bytes
};

// Sorted by word in byte order; a word given twice keeps its first entry,
// and an entry that cannot fit a page or the reader's buffer is left out
// (counted in `leftOut`).
std::string build_target_word_db(std::vector<TargetWordEntry> entries, const ScrambleKey& scramble,
                                 std::size_t* leftOut = nullptr);

class BadLetterLine : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The entries of a readable letter table: "word TAB (name,value)" a line,
// blank lines and "#" comments skipped; a word's items are joined one a line
// in the order given. Throws BadLetterLine naming the line.
std::vector<TargetWordEntry> target_words_from_letter_lines(std::istream& in,
                                                            const std::string& source);

}  // namespace je
