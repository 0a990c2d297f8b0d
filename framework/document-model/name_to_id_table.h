// A document's dictionary name table: narrow dictionary names with the IDs
// that the document's word entries carry. An ID stays with its name for the
// life of the document, so names and IDs are both unique.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class NameToIDTable {
  public:
    // Exact comparison: same length, same bytes.
    bool Lookup(std::string_view name, std::uint32_t& id) const;
    std::optional<std::string> LookupName(std::uint32_t id) const;
    bool HasID(std::uint32_t id) const;
    // The caller keeps names and IDs unique (Lookup and HasID first).
    void Append(std::string name, std::uint32_t id);
    void Clear();

    std::size_t Size() const { return names_.size(); }
    std::vector<std::string> GetNames() const { return names_; }
    std::vector<std::uint32_t> GetIDs() const { return ids_; }

    friend bool operator==(const NameToIDTable&, const NameToIDTable&) = default;

  private:
    std::vector<std::string> names_;
    std::vector<std::uint32_t> ids_;
};
