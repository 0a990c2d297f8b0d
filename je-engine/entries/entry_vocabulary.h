// The Japanese part-of-speech vocabulary of the entry texts: the display
// names of the dictionaries' part-of-speech codes with the endings of their
// dictionary forms, and the rows a registration names its part of speech by.
// All texts EUC-JP.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace je {

// Index of the first display row whose pattern matches `code` (wildcard
// match) with its name; -1 and an empty name when none does.
int pos_display_name(std::string_view code, std::string& name);
// Appends to `text` the ending that display row `row` asks for.
void dict_form_ending_append(std::string& text, int row, std::string_view code);

// One row a registration names its part of speech by.
struct RegistrationRow {
    const char* classLetter;  // target part of speech of the entry: "M", "D", "K", "F"
    const char* englishPos;   // "n", "v", "adj", "adv"
    const char* shortCode;    // source part of speech when no conjugation: "名", "副"
    const char* fullName;     // "名詞", "五段活用動詞", ...
    int conjugationKind;      // 0 none, 1..6 (label type kind - 1)
};
// The row with this full name, or null.
const RegistrationRow* registration_row_by_name(std::string_view fullName);
// The row with this English part of speech (the first of the verbs for "v"), or null.
const RegistrationRow* registration_row_by_english(std::string_view englishPos);

// The source and target part-of-speech names a user dictionary's code table
// must hold for every registration row: the short codes and conjugation
// labels, and the class letters.
std::vector<std::string> registration_source_names();
std::vector<std::string> registration_target_names();

}  // namespace je
