// The additive scramble of the dictionary files: a 16-byte key and a 128-byte
// table, each added (writing or reading, as the caller decides) byte by byte
// and restarted at every 16 or 128 bytes. The values are a setting: every
// reader and writer of one set of files must be given the same ones.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace je {

struct ScrambleKey {
    std::array<std::uint8_t, 16> key{};
    std::array<std::uint8_t, 128> table{};

    // The values the engine and the builders use unless told otherwise.
    static ScrambleKey Default();
    // A setting's value: 288 hexadecimal digits, the key then the table.
    // Throws BadScrambleKeySetting.
    static ScrambleKey FromHex(std::string_view hex);
    std::string ToHex() const;

    bool operator==(const ScrambleKey&) const = default;
};

class BadScrambleKeySetting : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// Each returns 0; a length of 0 or below leaves the buffer as it is.
int scramble_key_add(const ScrambleKey& scramble, std::uint8_t* buffer, std::int32_t length);
int scramble_key_sub(const ScrambleKey& scramble, std::uint8_t* buffer, std::int32_t length);
int scramble_table_add(const ScrambleKey& scramble, std::uint8_t* buffer, std::int32_t length);
int scramble_table_sub(const ScrambleKey& scramble, std::uint8_t* buffer, std::int32_t length);

}  // namespace je
