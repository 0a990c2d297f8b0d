// The table of English clause-boundary patterns used to segment long sentences.
#pragma once

#include <cstdint>
#include <span>

namespace ej {

inline constexpr std::uint16_t kSplitExceptionBefore = 0x02;
inline constexpr std::uint16_t kSplitExceptionAfter = 0x04;

struct SplitPatternRow {
    const char* text;     // the words, separated by single spaces
    std::uint16_t flags;  // 0 for a main pattern
    std::int16_t offset;  // a main pattern's split point, in words from its first
};

// Every main pattern is followed by its exception rows.
std::span<const SplitPatternRow> SplitPatternRows();

}  // namespace ej
