// The English sentence of a translation's words: spaced, with no space
// before closing marks or after opening ones, its first letter capitalised.
#pragma once

#include <string>
#include <vector>

#include "je-engine/translation/sentence_translation.h"

namespace je {

std::string assemble_english_sentence(const std::vector<EnglishWord>& words);

}  // namespace je
