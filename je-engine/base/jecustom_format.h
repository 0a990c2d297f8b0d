// The setting dictionary "jecustom.dic": the names, defaults, classes and
// allowed values of every custom setting. One layout serves the writer (for
// the build and the tests) and the reader, which checks every offset.
//
// Little-endian; offsets from the start of the file:
//   0 version text and NUL (16 bytes)   16 u32 1 (byte order)   20 u32 5 (format)
//   24 u32 offset of the loaded mark    32 u32 name map         36 u16 N (<= 99)
//   40 u32 setting entries              48 u32 string pool      56 u32 value-choice index
// Setting entry (16 bytes): u16 name, u16 default (pool offsets), u16 unused,
// u16 display kind, u16 class, u16 hidden, u16 first choice, u16 choice count.
// Name map entry (4 bytes): u16 pool offset of a name, u16 row number.
// Value-choice index: u16 pool offsets. String pool: NUL-terminated texts.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace je {

constexpr std::string_view kJecustomVersion = "2.0(0109-)";
constexpr std::uint32_t kJecustomByteOrder = 1;
constexpr std::uint32_t kJecustomFormat = 5;
constexpr std::size_t kJecustomHeaderSize = 60;
constexpr std::size_t kJecustomEntrySize = 16;
constexpr std::size_t kMaxCustomSettings = 99;

struct CustomSettingSpec {
    std::string name;
    std::string defaultValue;
    int displayKind = 0;
    int settingClass = 0;
    bool hidden = false;
    std::vector<std::string> choices;  // allowed values
};

// The content of a setting dictionary, in name order.
struct JecustomContent {
    std::vector<CustomSettingSpec> settings;
};

class CorruptJecustom : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
class JecustomVersionError : public CorruptJecustom {
  public:
    using CorruptJecustom::CorruptJecustom;
};

// Sorts the settings by name. Throws CorruptJecustom when they do not fit the
// format (too many, a name twice, a pool beyond 16-bit offsets).
std::string write_jecustom(JecustomContent content);
// Throws CorruptJecustom (JecustomVersionError for another byte order,
// version or format).
JecustomContent read_jecustom(std::string_view bytes);

}  // namespace je
