// A dictionary translation shown in a form of its conjugation class: the
// dictionary services and the compiled entries show translations so.
#pragma once

#include <string>
#include <string_view>

namespace ej {

constexpr int kNoFormGroup = 255;

// The word (code, stem closed by "-") in the named form of its Japanese class
// (an index of the Japanese symbol list), in Shift-JIS; form 0 without a name.
// A class without a conjugation-table row is inflected by the guessing rows
// of the form group (0 to 3), and left as it is when they have nothing.
std::string InflectByClass(std::string_view word, int japaneseClass, int formGroup,
                           std::string_view formName = {});

// The word in the form its English category calls for: the form group of
// nouns, verbs, adjectives and adverbs. Words marked as not to be inflected
// (an "xx" start, stray capitals) give the empty text.
std::string InflectForCategory(std::string_view word, int japaneseClass, int category);

}  // namespace ej
