// The filter rules as the engine reads them: the key rules that choose which
// item of a merged group gives the analysis word its part of speech, the
// merge-control program that combines the items' properties, and the
// try-limit table. Every offset and node number is checked against the
// file, and the program walk is bounded.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "je-engine/ordering/filter_rule_format.h"
#include "je-engine/rules/property_area.h"
#include "je-engine/rules/rule_condition.h"

namespace je {

struct KeyRule {
    std::uint8_t choice = 0;
    std::uint16_t parameter = 0;
    std::array<std::array<std::uint16_t, filter::kKeyTerms + 1>, 3> keys{};  // each ended by 0
};

struct TryLimitRow {
    std::uint8_t from = 0;
    std::uint8_t to = 0;
    std::int32_t first = 0;
    std::int32_t retry = 0;
    std::int32_t final = 0;
};

class FilterRules {
  public:
    // 0, or -1 when the file cannot be read or is refused.
    int load_filrule_dic(const std::filesystem::path& path);
    int LoadBytes(std::vector<std::uint8_t> bytes);
    void unload_filrule_dic();
    bool Loaded() const { return loaded_; }

    const std::vector<KeyRule>& Keys() const { return keys_; }
    const std::vector<TryLimitRow>& TryLimits() const { return tryLimits_; }
    // The program's nodes (4 bytes each) and the text area.
    std::span<const std::uint8_t> Program() const { return program_; }
    std::span<const std::uint8_t> Texts() const { return texts_; }
    // Key-term values and the property names of kinds 0-22.
    const std::string& KeyValues() const { return keyValues_; }
    const RuleNameSlot* PropertyNames() const { return names_.data(); }

  private:
    std::uint32_t Word(std::size_t at) const;
    std::span<const std::uint8_t> Section(int n) const;

    std::vector<std::uint8_t> bytes_;
    bool loaded_ = false;
    std::vector<KeyRule> keys_;
    std::vector<TryLimitRow> tryLimits_;
    std::vector<std::uint8_t> program_;
    std::vector<std::uint8_t> texts_;
    std::string keyValues_;
    std::array<RuleNameSlot, filter::kPropertyKinds> names_{};
};

}  // namespace je
