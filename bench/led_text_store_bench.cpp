// Edits in a document-sized text store: 10 MB of UTF-16 text tiled by
// 200,000 markers, as a long translation document's sentences tile it.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/ui/led/text_store.h"

namespace {

// Times edits in one large shared store and the building of new stores from nothing. The two edit
// benchmarks use a document made on first use, and each takes back its own edit within the
// iteration, so text length stays constant however many iterations run. The append benchmark makes
// and destroys a store of its own in each iteration. Fixed random seeds repeat the same sequence
// of edit positions in every run.
constexpr std::size_t kTextLength = 5 * 1024 * 1024;  // code units: 10 MB
constexpr std::size_t kMarkers = 200000;

struct Document {
    Document() {
        std::u16string text(kTextLength, u'a');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>(u'a' + i % 26);
        store.Replace(0, 0, text);
        // 5,242,880 / 200,000 rounds down to 26, which leaves 42,880 units over; the last marker
        // takes them by running to GetEnd().
        const std::size_t step = kTextLength / kMarkers;
        markers.reserve(kMarkers);
        for (std::size_t i = 0; i < kMarkers; ++i) {
            // The store is given a raw pointer, so each marker is allocated on its own and stays
            // at one address while this object owns it.
            markers.push_back(std::make_unique<Led::Marker>());
            const std::size_t start = i * step;
            const std::size_t end = i + 1 == kMarkers ? store.GetEnd() : start + step;
            store.AddMarker(markers.back().get(), start, end - start, nullptr);
        }
    }
    Led::ChunkedArrayTextStore store;
    std::vector<std::unique_ptr<Led::Marker>> markers;
};

Document& SharedDocument() {
    // Never deleted, so no time goes into taking down 200,000 markers at exit.
    static Document* document = new Document;
    return *document;
}

void BM_LedStoreTypeAndDelete(benchmark::State& state) {
    Document& document = SharedDocument();
    std::mt19937 random(3);
    for (auto _ : state) {
        // at is below the length, so there is a character after the insertion point; the second
        // Replace removes exactly the x just inserted.
        const std::size_t at = random() % document.store.GetLength();
        document.store.Replace(at, at, u"x");
        document.store.Replace(at, at + 1, u"");
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_LedStoreTypeAndDelete);

void BM_LedStoreReplaceSentence(benchmark::State& state) {
    Document& document = SharedDocument();
    std::mt19937 random(5);
    const std::u16string translation(40, u'訳');
    for (auto _ : state) {
        // Subtracting 40 keeps at + 40 inside the text. The translation is 40 units long too, so
        // the same range holds it when the old text is put back.
        const std::size_t at = random() % (document.store.GetLength() - 40);
        // This copy is inside the loop and counts towards the measured time.
        const std::u16string old = document.store.GetText(at, at + 40);
        document.store.Replace(at, at + 40, translation);
        document.store.Replace(at, at + 40, old);
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_LedStoreReplaceSentence);

}  // namespace

namespace {

// A reader building a document sentence by sentence: each sentence is
// appended at the end with its separator and gets a marker of its own.
void BM_LedStoreAppendSentences(benchmark::State& state) {
    const auto sentences = static_cast<std::size_t>(state.range(0));
    const std::u16string sentence = u"One more sentence of an imported document.";
    for (auto _ : state) {
        Led::ChunkedArrayTextStore store;
        std::vector<std::unique_ptr<Led::Marker>> markers;
        markers.reserve(sentences);
        for (std::size_t i = 0; i < sentences; ++i) {
            // Taken before the two insertions, so the marker covers the sentence and its
            // separator: 42 + 1 units here, which puts the third marker at 86.
            const std::size_t at = store.GetLength();
            store.Replace(at, at, sentence);
            // Built by count, because the literal u"\0" would convert to a string of length zero.
            store.Replace(store.GetLength(), store.GetLength(), std::u16string(1, u'\0'));
            markers.push_back(std::make_unique<Led::Marker>());
            store.AddMarker(markers.back().get(), at, sentence.size() + 1, nullptr);
        }
        benchmark::DoNotOptimize(store.GetLength());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sentences));
}
BENCHMARK(BM_LedStoreAppendSentences)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
