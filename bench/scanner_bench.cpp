// Time per megabyte of the scanners and the sentence ender on inputs that once made them
// quadratic: many '<' without '>', C code, long attribute values, dot-leader tables of contents,
// plain prose, long letter runs, runs that hold address marks but no address, and words longer
// than the scanners' buffer. The per-MB rate at 10 KB, 100 KB and 1 MB should be about equal.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine-server/markup/markup_scheme_reader.h"
#include "engine-server/markup/sgml_tokenizer.h"
#include "engine-server/pipeline/english_sentence_end_finder.h"
#include "engine-server/pipeline/english_sentence_ender.h"
#include "engine-server/pipeline/lex_tokenizer.h"
#include "engine-server/pipeline/sentence_end_from_string_lexer.h"
#include "engine-server/pipeline/string_producer.h"
#include "engine-server/pipeline/token_text_store.h"

namespace {

constexpr std::int64_t k10KB = 10 * 1024;
constexpr std::int64_t k100KB = 100 * 1024;
constexpr std::int64_t k1MB = 1024 * 1024;

// The piece repeated up to the size; one character is one byte of the ASCII file it stands for.
std::u16string Repeat(std::u16string_view piece, std::int64_t size) {
    std::u16string text;
    text.reserve(static_cast<std::size_t>(size) + piece.size());
    while (static_cast<std::int64_t>(text.size()) < size) text += piece;
    text.resize(static_cast<std::size_t>(size));
    return text;
}

// Blocks of 40,000 characters: the scanners' look-ahead stays below their 65,535-character
// buffer, so that they run to the end instead of failing at the first block.
std::u16string Openers(std::int64_t size) {
    return Repeat(std::u16string(40000, u'<') + u"\n[]\n", size);
}
std::u16string CSnippet(std::int64_t size) {
    return Repeat(Repeat(u"if (a < b) { c = a; b += 2; }\n", 40000) + u"x[0] = 1;\n", size);
}
// Attributes of 40,000 characters: below the scanners' 65,535-character limit for one match.
std::u16string LongAttributes(std::int64_t size) {
    const std::u16string tag = u"<a title=\"" + std::u16string(40000, u'x') + u"\">link</a>\n";
    return Repeat(tag, size);
}
std::u16string DotLeaderContents(std::int64_t size) {
    return Repeat(u"Chapter 12 ................................................ 345\n", size);
}
std::u16string Prose(std::int64_t size) {
    return Repeat(
        u"The committee met again on Tuesday. It reviewed the proposal, which would cost "
        u"about two million dollars, and asked for a second opinion. Nobody objected. ",
        size);
}
// Runs of 60,000 letters: below the scanners' 65,535-character limit for one match.
std::u16string LetterRuns(std::int64_t size) {
    return Repeat(std::u16string(60000, u'a') + u" ", size);
}

// One run of address characters that holds address marks but never finishes an address.
std::u16string SlashRun(std::int64_t size) { return Repeat(u"a/", size); }
std::u16string ColonRun(std::int64_t size) { return Repeat(u"a:", size); }
std::u16string HomeRun(std::int64_t size) { return Repeat(u"~/", size); }
std::u16string DrivePathRun(std::int64_t size) { return u"C:" + Repeat(u"\\a", size - 2); }
std::u16string PipeRun(std::int64_t size) { return Repeat(u"a|", size); }
// Words of 70,000 letters: longer than the scanners' buffer, cut there.
std::u16string OverlongWords(std::int64_t size) {
    return Repeat(std::u16string(70000, u'a') + u" The dog runs. ", size);
}

using Generator = std::u16string (*)(std::int64_t);

// Each runner returns the number of tokens it cut, so that no work is optimised away.
std::int64_t RunEnglishScanner(const std::u16string& text) {
    TokenIdCounter counter;
    TokenTextStore store;
    StringProducer characters(text, &counter, &store);
    LexTokenizer tokenizer(&characters, &counter, &store);
    std::int64_t tokens = 0;
    for (Token t = tokenizer.GetNextToken(); KindOf(t) != kEOF; t = tokenizer.GetNextToken())
        ++tokens;
    return tokens;
}

std::int64_t RunSentenceEndFromString(const std::u16string& text) {
    SentenceEndFromStringLexer lexer(text);
    std::u16string_view piece;
    std::int64_t tokens = 0;
    while (lexer.NextToken(&piece) != kEOF) ++tokens;
    return tokens;
}

std::int64_t RunSGMLTokenizer(const std::u16string& text) {
    TokenIdCounter counter;
    TokenTextStore store;
    SGMLMarkupTags tags;
    MarkupSchemeReader().LoadScheme(tags, kHTMLMarkupSchemeLocation, &store, nullptr);
    StringProducer characters(text, &counter, &store);
    SGMLTokenizer tokenizer(&characters, &tags, &counter, &store);
    std::int64_t tokens = 0;
    for (Token t = tokenizer.GetNextToken(); KindOf(t) != kEOF; t = tokenizer.GetNextToken())
        ++tokens;
    return tokens;
}

template <class Ender>
std::int64_t RunSentenceEnder(const std::u16string& text) {
    TokenIdCounter counter;
    TokenTextStore store;
    StringProducer characters(text, &counter, &store);
    LexTokenizer tokenizer(&characters, &counter, &store);
    Ender ender(&tokenizer, &counter, &store);
    std::int64_t tokens = 0;
    for (Token t = ender.GetNextToken(); KindOf(t) != kEOF; t = ender.GetNextToken()) ++tokens;
    return tokens;
}

std::int64_t RunMarkupSchemeScanner(const std::u16string& text) {
    std::string bytes(text.begin(), text.end());  // the inputs are ASCII
    std::istringstream in(bytes);
    MarkupTagsTokenizer tokenizer;
    tokenizer.Attach(&in);
    std::u16string piece;
    std::int64_t tokens = 0;
    while (tokenizer.NextToken(&piece) != kSchemeEnd) ++tokens;
    return tokens;
}

template <std::int64_t (*Run)(const std::u16string&), Generator Make>
void BM_Scan(benchmark::State& state) {
    const std::u16string text = Make(state.range(0));
    std::int64_t tokens = 0;
    bool failed = false;  // a look-ahead past the scanner's buffer ends the scan by design
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(tokens = Run(text));
        } catch (const FlexScannerError&) {
            failed = true;
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.counters["tokens"] = static_cast<double>(tokens);
    state.counters["failed"] = failed;
}

#define ZT_SCANNER_BENCH(run, make)     \
    BENCHMARK(BM_Scan<run, make>)       \
        ->Name(#run "/" #make)          \
        ->Arg(k10KB)                    \
        ->Arg(k100KB)                   \
        ->Arg(k1MB)                     \
        ->Unit(benchmark::kMillisecond) \
        ->MeasureProcessCPUTime()       \
        ->UseRealTime()

#define ZT_SCANNER_BENCH_ALL_INPUTS(run)      \
    ZT_SCANNER_BENCH(run, Openers);           \
    ZT_SCANNER_BENCH(run, CSnippet);          \
    ZT_SCANNER_BENCH(run, LongAttributes);    \
    ZT_SCANNER_BENCH(run, DotLeaderContents); \
    ZT_SCANNER_BENCH(run, Prose);             \
    ZT_SCANNER_BENCH(run, LetterRuns);        \
    ZT_SCANNER_BENCH(run, SlashRun);          \
    ZT_SCANNER_BENCH(run, ColonRun);          \
    ZT_SCANNER_BENCH(run, HomeRun);           \
    ZT_SCANNER_BENCH(run, DrivePathRun);      \
    ZT_SCANNER_BENCH(run, PipeRun);           \
    ZT_SCANNER_BENCH(run, OverlongWords)

ZT_SCANNER_BENCH_ALL_INPUTS(RunEnglishScanner);
ZT_SCANNER_BENCH_ALL_INPUTS(RunSentenceEndFromString);
ZT_SCANNER_BENCH_ALL_INPUTS(RunSGMLTokenizer);
ZT_SCANNER_BENCH_ALL_INPUTS(RunMarkupSchemeScanner);
ZT_SCANNER_BENCH_ALL_INPUTS(RunSentenceEnder<EnglishSentenceEnder>);
ZT_SCANNER_BENCH_ALL_INPUTS(RunSentenceEnder<EnglishSentenceEndFinder>);

}  // namespace
