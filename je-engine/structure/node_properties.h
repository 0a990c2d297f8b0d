// Parse nodes of the rule networks and the analysis words they are made
// from share one record: fixed texts and bytes, a property cell, and the
// rule fields the later passes fill. Features are read by name whatever
// their storage; properties are read and written through the cell.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "je-engine/rules/property_area.h"

namespace je {

// Widths of the word record's text fields (bytes, without the terminator):
// longer values are cut.
inline constexpr std::size_t kNodeTextMax = 63;
inline constexpr int kRuleFields = 8;

struct NetNode {
    std::string sw, pos, subpos, fuzoku, number, gender;
    std::string tw;  // target-word text
    std::uint8_t flag = 0;
    std::uint8_t swnum = 0;  // surface-number byte
    std::int16_t props = -1;
    // srrule, kkrpr, kkrprsp, cp, trpr, ltrpr, transp, trans2p: 0 or -1 unset.
    std::array<std::int32_t, kRuleFields> rules{};
    // Where the node stands in the sentence: the segment's nesting level,
    // its first word position (0xFF for a terminal item) and the positions
    // it covers. A node made from a word takes the word's.
    std::uint8_t level = 0, position = 0, span = 0;
};

// The rule field of a name, -1 when none.
int RuleFieldIndex(std::string_view name);
inline bool RuleFieldSet(std::int32_t value) { return value != 0 && value != -1; }

// A text field's value, cut to the field's width on a character boundary.
void SetNodeText(std::string& field, std::string_view value);

// The registered feature names, by index.
std::span<const char* const> RegisteredFeatureNames();
// The registered index of a name, -1 when it is not registered.
int feature_index_of(std::string_view name);

// 1 with the value, 0 when the node has none or the name is not registered.
int node_feature_get(PropArea& area, const NetNode& node, std::string_view name, std::string& out);
// 1 with the property's value (a sem list as "(a;b)"), 0 when absent.
int pgetprop(PropArea& area, const NetNode& node, std::string_view name, std::string& out);
// Update mode 0 (command c) sets only an absent property, 1 (d) replaces,
// and writes a second mod under mod2 to mod10, 2 (o) adds a value. 1 when
// written, 0 on failure.
int psetprop(PropArea& area, NetNode& node, std::string_view name, std::string_view value,
             int update_mode);

}  // namespace je
