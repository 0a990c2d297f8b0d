// After a sentence is translated, the names it showed go into the proper-noun
// list so that later sentences recognise them again: person and place names
// as they stand, and a surname with its given name split where the analysis
// marked the division.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "je-engine/morphology/proper_noun_list.h"

namespace je {

// What the list takes of a source word of the finished sentence.
struct NameSourceWord {
    int number = 0;  // the source word number the target nodes carry
    std::int32_t entry_ref = 0;
    std::string surface;   // EUC-JP
    std::string pos;       // part-of-speech code
    std::string text;      // target-word text
    std::string category;  // Japanese part-of-speech text: "姓固", "名固", "地固", ...
    std::uint8_t flags = 0;
    std::int16_t left = 0;
    std::int16_t right = 0;
    std::string subcats;              // property "subcats", empty when absent
    std::optional<std::string> divp;  // property "divp": surname characters
};

// Bit of the flag byte: a place name that is part of a longer name.
constexpr std::uint8_t kNameFlagPart = 0x02;

// Enters the shown names of the sentence (`shown`: the source word numbers of
// the target nodes of its output words). 0, or -1 when memory ran out (the
// list is then freed and off).
int prlist_build(ProperNounList& list, std::span<const NameSourceWord> words,
                 std::span<const int> shown);

}  // namespace je
