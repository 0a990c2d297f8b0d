// Merging the words of an alternative run into the output list: the
// alternative goes in brackets behind its parent word, beside the
// alternatives already there.
#pragma once

#include <functional>
#include <ostream>
#include <vector>

namespace je {

enum class BracketKind { kNone, kOpen, kClose, kSlash };

// Which bracket word ("[", "]", "/") a word is, if any.
using BracketOf = std::function<BracketKind(int word)>;
// Makes a bracket word: its word number, -1 when no word can be made.
using BracketMaker = std::function<int(BracketKind kind)>;

// 0 merged; 1 merged, with the entries beyond `limit` dropped; -1 when a
// bracket word could not be made (the list is left as it was).
int twlink_merge(std::vector<int>& list, const std::vector<int>& alternative, int parentWord,
                 std::size_t limit, const BracketOf& bracketOf, const BracketMaker& make,
                 std::ostream* verbose);

}  // namespace je
