// For the tests of the libraries that register and list user dictionary
// entries: texts in the callers' code sets, and a header byte of a stored
// dictionary changed in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "je-engine/base/engine_test_support.h"
#include "je-engine/dictionary/scramble.h"
#include "platform/win32/codepage.h"

namespace je::testing {

inline std::string Euc(std::string_view utf8) {
    return WideToMultiByte(20932, Utf8ToUtf16(utf8, InvalidText::Strict), InvalidText::Strict);
}
inline std::string Sjis(std::string_view utf8) {
    return WideToMultiByte(932, Utf8ToUtf16(utf8, InvalidText::Strict), InvalidText::Strict);
}

// Changes one header byte of a dictionary file as its plain form reads it.
inline void PatchHeader(const std::string& path, std::size_t at, std::uint8_t value,
                        std::uint8_t mask = 0xFF) {
    std::string bytes = read_all(path);
    auto* header = reinterpret_cast<std::uint8_t*>(bytes.data());
    const bool plain = bytes.starts_with("DUZAV");
    const ScrambleKey scramble = ScrambleKey::Default();
    if (!plain) {
        scramble_key_add(scramble, header, 128);
        scramble_table_add(scramble, header + 128, 128);
    }
    header[at] = static_cast<std::uint8_t>((header[at] & ~mask) | (value & mask));
    if (!plain) {
        scramble_key_sub(scramble, header, 128);
        scramble_table_sub(scramble, header + 128, 128);
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace je::testing
