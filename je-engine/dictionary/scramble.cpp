#include "je-engine/dictionary/scramble.h"

#include <cstddef>
#include <string>

namespace je {
namespace {

template <std::size_t N>
void AddCyclic(const std::array<std::uint8_t, N>& values, std::uint8_t* buffer, std::int32_t length,
               int sign) {
    // Whole dictionary areas pass through here when they open: a cycle at a
    // time, so that the inner loop has a fixed length and is vectorised.
    std::array<std::uint8_t, N> add;
    for (std::size_t k = 0; k < N; ++k) add[k] = static_cast<std::uint8_t>(sign * values[k]);
    const std::size_t size = length > 0 ? static_cast<std::size_t>(length) : 0;
    std::size_t i = 0;
    for (; i + N <= size; i += N) {
        for (std::size_t k = 0; k < N; ++k)
            buffer[i + k] = static_cast<std::uint8_t>(buffer[i + k] + add[k]);
    }
    for (std::size_t k = 0; i + k < size; ++k)
        buffer[i + k] = static_cast<std::uint8_t>(buffer[i + k] + add[k]);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

ScrambleKey ScrambleKey::Default() {
    // Any fixed bytes serve; these come from a small linear congruential walk
    // so that no two neighbours are alike and no byte is 0.
    ScrambleKey result;
    std::uint32_t state = 0x5A17C3E9u;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<std::uint8_t>(((state >> 16) % 255) + 1);
    };
    for (auto& b : result.key) b = next();
    for (auto& b : result.table) b = next();
    return result;
}

ScrambleKey ScrambleKey::FromHex(std::string_view hex) {
    constexpr std::size_t kDigits = 2 * (16 + 128);
    if (hex.size() != kDigits) {
        throw BadScrambleKeySetting("scramble key setting must have " + std::to_string(kDigits) +
                                    " hexadecimal digits");
    }
    ScrambleKey result;
    for (std::size_t i = 0; i < kDigits / 2; ++i) {
        const int high = HexDigit(hex[2 * i]);
        const int low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            throw BadScrambleKeySetting("scramble key setting holds a non-hexadecimal digit");
        }
        const auto byte = static_cast<std::uint8_t>(high * 16 + low);
        if (i < 16) {
            result.key[i] = byte;
        } else {
            result.table[i - 16] = byte;
        }
    }
    return result;
}

std::string ScrambleKey::ToHex() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    auto put = [&out](std::uint8_t b) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    };
    for (auto b : key) put(b);
    for (auto b : table) put(b);
    return out;
}

int scramble_key_add(const ScrambleKey& scramble, std::uint8_t* buffer, std::int32_t length) {
    AddCyclic(scramble.key, buffer, length, 1);
    return 0;
}

int scramble_key_sub(const ScrambleKey& scramble, std::uint8_t* buffer, std::int32_t length) {
    AddCyclic(scramble.key, buffer, length, -1);
    return 0;
}

int scramble_table_add(const ScrambleKey& scramble, std::uint8_t* buffer, std::int32_t length) {
    AddCyclic(scramble.table, buffer, length, 1);
    return 0;
}

int scramble_table_sub(const ScrambleKey& scramble, std::uint8_t* buffer, std::int32_t length) {
    AddCyclic(scramble.table, buffer, length, -1);
    return 0;
}

}  // namespace je
