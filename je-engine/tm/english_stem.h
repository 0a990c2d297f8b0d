// English word stemming for the word-by-word comparison of translations:
// irregular verb forms to their base, then the classic Porter steps.
#pragma once

#include <string>

namespace je {

// Replaces an irregular verb form by its base form: 1, else 0.
int irregular_base(std::string& word);
// Lower-cases the word and stems it: 1, or 0 (nothing stemmed) when it holds a
// character that is not a letter.
int stem_word(std::string& word);

}  // namespace je
