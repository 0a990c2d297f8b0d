// Opening the dictionaries a translation style names: every dictionary of its
// list opened, checked for consistency and given an id, the example archives
// opened, and learning attached where the style asks for it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine-server/frame/dictionary_paths.h"
#include "engine-server/frame/ej_translation_options.h"
#include "engine-server/frame/translation_style_format.h"
#include "framework/document-model/name_to_id_table.h"

struct IUnknown;

struct DictionarySet {
    DictionaryList dictionaries;  // in the style's order, built-in additions included
    TBEArchiveList archives;      // in the style's order
    NameToIDTable ids;  // the normalized names (narrow, as the style's list) with their ids
};

// What a load reads besides the style.
struct DictionarySetSources {
    const DictionaryFolders& folders;
    // The names "BuiltIn.ztinf" lists, added before the system dictionary when
    // the style asks for them.
    const std::vector<std::u16string>& builtInDictionaries;
    IUnknown* errorInterface;  // warnings go here; may be null
    bool allowNoSD;
};

// Opens the style's set. User dictionaries are numbered 10001, 10002 ... in
// list order; archives 1000 plus their position in the list. Problems of the
// set are thrown as the engine's exceptions (NoSystemDictionarySpecified and
// its kin, FileException, the readers' own); only a learning file that cannot
// be used is reported as a warning and the load goes on.
DictionarySet LoadDictionaries(const PreferenceMap& preferences,
                               const DictionarySetSources& sources);

// Opens one dictionary of the engine by its full path; a user dictionary takes
// the next number of the counter. With a learning folder, learning is switched
// on (reporting a learning file that cannot be used to the error interface).
ej::Dictionary_EX OpenEngineDictionary(const std::u16string& path,
                                       const std::u16string& learningFolder,
                                       IUnknown* errorInterface, std::uint16_t& counter);

// The built-in system dictionary of the engine program folder, learning in the given folder
// (none: without learning), for the programs that browse the dictionaries; user dictionaries
// would be numbered from 10000. Throws as OpenEngineDictionary.
ej::Dictionary_EX OpenSystemDictionaryWithLearning(const DictionaryFolders& folders,
                                                   const std::u16string& learningFolder);

// The learning file of a dictionary: the dictionary's file title without its
// extensions, followed by "- Weights.xml", in the learning folder (created
// when missing).
std::u16string MakeLearningWeightsPath(std::u16string_view dictionaryPath,
                                       std::u16string_view learningFolder);
