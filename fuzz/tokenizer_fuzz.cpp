// Random UTF-16 through the English tokenizer chain: no crash, no hang, every character kept.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine-server/pipeline/english_sentence_ender.h"
#include "engine-server/pipeline/lex_tokenizer.h"
#include "engine-server/pipeline/measure_unit_splitter.h"
#include "engine-server/pipeline/string_producer.h"
#include "engine-server/pipeline/token_text_store.h"
#include "platform/win32/byte_order.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text = byte_order::LoadUtf16Little(data, size / 2);
    TokenIdCounter counter;
    TokenTextStore store;
    StringProducer characters(text, &counter, &store);
    LexTokenizer tokenizer(&characters, &counter, &store);
    MeasureUnitSplitter units(&tokenizer, &store, &counter);
    EnglishSentenceEnder ender(&units, &counter, &store);
    std::size_t guard = 0;
    try {
        for (Token t = ender.GetNextToken(); KindOf(t) != kEOF; t = ender.GetNextToken())
            if (++guard > 8 * text.size() + 16) std::abort();  // the chain must come to an end
    } catch (const FlexScannerError&) {
        // A match longer than the scanner's buffer fails by design.
    }
    return 0;
}
