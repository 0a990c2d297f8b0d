// Code-page conversion speed: typical Japanese text, mostly-ASCII text, and
// the short strings many callers convert one at a time.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/win32/codepage.h"

namespace {

// Units are UTF-16 code units. The text overshoots and is then cut to the exact length, possibly
// in mid-sentence; no character of the sentence needs a surrogate pair, so the cut never splits
// one.
std::u16string japaneseText(size_t units) {
    const std::u16string sentence =
        u"翻訳エンジンは文を解析し、辞書(dictionary)を引いて訳文を作る。";
    std::u16string text;
    while (text.size() < units) text += sentence;
    text.resize(units);
    return text;
}

// Pure ASCII, so in page 932 each unit is one byte and the encoded length equals the argument.
std::u16string englishText(size_t units) {
    const std::u16string sentence = u"The engine parses each sentence and looks words up. ";
    std::u16string text;
    while (text.size() < units) text += sentence;
    text.resize(units);
    return text;
}

void EncodeInto(benchmark::State& state, UINT codePage, const std::u16string& text) {
    // Eight bytes per unit cover the worst case among the pages used, a kanji in 50220 with an
    // escape sequence on either side: 3 + 2 + 3. A buffer too small would make the call fail early
    // and the timing meaningless. It is allocated once, outside the timed loop.
    std::string out(text.size() * 8, '\0');
    for (auto _ : state) {
        int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                    out.data(), static_cast<int>(out.size()), nullptr, nullptr);
        benchmark::DoNotOptimize(n);
    }
    // Items are UTF-16 units of input, whereas DecodeInto reports encoded bytes, so the two rates
    // are not directly comparable: a kanji is one unit here and two bytes there in page 932.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void DecodeInto(benchmark::State& state, UINT codePage, const std::u16string& text) {
    // Encoding happens before the loop and is not timed.
    const std::string bytes = WideToMultiByte(codePage, text);
    // No page used here yields more UTF-16 units than it has bytes, so the byte count is a
    // sufficient bound: 4096 ASCII bytes give 4096 units, and Japanese text gives fewer.
    std::u16string out(bytes.size() + 1, u'\0');
    for (auto _ : state) {
        int n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                                    out.data(), static_cast<int>(out.size()));
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_WideCharToMultiByte932Japanese(benchmark::State& state) {
    EncodeInto(state, 932, japaneseText(static_cast<size_t>(state.range(0))));
}
// With 16 units the fixed cost of a call weighs heavily; with 4096 the cost per character
// dominates.
BENCHMARK(BM_WideCharToMultiByte932Japanese)->Arg(16)->Arg(4096);

void BM_MultiByteToWideChar932Japanese(benchmark::State& state) {
    DecodeInto(state, 932, japaneseText(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_MultiByteToWideChar932Japanese)->Arg(16)->Arg(4096);

void BM_WideCharToMultiByte932English(benchmark::State& state) {
    EncodeInto(state, 932, englishText(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_WideCharToMultiByte932English)->Arg(16)->Arg(4096);

void BM_MultiByteToWideChar932English(benchmark::State& state) {
    DecodeInto(state, 932, englishText(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_MultiByteToWideChar932English)->Arg(16)->Arg(4096);

void BM_WideCharToMultiByte50220Japanese(benchmark::State& state) {
    // The ASCII word inside the sentence forces switches between character sets, so writing escape
    // sequences is part of what is measured.
    EncodeInto(state, 50220, japaneseText(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_WideCharToMultiByte50220Japanese)->Arg(4096);

void BM_MultiByteToWideCharEucJapanese(benchmark::State& state) {
    DecodeInto(state, 51932, japaneseText(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_MultiByteToWideCharEucJapanese)->Arg(4096);

// Size query followed by the conversion, the usual calling pattern.
void BM_WideCharToMultiByteSizeThenConvert(benchmark::State& state) {
    const std::u16string text = japaneseText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        // Length -1 means up to and including the terminating zero, so n counts it: "ab" would
        // give 3. The second call passes the same -1 and therefore needs all n bytes.
        int n = WideCharToMultiByte(932, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
        // The string is made inside the loop on purpose of measurement: a caller following this
        // pattern pays for the allocation each time.
        std::string out(static_cast<size_t>(n), '\0');
        WideCharToMultiByte(932, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WideCharToMultiByteSizeThenConvert)->Arg(16)->Arg(4096);

void BM_Utf16ToUtf8Japanese(benchmark::State& state) {
    const std::u16string text = japaneseText(static_cast<size_t>(state.range(0)));
    // The result is a new string in each pass, so its allocation is timed together with the
    // conversion.
    for (auto _ : state) benchmark::DoNotOptimize(Utf16ToUtf8(text));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Utf16ToUtf8Japanese)->Arg(16)->Arg(4096);

void BM_Utf8ToUtf16Path(benchmark::State& state) {
    const std::string path = "/home/user/Documents/翻訳/report-2024.txt";
    // The input is one fixed path, so there is no size argument and the time per iteration is the
    // figure to read.
    for (auto _ : state) benchmark::DoNotOptimize(Utf8ToUtf16(path, InvalidText::Strict));
}
BENCHMARK(BM_Utf8ToUtf16Path);

void BM_WideToAnsiStrict(benchmark::State& state) {
    const std::u16string text = japaneseText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(WideToAnsi(text, InvalidText::Strict));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WideToAnsiStrict)->Arg(16)->Arg(4096);

}  // namespace
