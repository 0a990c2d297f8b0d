// Layout of "jelextbl.dic", the lexical rule table: one description for the
// compiler that writes it and the engine that reads it. Numbers are
// little-endian; offsets count from the start of the file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lextbl {

inline constexpr char kFileName[] = "jelextbl.dic";
inline constexpr char kVersionText[] = "1.1(0210-)";
inline constexpr std::size_t kVersionSize = 16;
inline constexpr std::uint32_t kByteOrder = 1;
inline constexpr std::uint32_t kLayout = 13;
inline constexpr std::int16_t kExtensionVersion = 1;
inline constexpr std::size_t kHeaderSize = 128;

// Header fields.
inline constexpr std::size_t kByteOrderAt = 16;
inline constexpr std::size_t kLayoutAt = 20;
inline constexpr std::size_t kRuleVersionAt = 24;
inline constexpr std::size_t kExtensionVersionAt = 28;
inline constexpr std::size_t kConditionTableAt = 32;
inline constexpr std::size_t kArcTableAt = 40;
inline constexpr std::size_t kPropertyTableAt = 48;
inline constexpr std::size_t kActionTableAt = 56;
inline constexpr std::size_t kFunctionTableAt = 64;
inline constexpr std::size_t kNamePoolAt = 72;
inline constexpr std::size_t kRegisteredIndexAt = 80;
inline constexpr std::size_t kRegisteredCountAt = 84;
inline constexpr std::size_t kRegisteredPoolAt = 88;
inline constexpr std::size_t kRegisteredPoolMarkAt = 92;
inline constexpr std::size_t kFieldPoolAt = 96;
inline constexpr std::size_t kFieldRowsAt = 104;
inline constexpr std::size_t kFieldRowCountAt = 108;
inline constexpr std::size_t kFieldByDisplayAt = 112;
inline constexpr std::size_t kFieldByCodeAt = 120;

// Section sizes.
inline constexpr std::size_t kConditionKinds = 23;
inline constexpr std::size_t kConditionSlot = 8;
inline constexpr std::size_t kMaxArcs = 512;
inline constexpr std::size_t kNameCodes = 127;  // property and function codes 0-126
inline constexpr std::uint8_t kWrittenOutCode = 127;
inline constexpr std::size_t kActionKinds = 2;
inline constexpr std::size_t kActionsPerKind = 16;
inline constexpr std::size_t kFieldRowSize = 12;

}  // namespace lextbl
