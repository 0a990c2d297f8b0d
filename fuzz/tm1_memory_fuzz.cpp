// A first-format translation memory read from arbitrary bytes: the first two
// bytes give the data file's length, the rest is split into the data file
// and the index file. Opening, dumping, lookup and find must fail cleanly.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "je-engine/base/engine_state.h"
#include "je-engine/tm/tm1_memory.h"
#include "je-engine/tm/tm_status.h"

namespace {

const std::string& folder() {
    static const std::string path = [] {
        char pattern[] = "/tmp/tm1-fuzz-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    return path;
}

void write_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    je::engine_state().lockMode = 0;
    std::size_t dataSize = data[0] | (data[1] << 8);
    data += 2;
    size -= 2;
    if (dataSize > size) dataSize = size;
    const std::string path = folder() + "/m.jtm";
    write_file(path, data, dataSize);
    write_file(path + "x", data + dataSize, size - dataSize);
    unlink((path + "x.journal").c_str());

    je::Tm1Memory memory;
    if (je::tm1_open(path, 0, 0, memory) != 0) return 0;
    std::FILE* sink = std::fopen("/dev/null", "w");
    int count = 0;
    try {
        memory.Dump(sink, true, false, count);
    } catch (const je::TmFailure&) {
    }
    std::fclose(sink);
    int found = 0;
    std::string source, target;
    je::tm1_lookup(memory, "a", nullptr, found, source, target, 2000, 2000);
    std::int32_t cursor = 0;
    je::tm1_find(memory, 0, "a", cursor, found, source, target);
    je::tm1_add(memory, {"a", "b"});
    return 0;
}
