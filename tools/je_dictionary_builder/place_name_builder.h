// Builds "jpdb.dic" from ENAMDICT's place names, the prefectures of
// data/je/bunsetsu/prefectures.txt, the municipalities of municipalities.txt
// and its address words. ENAMDICT does not say where a place lies: a
// prefecture gets its number, a municipality of the table a code within its
// prefecture; an ENAMDICT name ending in 市, 町, 村, 区 or 郡 the code of a
// municipality, any other place that of a district, both without a prefecture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "je-engine/lookup/place_name_format.h"

namespace je {

struct PlaceEntry {
    std::string key;  // EUC-JP
    struct Reading {
        std::string text;
        std::vector<std::uint32_t> codes;
    };
    std::vector<Reading> readings;
};

// The file image of the given entries (sorted and merged here).
std::vector<std::uint8_t> BuildPlaceNameImage(
    std::vector<PlaceEntry> entries,
    std::uint8_t byteOffset = place_name_format::kDefaultByteOffset);

// Entries from ENAMDICT (may be empty for none) and the sources folder.
std::vector<PlaceEntry> ReadPlaceEntries(const std::filesystem::path& enamdict,
                                         const std::filesystem::path& sources);

}  // namespace je
