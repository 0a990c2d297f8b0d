// The names under which windows show dictionaries: proper names for the
// system dictionary and the technical dictionaries, the base name for the
// other kinds.
#pragma once

#include <string>
#include <string_view>

#include "engine-server/frame/standard_dictionary_lists.h"

// Without drive, folders (either separator, so a "file:///" or "builtin://"
// prefix goes too) and last extension.
std::u16string DictionaryBaseName(std::u16string_view name);

// The names of an engine's system dictionary. With a built-in file named, any other file is
// the extended one.
struct SystemDictionaryNames {
    std::u16string_view english, japanese;
    std::u16string_view builtInFile;  // empty: every file is the one dictionary
    std::u16string_view extendedEnglish, extendedJapanese;
};
// The English-to-Japanese engine's.
extern const SystemDictionaryNames kEJSystemDictionaryNames;

// The UI language is "Japanese" (exactly) or anything else for English.
std::u16string PrettySystemDictionaryName(
    std::u16string_view file, std::u16string_view uiLanguage,
    const SystemDictionaryNames& names = kEJSystemDictionaryNames);
// The base name, without the trailing "_" of a learning dictionary when asked.
std::u16string PrettyUserDictionaryName(std::u16string_view file, bool dropTrailingUnderscore);
std::u16string PrettyTechnicalDictionaryName(std::u16string_view file,
                                             std::u16string_view uiLanguage,
                                             const StandardDictionaryLists& lists);
