// Bilingual import texts from arbitrary bytes: the first byte picks the
// layout (J:/E: lines, CSV or AFW), the rest is the file. Every pair is read
// with and without alignment tags; bad data must give a status, not a crash.
#include <stdlib.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "je-engine/tm/bilingual_text.h"
#include "je-engine/tm/tm_status.h"

namespace {

const std::string& folder() {
    static const std::string path = [] {
        char pattern[] = "/tmp/tm-text-fuzz-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const char* const kNames[] = {"/p.txt", "/p.csv", "/p.afw"};
    const std::string path = folder() + kNames[data[0] % 3];
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    try {
        je::BilingualPairs pairs(path);
        for (bool withTags : {false, true}) {
            std::string source, target;
            for (int i = 0;
                 i < 10000 && pairs.Next(source, target, withTags) != je::BilingualReader::kEnd;
                 ++i) {
            }
            pairs.Rewind();
        }
    } catch (const je::TmFailure&) {
    }
    return 0;
}
