// Builds "bunsetsu.dic" from the readable sources of data/je/bunsetsu and
// mecab-ipadic's connection costs, clustered to the 320 right and 192 left
// connection codes the file allows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace je {

// Throws DictionaryBuildError for a source line or a table that does not fit.
std::vector<std::uint8_t> BuildBunsetsuTables(const std::filesystem::path& sources,
                                              const std::filesystem::path& ipadic);

}  // namespace je
