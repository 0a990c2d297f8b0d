// Free features: features whose value is a name (the preposition heading a
// phrase, for example). One registry per process numbers them; ids are never
// taken back while the process runs.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace ej {

class FreeFeatureRegistry {
  public:
    // The process-wide registry, filled with the built-in names on first use.
    static FreeFeatureRegistry& Instance();

    // The name's id, adding the name with the next id when it is new.
    std::uint16_t Intern(const std::string& name);
    // The name with that id; empty for an id without a name.
    std::string NameOf(std::uint16_t id) const;

  private:
    FreeFeatureRegistry();

    mutable std::mutex lock_;
    std::map<std::string, std::uint16_t, std::less<>> ids_;
    std::vector<std::string> names_;
};

}  // namespace ej
