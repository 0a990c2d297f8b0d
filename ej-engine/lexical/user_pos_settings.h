// Part-of-speech settings a client puts on byte ranges of a sentence, fitted
// to token boundaries and merged with the settings already there.
#pragma once

#include <cstdint>
#include <vector>

#include "ej-engine/lexical/word_lookup_result.h"

namespace ej {

struct UserPOSSetting {
    std::uint16_t code = 0;  // low byte: the part of speech; bit 15: the client's mark
    std::uint16_t start = 0;
    std::uint16_t end = 0;
    bool operator==(const UserPOSSetting&) const = default;
};

using UserPOSSettings = std::vector<UserPOSSetting>;

inline constexpr std::uint16_t kSettingApplied = 0;
inline constexpr std::uint16_t kSettingNestingConflict = 0x83;
inline constexpr std::uint16_t kSettingCrossingConflict = 0x84;
inline constexpr std::uint8_t kRemoveSettingCode = 0x82;

// 0 when applied (or nothing to remove), 0x83 or 0x84 with the conflicting
// setting in `out`; `out` gets the updated or appended setting when applied.
// The request may be the same object as `out`.
std::uint16_t AddUserPOSSetting(const WordLookupResults& records, UserPOSSettings& settings,
                                const UserPOSSetting& request, UserPOSSetting& out);

}  // namespace ej
