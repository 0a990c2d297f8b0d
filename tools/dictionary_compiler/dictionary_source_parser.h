// The readable source of a compiled dictionary: UTF-8 text, one record per
// line, fields separated by TAB characters, "#" lines are comments.
//
//   dictionary  number=N  domains=NAME ...  trailer=N
//   gfw         WORD                          (a grammatical-form word)
//   idiom       LIST(0-7)  TEXT  VALUE
//   entry       HEADWORD
//   pos         CATEGORY  [id=LABEL] [ref=LABEL] [priority=N] [score=N]
//               [flags=14,16,21,24,26,28,30] [attrs=A|B|C] [weights=DOMAIN:W,...]
//   frame       CATEGORY  ...                 (the next record of the last
//                                             pos's case-frame chain, same keys)
//   tr          JAPANESE  [class=NAME] [key=N] [value=N] [value2=N] [flag=1]
//               [note=TEXT] [domains=NAME ...] [slots=K/C,C/NAME/NAME;...;...]
//               [pattern=PHRASE PATTERN] (its Japanese between < and >)
//               (a slot code C is a number or a semantic feature name)
//               [code=1: the text is already in internal code]
//
// Categories and Japanese classes are names, or "#" and a number.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "tools/dictionary_compiler/dictionary_source.h"

struct SourceNames {
    // Grammar symbol index of a part-of-speech name.
    std::function<std::optional<std::uint16_t>(std::string_view)> category;
    // Japanese symbol index of a conjugation class name.
    std::function<std::optional<std::uint16_t>(std::string_view)> japaneseClass;
    // Semantic feature code of a feature name (case slots).
    std::function<std::optional<std::uint16_t>(std::string_view)> semanticFeature;
};

// Throws DictionarySourceError naming the source and the line.
DictionarySource ParseDictionarySource(std::istream& in, const std::string& sourceName,
                                       const SourceNames& names);
