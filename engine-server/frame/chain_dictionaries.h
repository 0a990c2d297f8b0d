// The request's dictionaries as the chains hold them, and the composite through which the
// analysis and the sentence-end rules look words up.
#pragma once

#include <vector>

#include "ej-engine/dictionary/dictionary_model.h"

// The style's order; the first listed dictionary is asked first.
using DictionaryList = std::vector<Dictionary_EX>;

// A plain composite over the dictionaries, in list order, each behind its own rewriting
// dictionary so that inflected and affixed forms find their headwords.
Dictionary_EX MakeCompositeDictionary(const DictionaryList& dictionaries);
