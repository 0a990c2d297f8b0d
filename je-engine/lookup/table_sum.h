// What a derived file keeps of the file it was built from, to tell whether
// it still fits: a checksum of its tables, taken at the speed they are read,
// and its write time.
#pragma once

#include <sys/stat.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace je {

// In each of four lanes two running sums of eight-byte words, the second
// weighing each word by its place, so a changed or moved word changes it.
// The lanes keep apart: cheap enough over every index area at each open.
inline std::uint64_t TableSum(std::uint64_t seed, const void* data, std::size_t size) {
    constexpr std::size_t kLanes = 4;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::array<std::uint64_t, kLanes> sums{seed, seed, seed, seed};
    std::array<std::uint64_t, kLanes> weighed{};
    std::size_t at = 0;
    for (; at + 8 * kLanes <= size; at += 8 * kLanes) {
        std::array<std::uint64_t, kLanes> words;
        std::memcpy(words.data(), bytes + at, sizeof words);
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            sums[lane] += words[lane];
            weighed[lane] += sums[lane];
        }
    }
    std::uint64_t hash = size;
    for (; at < size; ++at) hash = (hash ^ bytes[at]) * 0x100000001B3ull;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        hash = (hash ^ sums[lane]) * 0x9E3779B97F4A7C15ull;
        hash = (hash ^ weighed[lane]) * 0xC2B2AE3D27D4EB4Full;
        hash ^= hash >> 31;
    }
    return hash;
}

// When a file was last written, in the nanoseconds a derived file keeps of
// its source.
inline std::int64_t WriteTime(const struct stat& status) {
    return std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec;
}

// Whether a source's write time, kept in nanoseconds by a file derived from
// it, is still the source's: installing a file keeps its write time in whole
// seconds only, so a time now of a whole second matches that second.
inline bool SameWriteTime(std::int64_t kept, std::int64_t now) {
    constexpr std::int64_t kSecond = 1'000'000'000;
    return kept == now || (now % kSecond == 0 && kept / kSecond == now / kSecond);
}

}  // namespace je
