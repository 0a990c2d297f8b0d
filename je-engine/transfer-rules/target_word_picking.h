// The plain translations of a target-word record (a stored rule program):
// the words its "TW" values name, statements from the last to the first,
// each word once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace je {

constexpr std::size_t kPickedWordBytes = 600;

// At most `slots` words, each cut before 600 bytes; an empty record (size
// word 0) or one that breaks its form yields none. Never throws for bad bytes.
std::vector<std::string> pick_target_word(std::string_view record, std::size_t slots);

// One text per word group (statements from the last to the first): its
// words, each once and followed by a line feed, while the text stays below
// 599 bytes. Empty when the groups need more than `slotLimit` slots.
std::vector<std::string> list_target_words(std::string_view record, std::size_t slotLimit);

// Class of a target word's part-of-speech text ("v", "n", "adv", "adj",
// "det", "pre", "cj", "itf", "fp", "fs", "dig", "aux"; "dflt" when no key
// begins the text). Without the table every text is "dflt".
int target_pos_class_code(bool useTable, std::string_view pos);
std::string target_pos_class_name(int code, bool useTable);

}  // namespace je
