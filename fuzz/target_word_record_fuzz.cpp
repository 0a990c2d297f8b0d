// Target-word picking on any record: no more words than slots, each one
// non-empty and from inside the record, whatever its size word and nodes claim.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "je-engine/transfer-rules/target_word_picking.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view record(reinterpret_cast<const char*>(data), size);
    for (std::size_t slots : {std::size_t{1}, std::size_t{100}}) {
        const auto words = je::pick_target_word(record, slots);
        if (words.size() > slots) __builtin_trap();
        for (const auto& word : words)
            if (word.empty() || record.find(word) == std::string_view::npos) __builtin_trap();
    }
    return 0;
}
