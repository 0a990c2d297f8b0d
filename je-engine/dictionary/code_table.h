// The code table every translation dictionary carries: the names of its
// target and source parts of speech and its property groups, which give
// names to the 32 property bits of an entry ("(subcats wkjm)").
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace je {

class CodeTableError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A group's value is ((property bits AND mask) >> shift); value v (1-based)
// names values[v - 1], 0 means unset.
struct PropertyGroup {
    std::string name;
    std::vector<std::string> values;
    std::uint32_t mask = 0;
    std::uint8_t shift = 0;
    bool operator==(const PropertyGroup&) const = default;
};

struct CodeTableContents {
    // Numbered from 1; number 0 is the empty name.
    std::vector<std::string> targetNames;
    std::vector<std::string> sourceNames;
    std::vector<PropertyGroup> propertyGroups;
    // The word-form class of each source part of speech (parallel to
    // sourceNames), and per class the names of its flags 0..9 (an empty name
    // is a flag the class does not allow).
    std::vector<std::uint8_t> sourceClasses;
    std::vector<std::vector<std::string>> formFlagNames;
    bool operator==(const CodeTableContents&) const = default;
};

// Gives each group, in order, the lowest free bits that hold its values.
// Throws CodeTableError when the groups need more than 32 bits.
void AssignPropertyBits(std::vector<PropertyGroup>& groups);

// The bits that set `name` to `value`; throws CodeTableError for a group or
// value the groups do not know.
std::uint32_t PropertyBits(const std::vector<PropertyGroup>& groups, std::string_view name,
                           std::string_view value);
// "(name value)" for each group whose value is set in `bits`, in group order.
// Throws CodeTableError for bits outside every group or a value without a name.
std::string PropertyText(const std::vector<PropertyGroup>& groups, std::uint32_t bits);

constexpr std::size_t kFormClasses = 10;
constexpr std::size_t kFormFlags = 10;

// The 12288-byte table; throws CodeTableError when the names, groups, classes
// or flag names do not fit or the groups' masks overlap.
std::vector<std::uint8_t> EncodeCodeTable(const CodeTableContents& contents);
// Throws CodeTableError for a table of the wrong size, a name offset or value
// list that runs out of its area, overlapping group masks or a word-form class
// beyond the table's rows.
CodeTableContents DecodeCodeTable(std::span<const std::uint8_t> table);

}  // namespace je
