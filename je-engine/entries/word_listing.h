// The registrations of a source word under every part of speech it could
// have, and the deletion-candidate list built from them.
#pragma once

#include <filesystem>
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

// The deletion-candidate list text of the word under the read lock: 0, -3
// when the word has no registration, -7 when the lock is not obtained, -1
// for a dictionary that cannot be read. At most 40 entries of 40 lines.
int del_kouho_list(const std::filesystem::path& userDictionary, std::string_view word,
                   std::string& text);

}  // namespace je
