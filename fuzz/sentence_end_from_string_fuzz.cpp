// Random UTF-16 through the simple-token scanner: no crash, no hang, and the texts of the tokens
// give back the input. A match longer than the scanner's buffer fails by design.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine-server/pipeline/sentence_end_from_string_lexer.h"
#include "platform/win32/byte_order.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = byte_order::LoadUtf16Little(data, size / 2);
    SentenceEndFromStringLexer lexer(text);
    std::u16string joined;
    try {
        std::u16string_view piece;
        while (lexer.NextToken(&piece) != kEOF) {
            if (piece.empty()) std::abort();  // every token takes at least one character
            joined += piece;
        }
    } catch (const FlexScannerError&) {
        return 0;
    }
    if (joined != text) std::abort();
    return 0;
}
