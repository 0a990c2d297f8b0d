/*
 * Reads and writes the features of a filter item by name. A name in kItemFieldNames is turned into
 * a code that picks a member of the item; other names go to the property cell in the area.
 * item_feature_get_code lets a caller look the code up once with ItemFieldCode and reuse it, and
 * item_feature_get does both steps.
 */
#include "je-engine/structure/word_items.h"

#include <iterator>

#include "je-engine/structure/rule_values.h"

namespace je {
namespace {

constexpr int kHolds = 0;
constexpr int kFails = 1;
constexpr int kError = 4;
constexpr std::size_t kKatsuyoBytes = 4;

}  // namespace

// The position of a name is its code, and the switches below use these numbers, so reordering the
// list means renumbering their cases.
const char* const kItemFieldNames[kItemFields] = {"sw",    "pos",    "katsuyo", "keitai", "merge",
                                                  "swcnt", "number", "fuzoku",  "xtw",    "gender"};

int ItemFieldCode(const std::string& name) {
    for (int i = 0; i < kItemFields; ++i)
        if (name == kItemFieldNames[i]) return i;
    // -1 is no error: it sends the getter and the setter to their default branch, where the name
    // is taken as a property.
    return -1;
}

int item_feature_get_code(PropArea* area, const FilterItem& item, const std::string& name, int code,
                          std::string& out) {
    switch (code) {
        case 0:
            out = item.sw;
            return kHolds;
        case 1:
            out = item.pos;
            return kHolds;
        case 2:
            out = item.katsuyo;
            return kHolds;
        case 3:
            out = item.keitai;
            return kHolds;
        case 4:
            out.clear();
            // A zero merge is returned as an empty string, not as a string holding a NUL
            // character.
            if (item.merge != 0) out.push_back(item.merge);
            return kHolds;
        case 5:
            out = std::to_string(item.swcnt);
            return kHolds;
        case 6:
            out = item.number;
            return kHolds;
        case 7:
            out = item.fuzoku;
            return kHolds;
        case 8:
            // "xtw" has no text of its own; it is read off item.flag as "Y" or "N".
            out.assign(1, item.flag != 0 ? 'Y' : 'N');
            return kHolds;
        case 9:
            out = item.gender;
            return kHolds;
        default:
            // Without an area or a property cell the feature counts as not found. `name` matters
            // only here; the field cases go by `code` alone.
            if (area == nullptr || item.props < 0) return kFails;
            return prop_get(*area, item.props, name.c_str(), out) == 0 ? kHolds : kFails;
    }
}

int item_feature_get(PropArea* area, const FilterItem& item, const std::string& name,
                     std::string& out) {
    return item_feature_get_code(area, item, name, ItemFieldCode(name), out);
}

int item_feature_set(PropArea* area, FilterItem& item, const std::string& name,
                     const std::string& value) {
    switch (ItemFieldCode(name)) {
        case 0:
            item.sw = value;
            return kHolds;
        case 1:
            item.pos = value;
            return kHolds;
        case 2:
            // A value over four bytes leaves the field as it was, and the call still reports
            // kHolds.
            if (value.size() <= kKatsuyoBytes) item.katsuyo = value;
            return kHolds;
        case 3:
            item.keitai = value;
            return kHolds;
        case 4:
            // Just the first byte is kept, and "NULL" clears the field: "AB" stores 'A', "NULL"
            // stores 0 and not 'N'.
            item.merge = value == "NULL" ? 0 : (value.empty() ? 0 : value[0]);
            return kHolds;
        case 5: {
            std::int16_t number = 0;
            // The value is read into a number starting at 0, not at the present swcnt, and then
            // narrowed to the field's 8 bits.
            read_score_value(number, value);
            item.swcnt = static_cast<std::uint8_t>(number);
            return kHolds;
        }
        case 6:
            item.number = value;
            return kHolds;
        case 7:
            item.fuzoku = value;
            return kHolds;
        case 9:
            item.gender = value;
            return kHolds;
        default:
            break;
    }
    // Unlike the getter, which answers kFails, a write without an area is an error.
    if (area == nullptr) return kError;
    // A leading '^' asks for removal: "^abc" deletes the value "abc" from the property. Results of
    // prop_delete up to 2 count as success.
    if (!value.empty() && value[0] == '^')
        return prop_delete(*area, &item.props, name.c_str(), value.c_str() + 1) <= 2 ? kHolds
                                                                                     : kError;
    // "sem" is updated with mode 0, other properties with kPropSetWhenAbsent.
    const int mode = name == "sem" ? 0 : kPropSetWhenAbsent;
    return prop_update(*area, &item.props, name.c_str(), value.c_str(), mode) == 0 ? kHolds
                                                                                   : kError;
}

}  // namespace je
