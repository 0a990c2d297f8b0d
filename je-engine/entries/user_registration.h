// Registration and deletion of one target word of a source word in the
// user dictionary: the checks of the words, the property text, the merge
// with an existing registration, and the store.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "je-engine/dictionary/user_dictionary.h"

namespace je {

// udic_add results: 0 registered, 192 already there (nothing written), 1 no
// space, 3 bad source word, 4 bad target text, 5 unknown source part of
// speech, 6 entry too large, 7 usage level or word-form flags refused, 8
// unknown target part of speech, 9 bad property text, 10 merged extra
// properties too long, -1 a file or internal failure (the file as it was).
constexpr int kAlreadyRegistered = 192;

// Options: 1 start from empty property bits, 2 apply the property text, 8
// set the target part of speech, 0x10 usage level 0, 0x20 usage level from
// bits 0..5 of `levelAndFlags`, 0x40 clear the word-form flags, 0x80 add the
// flags of bits 6 and up.
constexpr int kRegistrationOptions = 0xCB;

int udic_add(UserDictionary& dictionary, std::string_view sourceWord, std::string_view targetText,
             std::string_view sourcePos, std::uint32_t levelAndFlags, std::string_view targetPos,
             std::string_view propertyText, int options);
// 0 removed, 2 no such registration, 3 to 5 as udic_add, -1.
int udic_delete(UserDictionary& dictionary, std::string_view sourceWord,
                std::string_view targetWord, std::string_view sourcePos);

// "(NAME VALUE)" items of the code table's property groups into property
// bits and the mask of the bits they leave as they were; 0 or 9.
int prop_text_parse(const CodeTableContents& codes, std::string_view text, std::uint32_t& bits,
                    std::uint32_t& keepMask);

}  // namespace je
