// Tokens per second of the English tokenizer on a large English text.
#include <benchmark/benchmark.h>

#include <string>

#include "engine-server/pipeline/lex_tokenizer.h"
#include "engine-server/pipeline/string_producer.h"
#include "engine-server/pipeline/token_text_store.h"

namespace {

// Whole paragraphs are added until the text reaches 1,000,000 UTF-16 units, so it ends after a
// complete one and overshoots by less than a paragraph.
std::u16string LargeEnglishText() {
    const std::u16string paragraph =
        u"The committee met on 12 March 2024 at 10:30 to review the U.S. proposal; it's "
        u"expected to cost $1,500,000 (about EUR1.4m). See http://www.example.com/report.html "
        u"or write to info@example.com. \"Why not?\" she asked -- and nobody answered.\r\n";
    std::u16string text;
    while (text.size() < 1000000) text += paragraph;
    return text;
}

void BM_LexTokenizer(benchmark::State& state) {
    // The library may call this function several times while it settles the iteration count; the
    // static text is built only once.
    static const std::u16string text = LargeEnglishText();
    std::int64_t tokens = 0;
    for (auto _ : state) {
        // New objects for each iteration make every pass start at the beginning of the text with
        // an empty store. Their setup and destruction are timed as well.
        TokenIdCounter counter;
        TokenTextStore store;
        StringProducer characters(text, &counter, &store);
        LexTokenizer tokenizer(&characters, &counter, &store);
        for (Token t = tokenizer.GetNextToken(); KindOf(t) != kEOF; t = tokenizer.GetNextToken())
            ++tokens;
    }
    // The total spans all iterations, and kIsRate divides it by the elapsed time; the end token is
    // not counted.
    state.counters["tokens/s"] =
        benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LexTokenizer)->Unit(benchmark::kMillisecond);

}  // namespace
