// The registrations of a source word under every part of speech it could
// have, and the deletion-candidate list built from them.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/dictionary/user_dictionary.h"

namespace je {

struct WordListEntry {
    std::string key;
    std::string label;  // the source part-of-speech code it is registered under
    std::string text;   // the stored target-word lines
};

// The word's entries in the user dictionary, tried under the fixed labels
// and the conjugation labels the word fits, each entry once.
std::vector<WordListEntry> dic_word_list(const UserDictionary& dictionary, std::string_view word);

// A (headword, code) pair that learning registered in a template
// dictionary, with its template texts of the second kind.
struct LearnedRegistration {
    std::string key;
    std::string code;
    std::vector<std::string> texts;
};

// The deletion-candidate list text of the word under the read lock: the
// word's entries in each of `userDictionaries` (the one the user edits
// first), then its learned registrations. 0, -3 when there is nothing to
// list, -7 when the lock is not obtained, -1 for a dictionary that cannot be
// read. At most 40 entries of 40 lines.
int del_kouho_list(std::span<const std::filesystem::path> userDictionaries, std::string_view word,
                   std::span<const LearnedRegistration> learned, std::string& text);

}  // namespace je
