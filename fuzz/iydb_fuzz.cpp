// The iydb.dic reader on any bytes: a damaged file is refused or misses
// keys, never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "je-engine/auxdic/iydb.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const je::IydbDictionary dictionary(std::string(reinterpret_cast<const char*>(data), size));
        for (const char* key : {"key1", "key150", "a", ""}) dictionary.find(key);
    } catch (const je::CorruptIydb&) {
    }
    return 0;
}
