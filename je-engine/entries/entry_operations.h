// The dictionary operations behind the registration exports: registering a
// source word with an English target word in the user dictionary, deleting
// one registration, and the root-form candidates of an English word. Each
// change runs under the user-dictionary write lock.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace je {

// Engine error of a writer result other than 0 and 192.
constexpr int kErrorUserDicAdd = 410;

// 0 (registered or already there), -1 on a bad argument or a file that
// cannot be read, -7 when the lock is not obtained, 3 or 4 (see the source)
// or another writer result, with error 410 recorded. Without `registerFlag`
// only the registration text is made. Template texts of the word are hidden
// only after the registration stood.
int dic_add_entry(const std::filesystem::path& userDictionary, bool registerFlag,
                  std::string_view sourceWord, std::string_view fullPosName,
                  std::string_view englishWord, std::string_view targetPos,
                  std::string_view properties, std::string& registrationText);

// Stores under the write lock, then hides the word's learned template texts
// when the registration stood: the writer's result (udic_add), -7 for a
// lock not obtained, -1 for a file that cannot be read.
int udic_add_locked(const std::filesystem::path& userDictionary, const std::string& sourceWord,
                    const std::string& registrationText, const std::string& sourcePos,
                    const std::string& targetPos);

// 0, -1 for a lock not obtained or an unreadable file, 3 for a bad word or
// part of speech; a registration that is not there is no error.
int dic_del_entry(const std::filesystem::path& userDictionary, std::string_view sourceWord,
                  std::string_view code, std::string_view englishWord);

// Each candidate followed by 0x11; 0, or -1 for a part of speech that no
// registration row has.
int genkei_list(std::string_view englishWord, std::string_view pos, std::string& out);

}  // namespace je
