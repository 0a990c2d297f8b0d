// Co-occurrence dictionary files for the tests: the pair records sorted by
// key into pages of at most `pageBytes`, each page's first key in the pair
// index (the first entry keyed "　" as a new file has it).
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/lookup/cooccurrence_dictionary.h"
#include "je-engine/lookup/dictionary_test_support.h"
#include "platform/win32/byte_order.h"

namespace je::testing {

// A pair record "共機" of the key (UTF-8) without conditions.
inline KyokiPair KyokiPairOf(std::string_view key, int number) {
    KyokiPair pair;
    pair.key = Euc(key);
    pair.mark = Euc("共機");
    pair.number = number;
    return pair;
}

inline void PutInt16(std::string& bytes, std::size_t at, int value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

inline std::string PairRecord(const KyokiPair& pair) {
    std::string record = pair.key + '\0' + pair.mark + '\0';
    byte_order::AppendLittle(record, static_cast<std::uint32_t>(pair.number));
    record += static_cast<char>(pair.form);
    record += pair.nearBefore + '\0';
    for (const std::string& condition : pair.before) record += condition + '\0';
    record += pair.nearAfter + '\0';
    for (const std::string& condition : pair.after) record += condition + '\0';
    return static_cast<char>(record.size()) + record;
}

inline std::string CooccurrenceBytes(std::vector<KyokiPair> pairs,
                                     std::size_t pageBytes = cooccurrence_format::kPageBytes) {
    using namespace cooccurrence_format;
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const KyokiPair& a, const KyokiPair& b) { return a.key < b.key; });
    std::vector<std::string> pages;
    std::vector<std::string> keys;
    for (const KyokiPair& pair : pairs) {
        const std::string record = PairRecord(pair);
        if (pages.empty() || pages.back().size() + record.size() + 1 > pageBytes) {
            pages.push_back(std::string(1, static_cast<char>(kPairPage)));
            keys.push_back(keys.empty() ? "\xA1\xA1" : pair.key);
        }
        pages.back() += record;
    }
    std::string bytes(kPagesAt + pages.size() * kPageBytes, '\0');
    PutInt16(bytes, 2, static_cast<int>(pages.size()));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::size_t entry = kPairIndexAt + i * kIndexEntryBytes;
        bytes.replace(entry, keys[i].size(), keys[i]);
        PutInt16(bytes, entry + kIndexKeyBytes, static_cast<int>(i));
        PutInt16(bytes, entry + kIndexKeyBytes + 2, static_cast<int>(pages[i].size()));
        bytes.replace(kPagesAt + i * kPageBytes, pages[i].size(), pages[i]);
    }
    return bytes;
}

inline void WriteCooccurrenceFile(const std::string& path, const std::vector<KyokiPair>& pairs,
                                  std::size_t pageBytes = cooccurrence_format::kPageBytes) {
    const std::string bytes = CooccurrenceBytes(pairs, pageBytes);
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace je::testing
