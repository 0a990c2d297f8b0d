// A hash of a short text for the engine's in-memory tables (FNV-1a, its high
// bits folded in, so that a table may take the low ones).
#pragma once

#include <cstdint>
#include <string_view>

namespace je {

inline std::uint64_t TextHash(std::string_view text) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : text) hash = (hash ^ static_cast<std::uint8_t>(c)) * 0x100000001B3ull;
    return hash ^ hash >> 29;
}

}  // namespace je
