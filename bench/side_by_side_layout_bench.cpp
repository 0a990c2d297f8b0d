// The side-by-side rows of a 5,000-sentence document: laying all out, and one keystroke in
// the middle (the store change and the one sentence laid out again).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "translation-editor/sentences/sentence_database.h"
#include "translation-editor/ui/side_by_side_layout.h"

namespace {

// Qt needs an application object before it can work with fonts, and allows one per process, so
// each benchmark calls this first and shares the result. The zero passed to setenv keeps a
// platform that the environment already names; otherwise no display is needed.
QGuiApplication& GuiApplication() {
    static std::unique_ptr<QGuiApplication> application = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // QGuiApplication keeps referring to argc and argv for as long as it lives, so they are
        // static rather than locals of the lambda.
        static int argc = 1;
        static char name[] = "zt_bench";
        static char* argv[] = {name, nullptr};
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
    return *application;
}

// Every pair has the same text, so the cost of laying out a sentence does not depend on which one
// is chosen.
std::unique_ptr<SentenceDatabase> Document(std::size_t sentences) {
    auto db = std::make_unique<SentenceDatabase>();
    for (std::size_t i = 0; i < sentences; ++i) {
        SentenceTransferRecord record;
        record.sourceText = u"これは長めの例文で、左右の枠で折り返されることがあります。";
        record.translationText =
            u"This is a longish example sentence that may wrap in the panes at times.";
        db->AppendSentence(record);
    }
    return db;
}

void BM_SideBySideLayoutOf5000Sentences(benchmark::State& state) {
    GuiApplication();
    const auto db = Document(5000);
    SideBySideLayout layout(*db);
    // The widths are set before the timing starts, so the loop measures layout at a fixed width of
    // 300 on both sides.
    layout.SetWidth(true, 300);
    layout.SetWidth(false, 300);
    for (auto _ : state) {
        layout.Rebuild();
        // Asking for the height inside the loop also counts any work put off until the height is
        // needed.
        benchmark::DoNotOptimize(layout.TotalHeight());
    }
}
BENCHMARK(BM_SideBySideLayoutOf5000Sentences)->Unit(benchmark::kMillisecond);

void BM_SideBySideKeystrokeInTheMiddle(benchmark::State& state) {
    GuiApplication();
    const auto db = Document(5000);
    SideBySideLayout layout(*db);
    layout.SetWidth(true, 300);
    layout.SetWidth(false, 300);
    const std::size_t sentence = 2500;
    // The edit comes after the start of sentence 2500, so that start does not move and the offset
    // holds for every iteration.
    const std::size_t at = db->GetSentence(sentence).GetSourceStart() + 3;
    // Insertions and deletions alternate: the first iteration adds the x, the second removes it.
    // The reported time is therefore the mean of the two kinds of keystroke.
    bool typed = false;
    for (auto _ : state) {
        // Type a character, then take it back, so the document stays the same size.
        if (typed)
            db->SourceStore().Replace(at, at + 1, u"");
        else
            db->SourceStore().Replace(at, at, u"x");
        typed = !typed;
        // The store must change first, so that the sentence is laid out from its new text.
        layout.InvalidateSentence(sentence);
        benchmark::DoNotOptimize(layout.TotalHeight());
    }
}
BENCHMARK(BM_SideBySideKeystrokeInTheMiddle)->Unit(benchmark::kMicrosecond);

}  // namespace
