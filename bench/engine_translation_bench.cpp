// Sentences of up to 20 words translated per second through the engine object, one at a time
// (so per core), over the built default dictionary, grammar and transfer rules, in a scratch
// registry store; and the process's peak memory with the dictionary loaded. The same through
// several engine objects at once, each called from a thread of its own: the goal is that they
// use that many cores. Runs of openers without closers, per MB. Program messages a second
// through the engine object, from the file ZT_EJ_BENCH_LINES names (UTF-8, one a line; the
// development set's English side), so that they compare with `zt_translate --lines` over the
// same file (their translations differ where the default style's settings differ from the
// tool's: proper nouns in Japanese, blanks between sentences kept as written, characters code
// page 932 lacks kept, the technical fields and other transfer options); ZT_EJ_BENCH_OUT names
// a file that gets their translations, one a line:
//   ZT_EJ_BENCH_LINES=msgs.en build/bench/zt_bench --benchmark_filter=EngineTranslatesLines
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/engine_identity.h"
#include "engine-server/frame/engine_test_support.h"
#include "engine-server/server/engine_registration.h"
#include "engine-server/server/engine_server.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/bstr.h"
#include "platform/win32/codepage.h"

namespace {

constexpr const char16_t* kSentences[] = {
    u"The file was saved.",
    u"Cannot open the file.",
    u"The printer is not ready.",
    u"Please restart the computer after the installation.",
    u"She likes music and reads a book every evening.",
    u"We open the door when the bell rings.",
    u"If the download does not start, check the network settings and try again later.",
    u"The new version of the program saves your documents automatically every ten minutes while "
    u"you work.",
    u"Please close all other programs before you install the update, because the installer must "
    u"replace several files that they use.",
};

// The process's peak resident memory so far, in megabytes.
double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The engine object over the built data, in the scratch registry store, for one benchmark.
class BenchEngine {
  public:
    BenchEngine() {
        const std::filesystem::path data =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
            "share/ztpro/ej";
        ::setenv(kEngineDataFolderVariable, data.c_str(), 1);
        if (RegisterEngineServer(u"/opt/ztpro/bin/ZPEJTranslationEngine") != S_OK ||
            CoInitializeEx(nullptr, COINIT_MULTITHREADED) != S_OK)
            return;
        initialised_ = true;
        CoRegisterClassObject(CLSID_TranslationEngine, MakeTranslationEngineClassObject().get(),
                              CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_);
        engine_ = Another();
    }
    // One more engine object over the same data; null when it could not be made.
    ComPtr<ITranslationEngine3> Another() const {
        ComPtr<ITranslationEngine3> engine;
        ComPtr<IDispatch> prefs;
        if (!initialised_ ||
            CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER,
                             IID_ITranslationEngine3, engine.put_void()) != S_OK ||
            engine->get_Preferences(prefs.put()) != S_OK) {
            return {};
        }
        BStr name(u"Dictionary_0"), value(u"builtin://Zentrovia E to J Dictionary.sdej");
        prefs.As<ITranslationPreferences2>()->put_Preference(name.get(), value.get());
        return engine;
    }
    ~BenchEngine() {
        engine_.reset();
        if (cookie_) CoRevokeClassObject(cookie_);
        if (initialised_) CoUninitialize();
    }
    // Null when the engine could not be made.
    ITranslationEngine3* get() const { return engine_.get(); }
    void Put(const char16_t* name, const char16_t* value) {
        ComPtr<IDispatch> prefs;
        if (engine_ && engine_->get_Preferences(prefs.put()) == S_OK) {
            BStr n(name), v(value);
            prefs.As<ITranslationPreferences2>()->put_Preference(n.get(), v.get());
        }
    }

  private:
    engine_testing::EngineEnvironment environment_;
    bool initialised_ = false;
    DWORD cookie_ = 0;
    ComPtr<ITranslationEngine3> engine_;
};

