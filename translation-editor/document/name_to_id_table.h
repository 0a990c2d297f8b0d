// The dictionary names a document's word entries refer to, with their IDs: two parallel lists,
// searched by exact, case-sensitive comparison.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class NameToIDTable {
  public:
    bool Lookup(const std::string& name, std::int32_t& id) const;
    bool HasID(std::int32_t id) const;
    void Append(const std::string& name, std::int32_t id);
    void Clear();
    std::size_t Count() const { return names_.size(); }
    std::vector<std::string> GetNames() const { return names_; }
    std::vector<std::int32_t> GetIDs() const { return ids_; }

  private:
    std::vector<std::string> names_;
    std::vector<std::int32_t> ids_;
};
