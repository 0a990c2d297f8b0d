// Sentence ends per second of the English sentence-end stage on a text whose two sentences
// stand either side of a long run of blank lines; the run's length is the argument, so the
// growth from one length to the next shows whether the stage stays linear.
#include <benchmark/benchmark.h>

#include <string>

#include "engine-server/pipeline/english_sentence_end_finder.h"
#include "engine-server/pipeline/lex_tokenizer.h"
#include "engine-server/pipeline/string_producer.h"
#include "engine-server/pipeline/token_text_store.h"

namespace {

std::u16string BlankLineRun(std::int64_t lines) {
    std::u16string text = u"The first sentence ends here.\n";
    for (std::int64_t i = 0; i < lines; ++i) text += u"\n";
    return text + u"The second sentence follows the blank lines.\n";
}

void BM_EnglishSentenceEndFinderBlankLines(benchmark::State& state) {
    const std::u16string text = BlankLineRun(state.range(0));
    std::int64_t ends = 0;
    for (auto _ : state) {
        TokenIdCounter counter;
        TokenTextStore store;
        StringProducer characters(text, &counter, &store);
        LexTokenizer tokenizer(&characters, &counter, &store);
        EnglishSentenceEndFinder finder(&tokenizer, &counter, &store);
        for (Token t = finder.GetNextToken(); KindOf(t) != kEOF; t = finder.GetNextToken())
            ends += KindOf(t) == kEndOfSentence;
    }
    state.counters["ends/s"] =
        benchmark::Counter(static_cast<double>(ends), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EnglishSentenceEndFinderBlankLines)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(8000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
