#include "framework/document-model/name_to_id_table.h"

#include <algorithm>

bool NameToIDTable::Lookup(std::string_view name, std::uint32_t& id) const {
    const auto it = std::find(names_.begin(), names_.end(), name);
    if (it == names_.end()) return false;
    id = ids_[static_cast<std::size_t>(it - names_.begin())];
    return true;
}

std::optional<std::string> NameToIDTable::LookupName(std::uint32_t id) const {
    const auto it = std::find(ids_.begin(), ids_.end(), id);
    if (it == ids_.end()) return std::nullopt;
    return names_[static_cast<std::size_t>(it - ids_.begin())];
}

bool NameToIDTable::HasID(std::uint32_t id) const {
    return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
}

void NameToIDTable::Append(std::string name, std::uint32_t id) {
    names_.push_back(std::move(name));
    ids_.push_back(id);
}

void NameToIDTable::Clear() {
    names_.clear();
    ids_.clear();
}
