// The layout of "ykdel_j.dic", the list of (word, part of speech) pairs whose
// target word the word-by-word output leaves out; shared by its compiler and
// its reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace je::ykdel {

inline constexpr std::size_t kHeaderSize = 128;
inline constexpr std::size_t kCountAt = 8;
inline constexpr std::size_t kStringSizeAt = 12;
// Each byte of the string area is stored raised by its position modulo this.
inline constexpr std::size_t kScramblePeriod = 7;
inline constexpr std::size_t kKeyLimit = 139;
inline constexpr char kMagic[] = "YKDELJ1";

inline std::uint8_t Scramble(std::uint8_t byte, std::size_t position) {
    return static_cast<std::uint8_t>(byte + position % kScramblePeriod);
}
inline std::uint8_t Unscramble(std::uint8_t byte, std::size_t position) {
    return static_cast<std::uint8_t>(byte - position % kScramblePeriod);
}

// The key of a pair: the word, ";" and the part of speech (EUC-JP).
inline std::string Key(std::string_view word, std::string_view pos) {
    std::string key(word);
    key += ';';
    key += pos;
    return key;
}

// The file of a set of keys: sorted by plain byte order, duplicates dropped.
std::string WriteYkdel(std::vector<std::string> keys);

}  // namespace je::ykdel
