// Where the build puts the default system dictionary: the engine's install data
// folder inside the build tree.
#pragma once

#include <filesystem>

inline std::filesystem::path DefaultDictionaryPathInBuild() {
    return std::filesystem::path(ZT_BINARY_DIR) / "share/ztpro/ej/Zentrovia E to J Dictionary.sdej";
}
