// Damages a small place-name database made by the builder at the offsets
// the input names, opens it and looks texts up: a damaged jpdb.dic must be
// refused or give fewer matches, never a crash or a read outside it.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "je-engine/lookup/place_name_dictionary.h"
#include "tools/je_dictionary_builder/place_name_builder.h"

namespace {

std::vector<std::uint8_t> Image() {
    std::vector<je::PlaceEntry> entries;
    for (int i = 0; i < 300; ++i) {
        std::string key = "\xBB\xB3";  // 山
        key += static_cast<char>(0xB0 + i / 94);
        key += static_cast<char>(0xA1 + i % 94);
        entries.push_back({key, {{"\xA4\xE4\xA4\xDE", {1u << 13}}}});
    }
    entries.push_back({"\xB2\xA3\xC9\xCD\xBB\xD4", {{"\xA4\xE8", {2}}}});          // 横浜市
    entries.push_back({"\xA2\xD1\xC3\xFA\xCC\xDC", {{"\xA2\xD1\xA4\xC1", {3}}}});  // ＃丁目
    return je::BuildPlaceNameImage(entries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::uint8_t> kImage = Image();
    static const std::filesystem::path file = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "jepdb-fuzz-XXXXXX").string();
        return std::filesystem::path(::mkdtemp(pattern.data())) / "jpdb.dic";
    }();
    std::vector<std::uint8_t> image = kImage;
    // Four bytes a change: a 24-bit offset and the new byte; a cut when the
    // offset's top bit says so.
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        const std::size_t offset =
            (data[i] | data[i + 1] << 8 | (data[i + 2] & 0x7F) << 16) % image.size();
        if (data[i + 2] & 0x80) {
            image.resize(offset);
            break;
        }
        image[offset] = data[i + 3];
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    je::PlaceNameDictionary places;
    if (places.jpdb_open(file) != 0) return 0;
    for (const char* text : {"\xB2\xA3\xC9\xCD\xA4\xCB", "\xBB\xB3\xB0\xA1\xA4\xCB",
                             "\xBB\xB0\xC3\xFA\xCC\xDC", "\xA3\xB1\xA3\xB2\xC3\xFA\xCC\xDC"}) {
        places.jpdb_lookup(text);
    }
    return 0;
}
