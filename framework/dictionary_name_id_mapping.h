// Engines number dictionaries by their place in the style's dictionary list; a document numbers
// them by its dictionary name table, whose ids stay with a name for the document's life. This
// converts word entries between the two. An engine holds the mapping the other way round, over
// its own table of the ids its dictionaries carry: MapLocalID gives a dictionary's place in the
// list, the id its clients know.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/document-model/name_to_id_table.h"
#include "framework/document-model/shared_word_entry.h"

class DictionaryNameIDMappingWithPrefsObj {
  public:
    // An engine id outside the preferences' dictionary list.
    class BadRemoteID : public std::runtime_error {
      public:
        BadRemoteID() : std::runtime_error("engine dictionary id not in the dictionary list") {}
    };
    // A document id whose dictionary the engine does not load.
    class BadLocalID : public std::runtime_error {
      public:
        BadLocalID() : std::runtime_error("document dictionary id not loaded by the engine") {}
    };

    // dictionaries: the engine's list, in its order; table: the document's, grown as needed.
    DictionaryNameIDMappingWithPrefsObj(const std::vector<std::u16string>& dictionaries,
                                        NameToIDTable& table);
    // Over a table of its own.
    DictionaryNameIDMappingWithPrefsObj(const std::vector<std::u16string>& dictionaries,
                                        NameToIDTable&& table);
    // The table may be the mapping's own.
    DictionaryNameIDMappingWithPrefsObj(const DictionaryNameIDMappingWithPrefsObj&) = delete;
    DictionaryNameIDMappingWithPrefsObj& operator=(const DictionaryNameIDMappingWithPrefsObj&) =
        delete;

    // The document id of an engine id; a name the table lacks is added with the smallest free
    // id not below the table's size. kNoDictID stays itself.
    std::uint32_t MapRemoteID(std::uint32_t engineID);
    // The engine id of a document id; kNoDictID stays itself. A built-in dictionary
    // ("builtin://...") the list names otherwise is the list's first built-in one.
    std::uint32_t MapLocalID(std::uint32_t documentID) const;
    SharedWordEntry MapEntry(const SharedWordEntry& entry);

  private:
    std::vector<std::string> names_;
    NameToIDTable owned_;
    NameToIDTable& table_;
};
