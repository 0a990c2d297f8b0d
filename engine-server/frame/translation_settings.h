// The options of a translation style turned into the record the chains and
// the analysis read: keywords become codes, flags become booleans.
#pragma once

#include <string>
#include <string_view>

#include "engine-server/frame/dictionary_paths.h"
#include "engine-server/frame/ej_translation_options.h"
#include "engine-server/frame/translation_style_format.h"

// The record a style's options are parsed into. Its constructed values are
// the defaults a style that names nothing gets.
struct TranslationSettings : EJTranslationOptions {
    TranslationSettings();
};

// The value of a style's preference; empty when it is not set.
std::u16string PreferenceText(const PreferenceMap& preferences, std::u16string_view name);
// A flag of a style: the leading decimal number of the text is not zero.
// Empty text and text that does not begin with a number are false.
bool PreferenceFlag(std::u16string_view text);

// Reads every option of the style into the record, leaving its dictionaries
// and archives alone. An empty keyword leaves its field as it is; an unknown
// keyword leaves it too, except for the auxiliary verbs, which become 0 (the
// engine chooses). The user sentence-end file is resolved in its kind's
// folder; a name that cannot be resolved there leaves it empty.
void ParseTranslationOptions(const PreferenceMap& preferences, const DictionaryFolders& folders,
                             TranslationSettings& settings);
