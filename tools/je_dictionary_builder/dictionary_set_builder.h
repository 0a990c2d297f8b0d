// Builds the engine's default translation dictionaries into one folder: the
// function-word dictionary "jefzk.dic", the common dictionaries "jecom.dic"
// (priority words first, then further "jecom2.dic" ... "jecom6.dic" as each fills), the
// technical dictionaries "computing.jtd", "medicine.jtd", "law.jtd" from
// EDICT's field tags, and the name dictionary "jename.dic" from ENAMDICT.
// With mecab-ipadic's folder, the names of persons it lists go into
// "jename.dic" first and the words of its person-name suffixes get
// "(subcats jmbi)". Last, the merged headword index of the set the engine
// opens by default, "jecom.mhi", so that its processes read it instead of
// merging it anew.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "je-engine/dictionary/scramble.h"
#include "tools/je_dictionary_builder/case_frame_data.h"
#include "tools/je_dictionary_builder/preferred_targets.h"

namespace je {

struct DictionarySetReport {
    struct Counts {
        std::size_t headwords = 0;  // distinct keys
        std::size_t entries = 0;    // key and part of speech
    };
    std::map<std::string, Counts> files;
    std::map<std::string, std::size_t> leftOut;  // base name -> entries no file took
};

// A word with a preferred target word (`preferred`) lists it first; the
// verb reading of a noun that takes suru goes in as a line of class v after
// its noun lines' first. Verbs and nouns get the case patterns and semantic
// atoms `frames` gives them. `authoredLines` (EUC-JP, EDICT's form) are
// read after EDICT's; EDICT's lines of a headword `leftOut` holds (EUC-JP,
// "HEADWORD" or "HEADWORD [READING]") are left out, and ENAMDICT's of a
// name it holds.
// Throws DictionaryBuildError or win32::FileSystemError.
DictionarySetReport BuildDictionarySet(
    const std::filesystem::path& edict, const std::optional<std::filesystem::path>& enamdict,
    const std::optional<std::filesystem::path>& ipadic, const std::filesystem::path& folder,
    const ScrambleKey& scramble, const PreferredTargets& preferred = {},
    const CaseFrameData& frames = {}, const std::vector<std::string>& authoredLines = {},
    const std::set<std::string>& leftOut = {});

}  // namespace je
