// Random bytes through the markup scheme scanner: no crash, no hang, and it comes to its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine-server/markup/markup_scheme_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    MarkupTagsTokenizer tokenizer;
    tokenizer.Attach(&in);
    std::u16string text;
    std::size_t guard = 0;
    while (tokenizer.NextToken(&text) != kSchemeEnd)
        if (++guard > size + 16) std::abort();  // every token but the end takes a byte
    return 0;
}
