// Builds the engine's default translation dictionaries into one folder: the
// function-word dictionary "jefzk.dic", the common dictionaries "jecom.dic"
// (priority words first, then further "jecom2.dic" ... as each fills), the
// technical dictionaries "computing.jtd", "medicine.jtd", "law.jtd" from
// EDICT's field tags, and the name dictionary "jename.dic" from ENAMDICT.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "je-engine/dictionary/scramble.h"

namespace je {

struct DictionarySetReport {
    std::map<std::string, std::size_t> headwords;  // file name -> words written
};

// Throws DictionaryBuildError or win32::FileSystemError.
DictionarySetReport BuildDictionarySet(const std::filesystem::path& edict,
                                       const std::optional<std::filesystem::path>& enamdict,
                                       const std::filesystem::path& folder,
                                       const ScrambleKey& scramble);

}  // namespace je
