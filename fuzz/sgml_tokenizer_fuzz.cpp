// Random UTF-16 through the SGML tokenizer with the HTML scheme: no crash, no hang, and the
// texts of the tokens give back the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine-server/markup/markup_scheme_reader.h"
#include "engine-server/markup/sgml_tokenizer.h"
#include "engine-server/pipeline/string_producer.h"
#include "engine-server/pipeline/token_text_store.h"
#include "platform/win32/byte_order.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text = byte_order::LoadUtf16Little(data, size / 2);
    TokenIdCounter counter;
    TokenTextStore store;
    SGMLMarkupTags tags;
    MarkupSchemeReader().LoadScheme(tags, kHTMLMarkupSchemeLocation, &store, nullptr);
    StringProducer characters(text, &counter, &store);
    SGMLTokenizer tokenizer(&characters, &tags, &counter, &store);
    std::u16string joined;
    std::size_t guard = 0;
    for (Token t = tokenizer.GetNextToken(); KindOf(t) != kEOF; t = tokenizer.GetNextToken()) {
        if (++guard > 4 * text.size() + 16) std::abort();  // the stage must come to an end
        std::u16string_view piece;
        if (store.FindView(t, &piece)) joined += piece;
    }
    if (joined != text) std::abort();
    return 0;
}
