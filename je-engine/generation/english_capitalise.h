// English capitalisation of one word form after its inflection: title case,
// all capitals or the first word of a title by "ENGM_TITLE_CAP", the capital
// at the start of a sentence by "ENGM_SENT_CAP", and "(up all)" words. Only
// the ASCII letters a-z are changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "je-engine/rules/property_area.h"

struct CapitalisationSettings {
    std::string titleCap;     // "ENGM_TITLE_CAP": "all", "top", else title case
    std::string sentenceCap;  // "ENGM_SENT_CAP": "top" capitalises a sentence's first word
};

// Where the word stands: its position, the position of the sentence's last
// target word, whether the sentence is a title ("skind" "title") and the part
// of speech of the word after it (empty at the end).
struct SentencePlace {
    int position = 0;
    int lastPosition = 0;
    bool title = false;
    std::string nextPos;
};

// One of the words title case leaves in lower case (`title_small_words`).
bool title_small_word(std::string_view word);

// Capitalises the first letter of every blank-separated word that is not a
// small word; `forced` 1 capitalises the first word always, 0 the last word,
// any other value none.
void capitalise_words(std::string& text, int forced);
void capitalise_content_words(std::string& text);

void title_case_word(PropArea& area, std::int16_t cell, const SentencePlace& place,
                     const std::string& pos, const std::string& base, std::string& form);

// Returns 1.
int english_capitalise(PropArea& area, std::int16_t cell, const CapitalisationSettings& settings,
                       const SentencePlace& place, const std::string& pos, const std::string& base,
                       std::string& form);
