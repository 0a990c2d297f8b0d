// Reads arbitrary bytes as a translation style stream.
#include <cstddef>
#include <cstdint>

#include "engine-server/frame/memory_stream_test_support.h"
#include "engine-server/frame/translation_style_format.h"

// Reads preferences from a memory stream holding the input and, only if that returns exactly S_OK,
// writes them to a second stream that is then dropped.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ComPtr<IStream> stream = MemoryStreamWith(std::vector<BYTE>(data, data + size));
    PreferenceMap preferences;
    if (ReadTranslationStyle(stream.get(), preferences) == S_OK)
        WriteTranslationStyle(MemoryStreamWith().get(), preferences);
    return 0;
}
