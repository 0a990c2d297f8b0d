#include "framework/dictionary_name_id_mapping.h"

#include <algorithm>

#include "framework/ansi_text.h"

namespace {

constexpr std::uint32_t kNoDictID = SharedWordEntry::kNoDictID;

}  // namespace

DictionaryNameIDMappingWithPrefsObj::DictionaryNameIDMappingWithPrefsObj(
    const std::vector<std::u16string>& dictionaries, NameToIDTable& table)
    : table_(table) {
    for (const std::u16string& name : dictionaries) {
        std::string narrow;
        WStringToAnsiString(narrow, name);
        names_.push_back(std::move(narrow));
    }
}

DictionaryNameIDMappingWithPrefsObj::DictionaryNameIDMappingWithPrefsObj(
    const std::vector<std::u16string>& dictionaries, NameToIDTable&& table)
    : DictionaryNameIDMappingWithPrefsObj(dictionaries, owned_) {
    owned_ = std::move(table);
}

std::uint32_t DictionaryNameIDMappingWithPrefsObj::MapRemoteID(std::uint32_t engineID) {
    if (engineID == kNoDictID) return kNoDictID;
    if (engineID >= names_.size()) throw BadRemoteID();
    const std::string& name = names_[engineID];
    std::uint32_t id = 0;
    if (table_.Lookup(name, id)) return id;
    id = static_cast<std::uint32_t>(table_.Size());
    while (table_.HasID(id) || id == kNoDictID) ++id;
    table_.Append(name, id);
    return id;
}

std::uint32_t DictionaryNameIDMappingWithPrefsObj::MapLocalID(std::uint32_t documentID) const {
    if (documentID == kNoDictID) return kNoDictID;
    const std::optional<std::string> name = table_.LookupName(documentID);
    if (!name) throw BadLocalID();
    auto at = std::find(names_.begin(), names_.end(), *name);
    // Built-in dictionaries are one whatever their names: the first of the list stands in.
    const auto builtIn = [](const std::string& n) { return n.rfind("builtin://", 0) == 0; };
    if (at == names_.end() && builtIn(*name))
        at = std::find_if(names_.begin(), names_.end(), builtIn);
    if (at == names_.end()) throw BadLocalID();
    return static_cast<std::uint32_t>(at - names_.begin());
}

SharedWordEntry DictionaryNameIDMappingWithPrefsObj::MapEntry(const SharedWordEntry& entry) {
    SharedWordEntry mapped = entry;
    const std::uint32_t id = MapRemoteID(static_cast<std::uint32_t>(entry.GetDictID()));
    if (entry.HasAttributes() || id != kNoDictID) mapped.SetDictID(static_cast<std::int32_t>(id));
    return mapped;
}
