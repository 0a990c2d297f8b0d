// The inflection properties of an English target word (initial sound,
// possessive, plural, third person, -ing, past, comparison): their value
// names and code letters, the defaults that the word's ending gives, and the
// code string a registration stores behind the word's part of speech.
#pragma once

#include <string>
#include <string_view>

namespace je {

// The property text takes at most this many parts of this many bytes.
constexpr std::size_t kMaxPropertyParts = 15;
constexpr std::size_t kMaxPropertyPartBytes = 63;

// Initial sound (1 vowel, 2 consonant) and ending class (1..11) of a word.
struct WordEnding {
    int initialSound = 2;
    int endingClass = 9;
};
WordEnding word_ending_class(std::string_view word);

// The code string of `englishPos` ("n", "v", "adj", "adv" and their
// variants) from a property text of names and values separated by 0x12 or
// 0x13. 0, or -1 for an odd number of parts, a part beyond 63 bytes, more
// than 15 parts or a part of speech outside the table.
int inflection_codes_build(std::string_view properties, std::string_view englishWord,
                           std::string_view englishPos, std::string& codes);

// The values offered for the property `name` of the word, joined by 0x12,
// with the display text of the default; the list stops before a value that
// would reach `limit` bytes with its separator and terminator. 1 for a name
// outside the table, else 0. `pluralFromTable` (a value number, or -1) is
// the plural the inflection table gives for the word as a noun.
int prop_value_choices(std::string_view name, std::string_view englishWord, std::size_t limit,
                       std::string& list, std::string& defaultText, int pluralFromTable = -1);

}  // namespace je
