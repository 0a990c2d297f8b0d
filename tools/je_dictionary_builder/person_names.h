// The names of persons mecab-ipadic lists (surnames and given names of
// Noun.name.csv) with their usual readings and its person-name suffixes (さん, 様, 氏, ... of
// Suffix.csv), as EUC-JP keys.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace je {

struct PersonNameLists {
    // Name -> its usual reading in hiragana (of the lowest cost).
    std::map<std::string, std::string> surnames;
    std::map<std::string, std::string> givenNames;
    std::set<std::string> suffixes;
};

// Throws DictionaryBuildError when either file cannot be read.
PersonNameLists ReadIpadicPersonNames(const std::filesystem::path& ipadic);

}  // namespace je
