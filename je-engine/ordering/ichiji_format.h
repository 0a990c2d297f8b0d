// The word-order dictionary "ichij.dic", shared by its writer and reader.
// Little-endian words: the 16-byte version text, a table of six sections
// {first rule, rule count, bytes}, the rule count N and the data size S,
// N offsets into the data, then the data: rule records (a big-endian 16-bit
// length that counts itself, then the rule's node tree), each followed by
// one NUL.
#pragma once

#include <cstddef>
#include <cstdint>

namespace je::ichiji {

inline constexpr char kVersion[] = "V1.2/4/32000";
inline constexpr std::size_t kVersionBytes = 16;
inline constexpr int kSections = 6;
inline constexpr int kLabelledSections = 4;  // "@O1", "@O2", "@F", "@OV"
inline constexpr std::size_t kSectionTable = 16;
inline constexpr std::size_t kRuleCount = 88;
inline constexpr std::size_t kDataSize = 92;
inline constexpr std::size_t kHeaderBytes = 96;
inline constexpr int kMaxRules = 1000;

// The sections the engine reads: common and final ordering rules, common
// filtering rules.
inline constexpr int kCommonOrdering = 0;
inline constexpr int kFinalOrdering = 1;
inline constexpr int kCommonFiltering = 2;

// Node types of a rule tree; child positions are big-endian 16-bit offsets
// from the start of the rule body (the byte after the length).
enum NodeType : std::uint8_t {
    kIfElse = 1,
    kIf = 2,
    kAnd = 3,
    kOr = 4,
    kCondition = 5,
    kAction = 6,
    kBoth = 7,
    kPacked = 8,
    kConditionInPlace = 9,
};

}  // namespace je::ichiji
