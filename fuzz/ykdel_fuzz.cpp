// The word-by-word deletion list's reader on any bytes: a damaged file loads
// nothing or misses keys, never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "je-engine/translation/word_by_word.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    je::TargetWordDeletionList list;
    list.Load(std::string(reinterpret_cast<const char*>(data), size));
    for (const char* word : {"\xA4\xB3\xA4\xC8", "a", ""}) list.ykdel_contains(word, "\xCC\xBE");
    return 0;
}
