// For the tests of the libraries that register and list user dictionary
// entries: texts in the callers' code sets, and a header byte of a stored
// dictionary changed in place, and the fixture of a user dictionary
// library over the built engine data.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "je-engine/api/jemt.h"
#include "je-engine/base/engine_test_support.h"
#include "je-engine/base/jecustom_format.h"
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

// The built engine data in a fresh home, with the user dictionary "user"
// chosen in its custom settings and a parameter block naming those settings.
class UserDictionaryLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data_ = home_.Dir("data");
        InstallBuiltEngineData(data_);
        JecustomContent settings;
        settings.settings = {{"DICT_USER", "user", 2, 0, false, {}}};
        std::ofstream(data_ + "/jecustom.dic", std::ios::binary) << write_jecustom(settings);
        ASSERT_TRUE(set_registry_text(HKEY_CURRENT_USER, "Software\\Test\\JE", "JEPATH", data_));
        block_.settingsKey = "Software\\Test";
    }
    std::string Path(const char* name) { return data_ + "/" + name; }

    EngineHome home_;
    std::string data_;
    jemt_param_block block_{};
};

}  // namespace je::testing
