#include "translation-editor/document/name_to_id_table.h"

#include <algorithm>

bool NameToIDTable::Lookup(const std::string& name, std::int32_t& id) const {
    const auto found = std::find(names_.begin(), names_.end(), name);
    if (found == names_.end()) return false;
    id = ids_[static_cast<std::size_t>(found - names_.begin())];
    return true;
}

bool NameToIDTable::HasID(std::int32_t id) const {
    return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
}

void NameToIDTable::Append(const std::string& name, std::int32_t id) {
    names_.push_back(name);
    ids_.push_back(id);
}

void NameToIDTable::Clear() {
    names_.clear();
    ids_.clear();
}
