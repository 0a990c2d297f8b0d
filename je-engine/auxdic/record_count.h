// The record count that ends a priority, mask or template file: four bytes,
// written little-endian. A count written in the other byte order, whose first
// two bytes are then zero, is read from its last two.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/win32/byte_order.h"

namespace je {

constexpr std::size_t kRecordCountSize = 4;

// The count at the end of a file of more than kRecordCountSize bytes.
inline unsigned ReadRecordCount(std::string_view file) {
    const char* count = file.data() + file.size() - kRecordCountSize;
    return count[0] || count[1] ? byte_order::LoadLittle16(count)
                                : byte_order::LoadBig16(count + 2);
}

inline void AppendRecordCount(std::string& file, std::size_t count) {
    char bytes[kRecordCountSize];
    byte_order::StoreLittle32(bytes, static_cast<std::uint32_t>(count));
    file.append(bytes, kRecordCountSize);
}

}  // namespace je
