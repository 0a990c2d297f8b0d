// Co-occurrence dictionary files for the tests, written by the editor the
// maintenance library uses: the pair records go in as given, records of one
// key keeping their order.
#pragma once

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/lookup/cooccurrence_editor.h"
#include "je-engine/lookup/dictionary_test_support.h"

namespace je::testing {

// A pair record "共機" of the key (UTF-8) without conditions.
inline KyokiPair KyokiPairOf(std::string_view key, int number) {
    KyokiPair pair;
    pair.key = Euc(key);
    pair.mark = Euc("共機");
    pair.number = number;
    return pair;
}

inline std::string CooccurrenceBytes(const std::vector<KyokiPair>& pairs,
                                     std::size_t pageBytes = cooccurrence_format::kPageBytes) {
    CooccurrenceEditor editor(
        CooccurrenceDictionary::FromBytes(CooccurrenceEditor::kyoki_file_create()), pageBytes);
    // A new pair goes before the records of its key.
    for (auto pair = pairs.rbegin(); pair != pairs.rend(); ++pair)
        editor.kyoki_pair_register(*pair);
    return editor.Dictionary().Bytes();
}

inline void WriteCooccurrenceFile(const std::string& path, const std::vector<KyokiPair>& pairs,
                                  std::size_t pageBytes = cooccurrence_format::kPageBytes) {
    const std::string bytes = CooccurrenceBytes(pairs, pageBytes);
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace je::testing
