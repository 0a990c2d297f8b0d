// The setting dictionary reader on any bytes: a damaged file gives its
// error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "je-engine/base/jecustom_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        je::read_jecustom(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const je::CorruptJecustom&) {
    }
    return 0;
}
