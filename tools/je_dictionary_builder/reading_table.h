// The reading table "iydb.dic": for each EDICT headword with kanji, keyed
// "headword TAB source part of speech", the kana reading of the stored
// headword (the verb or adjective stem where the entry keeps only that).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/je_dictionary_builder/edict_converter.h"

namespace je {

class ReadingTable {
  public:
    // The readings of the words converted from one EDICT line; the first
    // reading met for a key stays.
    void Add(std::string_view line, const std::vector<EdictWord>& words);
    const std::map<std::string, std::string>& Entries() const { return entries_; }
    // The iydb.dic bytes.
    std::string Bytes() const;

  private:
    std::map<std::string, std::string> entries_;
};

}  // namespace je
