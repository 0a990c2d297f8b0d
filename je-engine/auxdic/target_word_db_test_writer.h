// A twdbm.dic writer and a scramble key for the tests and the fuzz seeds; the
// engine only reads the file, with the key the dictionary code owns.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "je-engine/auxdic/target_word_db.h"

namespace je::testing {

inline constexpr unsigned char kTestKey[16] = {3,  141, 59, 26, 5,  35, 89, 79,
                                               32, 38,  46, 26, 43, 38, 32, 7};

inline void add_key(unsigned char* block, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        block[i] = static_cast<unsigned char>(block[i] + kTestKey[i % 16]);
}

// Undoes add_key in advance: bytes wrap modulo 256, so a 0 is stored as 253 where the key byte is
// 3 and comes back as 0.
inline void subtract_key(std::string& block) {
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(static_cast<unsigned char>(block[i]) - kTestKey[i % 16]);
}

using Page = std::vector<std::pair<std::string, std::string>>;

// A database of the given pages, each in key order.
inline std::string write_twdb(const std::vector<Page>& pages) {
    std::string directory;
    std::string body;
    for (const Page& entries : pages) {
        // Needs at least one entry per page. A shorter first word is padded with NULs to the 10
        // bytes of a directory row.
        std::string key = entries.front().first.substr(0, kTwdbKeySize);
        key.resize(kTwdbKeySize, '\0');
        directory += key;
        std::string data(kTwdbPageSize, '\0');
        // The entries start behind the count, the base and two bytes of offset for each: at 10 for
        // three entries. Count and base are stored high byte first, the offsets low byte first and
        // counted from base. When apple takes 16 bytes with its information and both NULs, the
        // next offset is 16.
        const std::size_t base = 4 + 2 * entries.size();
        data[0] = static_cast<char>(entries.size() >> 8);
        data[1] = static_cast<char>(entries.size());
        data[2] = static_cast<char>(base >> 8);
        data[3] = static_cast<char>(base);
        std::size_t at = base;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::size_t offset = at - base;
            data[4 + 2 * i] = static_cast<char>(offset);
            data[5 + 2 * i] = static_cast<char>(offset >> 8);
            const std::string text = entries[i].first + '\0' + entries[i].second + '\0';
            // The page keeps its 2048 bytes only while the entries fit; a longer text would make
            // the string grow.
            data.replace(at, text.size(), text);
            at += text.size();
        }
        subtract_key(data);
        body += data;
    }
    subtract_key(directory);
    // The header stays unscrambled. For two pages the directory runs from 48 to 68, where the
    // first page starts.
    std::string header(48, '\0');
    header.replace(0, kTwdbVersion.size(), kTwdbVersion);
    auto put = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<char>(value >> (8 * i));
    };
    put(16, 1);
    put(20, 2);
    put(24, 48);
    put(28, static_cast<std::uint32_t>(pages.size()));
    put(32, static_cast<std::uint32_t>(48 + directory.size()));
    return header + directory + body;
}

}  // namespace je::testing