void BM_EngineTranslatesSentences(benchmark::State& state) {
    BenchEngine engine;
    if (!engine.get()) {
        state.SkipWithError("engine setup failed");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        BStr source(kSentences[next++ % std::size(kSentences)]), result;
        engine.get()->Translate(source.get(), result.put());
        benchmark::DoNotOptimize(result.get());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
// A caller from another process is served on the engine's worker thread: wall time counts.
BENCHMARK(BM_EngineTranslatesSentences)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr const char16_t* kMessages[] = {
    u"File not found.",
    u"Do you want to save the changes?",
    u"The disk is full.",
    u"Select the items you want to delete.",
};

// Every line once a pass; the data are loaded by a translation before the first.
void BM_EngineTranslatesLines(benchmark::State& state) {
    std::vector<std::u16string> lines;
    if (const char* file = std::getenv("ZT_EJ_BENCH_LINES")) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(Utf8ToUtf16(line));
    } else {
        lines.assign(std::begin(kMessages), std::end(kMessages));
    }
    BenchEngine engine;
    if (!engine.get() || lines.empty()) {
        state.SkipWithError("engine setup failed or no lines");
        return;
    }
    {
        BStr source(lines.front()), result;
        engine.get()->Translate(source.get(), result.put());
    }
    const char* outFile = std::getenv("ZT_EJ_BENCH_OUT");
    std::vector<BStr> results(outFile ? lines.size() : 0);
    bool written = false;
    for (auto _ : state) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            BStr source(lines[i]), result;
            engine.get()->Translate(source.get(), result.put());
            benchmark::DoNotOptimize(result.get());
            if (!results.empty()) results[i] = std::move(result);
        }
        if (!results.empty() && !written) {
            state.PauseTiming();
            std::ofstream out(outFile, std::ios::binary);
            for (const BStr& result : results) out << Utf16ToUtf8(bstr_view(result.get())) << '\n';
            written = true;
            results.clear();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_EngineTranslatesLines)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every sentence once through each of `state.range(0)` engine objects, each called from a
// thread of its own: with the objects on as many cores, sentences a second grow with them.
void BM_EngineObjectsTranslateAtOnce(benchmark::State& state) {
    BenchEngine environment;
    std::vector<ComPtr<ITranslationEngine3>> engines;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        engines.push_back(environment.Another());
        if (!engines.back()) {
            state.SkipWithError("engine setup failed");
            return;
        }
    }
    const auto translateAll = [](ITranslationEngine3* engine) {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        for (const char16_t* sentence : kSentences) {
            BStr source(sentence), result;
            engine->Translate(source.get(), result.put());
            benchmark::DoNotOptimize(result.get());
        }
        CoUninitialize();
    };
    for (const auto& engine : engines) translateAll(engine.get());  // each loads its data
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (const auto& engine : engines) threads.emplace_back(translateAll, engine.get());
        for (std::thread& thread : threads) thread.join();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) *
                            static_cast<std::int64_t>(std::size(kSentences)));
}
BENCHMARK(BM_EngineObjectsTranslateAtOnce)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Runs of one opener without its closer, of 16 KB to 1.6 MB, through the engine object: once
// cubic in the run's length; the time per MB should be about equal at every size.
void BM_EngineTranslatesOpenerRuns(benchmark::State& state) {
    BenchEngine engine;
    if (!engine.get()) {
        state.SkipWithError("engine setup failed");
        return;
    }
    const std::u16string run(static_cast<std::size_t>(state.range(1)),
                             static_cast<char16_t>(state.range(0)));
    for (auto _ : state) {
        BStr source(run), result;
        engine.get()->Translate(source.get(), result.put());
        benchmark::DoNotOptimize(result.get());
    }
    state.SetBytesProcessed(state.iterations() * state.range(1));
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_EngineTranslatesOpenerRuns)
    ->ArgsProduct({{'(', '"'}, {16 * 1024, 160 * 1024, 1600 * 1024}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// HTML documents of 4 KB to 400 KB through the engine object, of shapes whose time once grew
// faster than their length: character references, nested elements, unclosed elements and
// words in one element. The time per MB should be about equal at every size.
std::u16string HtmlOfShape(std::int64_t shape, std::int64_t size) {
    const std::size_t n = static_cast<std::size_t>(size);
    std::u16string body;
    switch (shape) {
        case 0:
            while (body.size() < n) body += u"&#;";
            break;
        case 1:
            while (body.size() < n / 2) body += u"<b>";
            body += u"word";
            while (body.size() < n) body += u"</b>";
            break;
        case 2:
            while (body.size() < n) body += u"<b>";
            break;
        default:
            while (body.size() < n) body += u"word ";
    }
    return u"<p>" + body + u"</p>\n";
}

void BM_EngineTranslatesHtml(benchmark::State& state) {
    BenchEngine engine;
    if (!engine.get()) {
        state.SkipWithError("engine setup failed");
        return;
    }
    engine.Put(u"HTML", u"1");
    const std::u16string document = HtmlOfShape(state.range(0), state.range(1));
    for (auto _ : state) {
        BStr source(document), result;
        engine.get()->Translate(source.get(), result.put());
        benchmark::DoNotOptimize(result.get());
    }
    state.SetBytesProcessed(state.iterations() * state.range(1));
}
BENCHMARK(BM_EngineTranslatesHtml)
    ->ArgsProduct({{0, 1, 2, 3}, {4 * 1024, 40 * 1024, 400 * 1024}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
