// Japanese inflection of a translation by its conjugation class and the part
// of speech of its fine part of speech.
#pragma once

#include <string>

// Until the generation supplies its inflection, a translation keeps the form
// it was written in.
std::string InflectJapaneseParaphrase(const std::string& text, int conjugationClass, int posCode);
