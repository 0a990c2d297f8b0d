// A long bilingual document: 100,000 sentence pairs appended one by one, then found by offset
// and by marker, and typed into.
#include <benchmark/benchmark.h>

#include <random>

#include "translation-editor/sentences/sentence_database.h"

namespace {

// The typing benchmark also derives its edit position from this count, so changing it moves the
// edited sentence too.
constexpr std::size_t kSentences = 100000;

// The run of x makes source lengths vary from 27 to 33 UTF-16 units, so a sentence's start is not
// simply its index times a constant. For i = 9, 9 % 7 gives two x and a length of 29.
SentenceTransferRecord Record(std::size_t i) {
    return {u"The quick brown fox " + std::u16string(i % 7, u'x') + u" jumps.",
            u"素早い茶色の狐が跳ぶ。",
            {},
            {}};
}

// Built on the first call and never deleted, so the benchmarks that use it share one document and
// pay for it before their timed loops. An edit made by one is seen by the next, so each must leave
// the text as it found it.
SentenceDatabase& SharedDocument() {
    static SentenceDatabase* db = [] {
        auto* d = new SentenceDatabase;
        for (std::size_t i = 0; i < kSentences; ++i) d->AppendSentence(Record(i));
        return d;
    }();
    return *db;
}

void BM_SentenceDatabaseAppend100k(benchmark::State& state) {
    for (auto _ : state) {
        SentenceDatabase db;
        for (std::size_t i = 0; i < kSentences; ++i) db.AppendSentence(Record(i));
        benchmark::DoNotOptimize(db.GetSentenceCount());
    }
    state.SetItemsProcessed(state.iterations() * kSentences);
}
// One iteration is already 100,000 appends, so it runs once; the time also includes destroying the
// database at the end of the loop body.
BENCHMARK(BM_SentenceDatabaseAppend100k)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SentenceDatabaseFindByOffset(benchmark::State& state) {
    SentenceDatabase& db = SharedDocument();
    std::mt19937 random(1);
    // Both bounds are inclusive, so the position just past the last character is drawn too.
    std::uniform_int_distribution<std::size_t> offset(0, db.SourceStore().GetLength());
    for (auto _ : state) benchmark::DoNotOptimize(db.FindSentenceBySourceOffset(offset(random)));
}
BENCHMARK(BM_SentenceDatabaseFindByOffset);

void BM_SentenceDatabaseIndexOfMarker(benchmark::State& state) {
    SentenceDatabase& db = SharedDocument();
    std::mt19937 random(2);
    std::uniform_int_distribution<std::size_t> index(0, db.GetSentenceCount() - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            db.IndexOfSourceMarker(&db.GetSentence(index(random)).SourceMarker()));
}
BENCHMARK(BM_SentenceDatabaseIndexOfMarker);

// One typed character and its deletion in the middle of the document, hooks and all.
void BM_SentenceDatabaseTypeAndDelete(benchmark::State& state) {
    SentenceDatabase& db = SharedDocument();
    // Three characters in is just after "The", inside the sentence rather than on a boundary. The
    // insertion and the deletion cancel out within one iteration, so this offset stays valid
    // throughout.
    const std::size_t at = db.GetSentence(kSentences / 2).GetSourceStart() + 3;
    for (auto _ : state) {
        db.SourceStore().Replace(at, at, u"y");
        db.SourceStore().Replace(at, at + 1, u"");
    }
}
BENCHMARK(BM_SentenceDatabaseTypeAndDelete);

}  // namespace
