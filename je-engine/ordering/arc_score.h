// The score byte of a lattice arc: bits 0-3 level, 4-5 kind (00 absolute,
// 01 lower by the level, 10 higher by the level, 11 neutral), bit 6 the
// preference mark of the rules, bit 7 that of template-dictionary words.
#pragma once

#include <cstdint>

namespace je {

inline constexpr std::uint8_t kScoreLevel = 0x0F;
inline constexpr std::uint8_t kScoreKind = 0x30;
inline constexpr std::uint8_t kScoreLower = 0x10;
inline constexpr std::uint8_t kScoreHigher = 0x20;
inline constexpr std::uint8_t kScoreNeutral = 0x30;
inline constexpr std::uint8_t kScoreRuleMark = 0x40;
inline constexpr std::uint8_t kScoreTemplateMark = 0x80;

// An action code (value | 0x30 set, | 0x20 inc, | 0x10 dec; 0xB0 / 0xF0 clr;
// 0x40 for the value "^") applied to a score.
std::uint8_t arc_score_apply(std::uint8_t score, std::uint8_t action);

// How much a score prefers its arc: + for higher, - for lower; an
// absolute level counts from the middle of the scale (8).
int ArcPreference(std::uint8_t score);

}  // namespace je
