// The preferred English target words of Japanese words: the table derived
// from aligned pairs (derived.txt) and the authored one that overrides it
// (authored.txt), each line "HEADWORD CLASS ENGLISH..." with the class n,
// v, adj, adv or conj (v on a verbal noun: its reading before suru; conj
// is found under the dictionaries' label of a conjunction, "cjs").
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace je {

class PreferredTargets {
  public:
    // Reads FOLDER/derived.txt, then FOLDER/authored.txt over it; a file
    // that is missing adds nothing. Throws DictionaryBuildError naming the
    // line of a bad row.
    static PreferredTargets Load(const std::filesystem::path& folder);
    // One row (EUC-JP headword); a later row of the same headword and class
    // replaces the earlier.
    void Set(std::string headword, std::string wordClass, std::string english);

    // The preferred target word of an EDICT headword (EUC-JP, dictionary
    // form) in a class.
    std::optional<std::string> For(std::string_view headword, std::string_view wordClass) const;
    std::size_t size() const { return rows_.size(); }

  private:
    std::map<std::pair<std::string, std::string>, std::string, std::less<>> rows_;
};

}  // namespace je
