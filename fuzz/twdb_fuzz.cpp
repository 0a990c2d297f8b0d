// The target-word database reader on any bytes (with the tests' key): a
// damaged file is refused or misses words, never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "je-engine/auxdic/target_word_db_test_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const je::TargetWordDatabase db(std::string(reinterpret_cast<const char*>(data), size),
                                        je::testing::add_key);
        for (const char* word : {"apple", "internationalB", "kiwi", "zebra", ""})
            db.Lookup(word, 1000);
    } catch (const je::CorruptTwdb&) {
    }
    return 0;
}
