// Writes a dictionary source as a compiled dictionary file of either version.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/dictionary_compiler/dictionary_source.h"

// Throws DictionarySourceError when a count, length or offset does not fit
// the version's fields.
std::vector<std::uint8_t> WriteCompiledDictionary(const DictionarySource& source,
                                                  ej::CompiledDictVersion version);

// The translation key number of a translation that names none: stable across
// builds as long as headword, category and text stay the same.
std::uint32_t MakeTranslationKeyNumber(const std::string& headword, std::uint16_t category,
                                       const std::string& text);
