// A second-format translation memory read from arbitrary bytes: three 32-bit
// little-endian lengths (records, index and postings files), those files,
// then the keyword file. Opening, dumping, lookup, find, similar search, add
// and delete must fail cleanly.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "je-engine/base/engine_state.h"
#include "je-engine/tm/tm2_memory.h"
#include "je-engine/tm/tm_status.h"

namespace {

// Splits the input into the four files of one memory, opens it and runs the reading and changing
// operations on it in turn. The folder is made on the first call and kept for the whole process,
// so each input overwrites the files of the one before. Operations wrapped in quietly may throw
// TmFailure; an exception from the others escapes and ends the run.
const std::string& folder() {
    static const std::string path = [] {
        char pattern[] = "/tmp/tm2-fuzz-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    return path;
}

// The stream is a temporary that closes at the end of the statement, so the bytes are on disk
// before the memory is opened.
void write_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

template <typename Operation>
void quietly(Operation&& operation) {
    try {
        operation();
    } catch (const je::TmFailure&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 12) return 0;
    je::engine_state().lockMode = 0;
    std::size_t lengths[3];
    // The cast keeps a top byte of 128 or more from being shifted into the sign bit of an int.
    for (int i = 0; i < 3; ++i)
        lengths[i] = data[4 * i] | (data[4 * i + 1] << 8) | (data[4 * i + 2] << 16) |
                     (static_cast<std::size_t>(data[4 * i + 3]) << 24);
    data += 12;
    size -= 12;
    const std::string path = folder() + "/m.tmd";
    const std::string names[4] = {path, path + "2", path + "3", path + "4"};
    for (int i = 0; i < 3; ++i) {
        // Lengths are cut to what is left: with 20 bytes and lengths 8, 100 and 5, the files get
        // 8, 12 and 0 bytes, and the fourth is empty.
        const std::size_t length = lengths[i] < size ? lengths[i] : size;
        write_file(names[i], data, length);
        data += length;
        size -= length;
    }
    write_file(names[3], data, size);
    // Removes a journal left by an earlier input, so that the result depends on the present bytes
    // alone.
    unlink((path + "2.journal").c_str());

    je::Tm2Memory memory;
    if (je::tm2_open(memory, path, 0, 0) != 0) return 0;
    std::FILE* sink = std::fopen("/dev/null", "w");
    int count = 0;
    quietly([&] { memory.Dump(sink, true, false, count); });
    std::fclose(sink);
    const std::string kanji = "\xB2\xC1\xB3\xCA";  // two kanji: two keywords
    int found = 0;
    std::string source, target;
    je::tm2_lookup(memory, kanji, nullptr, found, source, 2000, target, 2000);
    std::int32_t position = 0;
    je::tm2_find_text(memory, 0, "a", position, found, source, target);
    quietly([&] { memory.Similar(kanji, {}); });
    je::tm2_add(memory, {kanji, "b"});
    int deleted = 0;
    // Names the pair just added, so the delete has something to find if the add succeeded.
    je::tm2_delete(memory, {kanji, "b"}, deleted);
    return 0;
}
