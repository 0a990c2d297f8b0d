// Small dictionaries for the tests of the dictionary model.
#pragma once

#include <string>
#include <vector>

#include "ej-engine/dictionary/dictionary_model.h"

namespace ej {

// CreateTemporary runs before rep() is first used, because the number and the headwords are both
// set through it.
inline Dictionary_EX MakeTemporary(std::initializer_list<const char*> headwords = {},
                                   std::uint16_t number = 30001) {
    Dictionary_EX dictionary;
    dictionary.CreateTemporary();
    dictionary.rep()->SetNumber(number);
    for (const char* headword : headwords) dictionary.rep()->AddEntry(headword);
    return dictionary;
}

// Reads from where the iterator stands, so entries already passed are missing; an iterator at its
// end gives an empty vector.
inline std::vector<std::string> Texts(ForwardIterator<Entry_EX> it) {
    std::vector<std::string> texts;
    for (; !it.AtEnd(); it.Next()) texts.push_back(it.Current().GetText());
    return texts;
}

inline std::vector<Entry_EX> Entries(ForwardIterator<Entry_EX> it) {
    std::vector<Entry_EX> entries;
    for (; !it.AtEnd(); it.Next()) entries.push_back(it.Current());
    return entries;
}

struct CountingCallback : MaybeAnyLongerCallback {
    // Keeps growing across operations, so a test that reuses the callback has to reset it or
    // compare with the earlier count.
    int calls = 0;
    void MaybeAnyLonger() override { ++calls; }
};

}  // namespace ej
