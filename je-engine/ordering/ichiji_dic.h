// The word-order dictionary as the engine reads it: the version checked,
// the rule groups taken from the header, every offset checked against the
// file before a rule is read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace je {

class IchijiDic {
  public:
    // 0, or -1 when the file cannot be read or is not a word-order
    // dictionary of this version.
    int ichiji_dic_load(const std::filesystem::path& path);
    int LoadBytes(std::vector<std::uint8_t> bytes);
    int ichiji_dic_unload();
    bool Loaded() const { return !bytes_.empty(); }

    // Rules in a section (0-5).
    int RuleCount(int section) const;
    // The record of rule i of a section, up to the end of the rule data;
    // empty when its offset lies outside the data.
    std::span<const std::uint8_t> Rule(int section, int i) const;

  private:
    std::uint32_t Word(std::size_t at) const;

    std::vector<std::uint8_t> bytes_;
    std::size_t offsets_ = 0;
    std::size_t entries_ = 0;
    std::size_t data_ = 0;
    std::size_t dataSize_ = 0;
};

}  // namespace je
