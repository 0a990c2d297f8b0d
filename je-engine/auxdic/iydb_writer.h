// The iydb.dic writer of the dictionary builder, the tests and the fuzz
// seeds; the engine only reads the file.
#pragma once

#include <map>
#include <string>

#include "je-engine/auxdic/iydb.h"

namespace je {

// Entries in key order, filled into blocks of at most entriesPerBlock.
inline std::string write_iydb(const std::map<std::string, std::string>& entries,
                              bool bigEndian = false, std::size_t entriesPerBlock = 40) {
    std::vector<std::string> blocks;
    std::vector<std::string> firstKeys;
    // Each key sets one bit here, whichever block it lands in; the filter goes last in the file
    // and is not scrambled.
    std::string filter(kIydbBlockSize, '\0');
    auto it = entries.begin();
    while (it != entries.end()) {
        std::string data(kIydbBlockSize, '\0');
        std::vector<std::size_t> offsets;
        std::size_t at = 0;
        firstKeys.push_back(it->first);
        for (; it != entries.end() && offsets.size() < entriesPerBlock; ++it) {
            const std::string entry = it->first + '\0' + it->second + '\0';
            // The new entry must leave room for the offset table, grown by its own two bytes, and
            // for the final count byte; otherwise it starts the next block.
            if (at + entry.size() + 2 * (offsets.size() + 1) + 1 > kIydbBlockSize) break;
            data.replace(at, entry.size(), entry);
            offsets.push_back(at);
            at += entry.size();
            const std::uint32_t bit = IydbDictionary::filter_bit(it->first);
            // Bits count from the low end: bit 10 is mask 4 in byte 1.
            filter[bit / 8] = static_cast<char>(filter[bit / 8] | 1 << (bit % 8));
        }
        const std::size_t n = offsets.size();
        for (std::size_t i = 0; i < n; ++i) {
            // The table ends just before the count byte: with n = 3 it starts 7 bytes from the end
            // of the block. These offsets are big-endian whatever bigEndian says.
            data[kIydbBlockSize - 1 - 2 * n + 2 * i] = static_cast<char>(offsets[i] >> 8);
            data[kIydbBlockSize - 1 - 2 * n + 2 * i + 1] = static_cast<char>(offsets[i] & 0xFF);
        }
        data[kIydbBlockSize - 1] = static_cast<char>(n);
        // Scrambling waits until the block is complete, as it covers the offsets and the count
        // too.
        iydb_scramble(data, true);
        blocks.push_back(data);
    }
    std::string keys;
    std::vector<std::uint32_t> index;
    for (const std::string& key : firstKeys) {
        // Offsets include the NULs: keys "a" and "bc" get 0 and 2.
        index.push_back(static_cast<std::uint32_t>(keys.size()));
        keys += key + '\0';
    }
    iydb_scramble(keys, true);
    std::string header(kIydbBlockSize, '\0');
    // The explicit length keeps the closing NUL, which is part of the signature.
    header.replace(0, 11, std::string("iydb.dic\r\n\0", 11));
    header.replace(16, 5, std::string("V1.0\0", 5));
    // 0x0102 is stored as 02 01 00 00, or as 00 00 01 02 when bigEndian is set.
    auto putWord = [&](std::string& out, std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<char>(value >> (8 * (bigEndian ? 3 - i : i)));
    };
    const std::size_t indexAt = kIydbBlockSize * (blocks.size() + 1);
    putWord(header, 32, static_cast<std::uint32_t>(indexAt));
    putWord(header, 36, static_cast<std::uint32_t>(blocks.size()));
    putWord(header, 40, static_cast<std::uint32_t>(keys.size()));
    // A single byte, so it can be read before the order of the header words is known.
    header[44] = bigEndian ? 1 : 0;
    std::string file = header;
    for (const std::string& block : blocks) file += block;
    std::string indexBytes(4 * index.size(), '\0');
    for (std::size_t i = 0; i < index.size(); ++i) putWord(indexBytes, 4 * i, index[i]);
    return file + indexBytes + keys + filter;
}

}  // namespace je
