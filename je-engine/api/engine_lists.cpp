/*
 * Turns engine strings into the null-terminated pointer arrays that exports hand out, and cuts
 * joined texts into items for them.
 */
#include "je-engine/api/engine_lists.h"

#include "je-engine/base/char_codes.h"

namespace je {

char** EngineList::assign(std::vector<std::string> items, bool emptyIsNull) {
    items_ = std::move(items);
    for (std::string& item : items_) item = output_string_code(item);
    pointers_.clear();
    // Pointers are taken only after every conversion, since assigning to a string may move its
    // buffer.
    for (std::string& item : items_) pointers_.push_back(item.data());
    pointers_.push_back(nullptr);
    return emptyIsNull && items_.empty() ? nullptr : pointers_.data();
}

std::vector<std::string> split_items(const std::string& text, char separator) {
    std::vector<std::string> items;
    if (!text.empty()) split_string(text, std::string(1, separator), items);
    return items;
}

}  // namespace je
