// The dictionary set the extension library works on: the user dictionary
// (and the optional ones its lock covers) with the rule tables of its
// lexicon version, and the template dictionaries beside it; opened once and
// kept until it is closed, the user dictionary reloaded when another process
// changed it.
#pragma once

#include <memory>
#include <string>

#include "je-engine/api/jemt.h"
#include "je-engine/dictionary/user_dictionary.h"
#include "je-engine/libs/flat-entries/rule_names.h"

namespace je::dicex {

constexpr int kErrorCodeMode = 200;
constexpr int kErrorNoDirectory = 201;
constexpr int kErrorCustomTable = 211;
constexpr int kErrorDictionary = 212;
constexpr int kErrorTemplates = 230;
constexpr int kErrorBadName = 700;

class DictionarySet {
  public:
    // 0, or 1 with the error stored. An open set stays as it is: the
    // dictionary of the first opening serves until Close.
    int Open(const jemt_param_block* block, const char* name);
    // 0, or 1 when writing back the template dictionaries failed; nothing
    // when closed.
    int Close();
    bool IsOpen() const { return dictionary_ != nullptr; }
    UserDictionary& Dictionary() { return *dictionary_; }
    const std::string& Path() const { return path_; }
    // Reads the file again (another process changed it); 0 or 212 stored.
    int Reload();
    // Takes the process's settings and locks back after another set used
    // them, and reads the file again; 0 or 1 with the error stored.
    int Resume();

  private:
    int OpenFiles(const std::string& user);

    std::unique_ptr<UserDictionary> dictionary_;
    flat::UdicRuleNames rules_;
    std::string path_;
    std::string templates_;
    std::string key_;
};

// The library's one set.
DictionarySet& dictionary_set();

}  // namespace je::dicex
