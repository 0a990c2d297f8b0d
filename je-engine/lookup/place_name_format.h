// Layout of "jpdb.dic", the place-name database: a 2048-byte header, N
// blocks of 2048 bytes of sorted entries, then the directory (N offsets of
// each block's first key, the key data, a 2048-byte first-character bitmap).
// Every fourth byte of the key data and of each block (but not a block's
// last byte) is stored with an additive offset, a setting of reader and
// writer. Shared by the engine's reader and the builder in tools/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace je::place_name_format {

constexpr std::size_t kUnit = 2048;
constexpr std::string_view kMagic{"jpdb.dic\r\n\0", 11};
constexpr std::string_view kVersion{"V1.1\0", 5};
constexpr std::size_t kVersionAt = 16;
constexpr std::size_t kDirectoryAt = 32;
constexpr std::size_t kBlockCountAt = 36;
constexpr std::size_t kKeyDataSizeAt = 40;
constexpr std::size_t kByteOrderAt = 44;
constexpr std::size_t kBitmapSize = 2048;
constexpr std::size_t kCountAt = kUnit - 1;
constexpr std::uint8_t kDefaultByteOffset = 0x3B;

constexpr std::uint16_t kDigitPlaceholder = 0xA2D1;

constexpr std::size_t BitmapByte(std::uint8_t first, std::uint8_t second) {
    return ((static_cast<std::size_t>(first) << 4) & 0x7FF) | ((second >> 3) & 0x0F);
}
constexpr std::uint8_t BitmapBit(std::uint8_t second) {
    return static_cast<std::uint8_t>(1u << (second & 7));
}

// Place codes: prefecture bits 13-19, municipality 6-12, district 1-5, bit 0
// a sub-district.
constexpr std::uint32_t PlaceCode(std::uint32_t prefecture, std::uint32_t municipality,
                                  std::uint32_t district) {
    return prefecture << 13 | municipality << 6 | district << 1;
}

}  // namespace je::place_name_format
