/*
 * Returns the text unchanged; the two integer arguments are ignored.
 */
#include "ej-engine/dictionary/japanese_inflection.h"

std::string InflectJapaneseParaphrase(const std::string& text, int, int) { return text; }
