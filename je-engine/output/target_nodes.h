// What transfer and generation leave of a translated sentence, as the output
// stage reads it: the target nodes with their properties, and the order in
// which the translation shows them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace je {

struct TargetNode {
    int sourceWord = 0;             // the source word the node stands for (0 none)
    std::string word;               // the target-word text shown for it
    std::string keyText;            // the source key the node was looked up by
    std::string recordText;         // its target-word record text (the candidate lines)
    std::uint32_t entryNumber = 0;  // the dictionary entry (27 bits), 0 none
    std::uint8_t dictionary = 0;    // which dictionary the entry is in
    // The display texts of the record's candidates and the current one; a
    // negative index -n: the current word came from the template dictionary
    // and is entry n.
    std::vector<std::string> candidates;
    int currentIndex = 0;
    std::map<std::string, std::string, std::less<>> properties;

    // The property's value, none when absent.
    std::optional<std::string_view> Property(std::string_view name) const;
};

// A property's value as a plain decimal number (an optional '-'); none when
// absent or not a number.
std::optional<int> decimal_property(const TargetNode& node, std::string_view name);

}  // namespace je
