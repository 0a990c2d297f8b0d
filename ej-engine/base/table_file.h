// A compiled table file mapped whole for its reader: the engine reads its tables at every
// start, and a mapping costs no copy.
#pragma once

#include <exception>
#include <filesystem>
#include <span>

#include "platform/win32/mapping.h"

namespace ej {

// Throws Error("cannot open FILE") when the file cannot be opened or mapped.
template <typename Error>
win32::MappedFile MapTableFile(const std::filesystem::path& file) {
    try {
        return win32::MappedFile(file);
    } catch (const std::exception&) {
        throw Error("cannot open " + file.string());
    }
}

inline std::span<const unsigned char> TableBytes(const win32::MappedFile& file) {
    return {reinterpret_cast<const unsigned char*>(file.data()), file.size()};
}

}  // namespace ej
