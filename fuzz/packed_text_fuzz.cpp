// Unpacks any input as a packed semantic-pattern text and decodes it as a
// coded reading: the decoders must stop at their buffer and the data's end.
#include <cstdint>
#include <string>
#include <vector>

#include "je-engine/rules/packed_text.h"
#include "je-engine/rules/reading_code.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> out(300);
    if (sem_text_unpack(out.data(), data, size, out.size()) == 0) {
        std::vector<std::uint8_t> packed(kPackedTextLimit);
        sem_text_pack(out.data(), packed.data());
    }
    sem_pattern_match(out.data(), 20, data, size);
    std::string text;
    tw_decode_text(text, data, size);
    tw_marked_prefix(text, data, size);
    std::string coded;
    const std::string input(reinterpret_cast<const char*>(data), size);
    reading_encode(input.c_str(), "", coded);
    return 0;
}
