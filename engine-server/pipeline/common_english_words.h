// Frequent English words that, after an abbreviation or initial, suggest a new sentence.
#pragma once

#include <string_view>

// Compared without regard to (ASCII) case.
bool IsCommonEnglishWord(std::u16string_view word);
