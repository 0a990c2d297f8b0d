// Edits in a document-sized text store: 10 MB of UTF-16 text tiled by
// 200,000 markers, as a long translation document's sentences tile it.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/ui/led/text_store.h"

namespace {

constexpr std::size_t kTextLength = 5 * 1024 * 1024;  // code units: 10 MB
constexpr std::size_t kMarkers = 200000;

struct Document {
    Document() {
        std::u16string text(kTextLength, u'a');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>(u'a' + i % 26);
        store.Replace(0, 0, text);
        const std::size_t step = kTextLength / kMarkers;
        markers.reserve(kMarkers);
        for (std::size_t i = 0; i < kMarkers; ++i) {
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
    static Document* document = new Document;
    return *document;
}

void BM_LedStoreTypeAndDelete(benchmark::State& state) {
    Document& document = SharedDocument();
    std::mt19937 random(3);
    for (auto _ : state) {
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
        const std::size_t at = random() % (document.store.GetLength() - 40);
        const std::u16string old = document.store.GetText(at, at + 40);
        document.store.Replace(at, at + 40, translation);
        document.store.Replace(at, at + 40, old);
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_LedStoreReplaceSentence);

}  // namespace
