// Sentence word lists answered by looking words up in a dictionary.
#pragma once

#include <memory>
#include <string>

#include "ej-engine/dictionary/dictionary_model.h"

namespace ej {

// The `_Lookup` wrapper of that interface name over the dictionary rep, or null
// for a name that is not a word list. The rep owns the wrapper; the wrapper
// holds no share of the rep.
std::unique_ptr<WordListInterface_> MakeWordListLookup(const std::string& name,
                                                       DictionaryRep_EX* dictionary);
bool IsWordListName(const std::string& name);

}  // namespace ej
