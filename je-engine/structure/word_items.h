// Word items of a part-of-speech sequence as the rules read and write them,
// and their features by name or by the code of the feature table.
#pragma once

#include <cstdint>
#include <string>

#include "je-engine/rules/property_area.h"

namespace je {

// A word item of the sequence, as far as the rules read and write it.
struct FilterItem {
    std::string sw;  // the item's text; an empty text ends the items
    std::string pos;
    std::string katsuyo;  // at most 4 characters are taken on a write
    std::string keitai;   // the tail text (punctuation class)
    char merge = 0;
    std::uint8_t swcnt = 0;
    std::string number;
    std::string fuzoku;
    std::uint8_t flag = 0;
    std::string gender;
    std::int16_t props = -1;
    int sourceWord = -1;           // its word in the lattice, or -1
    std::int32_t filterRule = -1;  // lexical filtering rule; negative = none
};

inline constexpr int kItemFields = 10;
// The names of the feature table's fields, by code.
extern const char* const kItemFieldNames[kItemFields];
// The code of a field name, or -1 (a property).
int ItemFieldCode(const std::string& name);

// Features by name and by the field code of the feature table (-1 = a
// property by name): 0 with the value, 1 when the item lacks it.
int item_feature_get_code(PropArea* area, const FilterItem& item, const std::string& name, int code,
                          std::string& out);
int item_feature_get(PropArea* area, const FilterItem& item, const std::string& name,
                     std::string& out);
int item_feature_set(PropArea* area, FilterItem& item, const std::string& name,
                     const std::string& value);

}  // namespace je
