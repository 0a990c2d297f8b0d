// The names of persons mecab-ipadic lists (surnames and given names of
// Noun.name.csv) and its person-name suffixes (さん, 様, 氏, ... of
// Suffix.csv), as EUC-JP keys.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace je {

struct PersonNameLists {
    std::set<std::string> surnames;
    std::set<std::string> givenNames;
    std::set<std::string> suffixes;
};

// Throws DictionaryBuildError when either file cannot be read.
PersonNameLists ReadIpadicPersonNames(const std::filesystem::path& ipadic);

}  // namespace je
