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

// The UI language is "Japanese" (exactly) or anything else for English.
std::u16string PrettySystemDictionaryName(std::u16string_view file, std::u16string_view uiLanguage);
std::u16string PrettyTechnicalDictionaryName(std::u16string_view file,
                                             std::u16string_view uiLanguage,
                                             const StandardDictionaryLists& lists);
