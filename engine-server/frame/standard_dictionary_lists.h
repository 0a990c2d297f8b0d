// The dictionaries that come with the engine, from the three list files
// installed in the engine program folder: "BuiltIn.ztinf" (built-in
// dictionaries besides the system dictionary), "Default.ztinf" (technical
// dictionaries of a new style) and "TechDicts.ztinf" (technical dictionary
// files and their display names, separated by a TAB).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine-server/frame/dictionary_paths.h"

struct StandardDictionaryLists {
    std::vector<std::u16string> builtInDictionaries;
    std::vector<std::u16string> defaultDictionaries;  // full paths
    // Paired by index.
    std::vector<std::u16string> technicalDictionaryFiles;
    std::vector<std::u16string> technicalDictionaryNames;
};

// The non-empty lines of a text file, without line ends; false (and lines
// untouched) when the file cannot be read.
bool ReadLines(const std::filesystem::path& file, std::vector<std::string>& lines);

// Reads the lists now; a missing file leaves its list empty.
StandardDictionaryLists ReadStandardDictionaryLists(const DictionaryFolders& folders);

struct EngineFolderNames;
// The process's lists, read from the engine's folders on the first use for
// the engine program folder and kept until the process ends (the
// English-to-Japanese engine's unless told).
const StandardDictionaryLists& GetStandardDictionaryLists();
const StandardDictionaryLists& GetStandardDictionaryLists(const EngineFolderNames& names);
