// Japanese sentences translated per second through the Japanese-to-English
// engine object's COM interface (Translate: a background translation, the
// sentence reader's cut and the sentence's translation each), over the stand-in
// engine library, so that the figure is the server's own cost.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine-server/frame/engine_test_support.h"
#include "engine-server/server/engine_registration.h"
#include "je-server/engine/halvorn_engine_wrapper.h"
#include "je-server/server/je_engine_identity.h"
#include "je-server/server/translation_engine.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/bstr.h"

namespace {

// The timed part is one Translate round trip: the source string is built once, while each result
// string is made and freed inside the loop. Before that, a temporary folder gets a copy of the
// engine library, environment variables point the engine there, and the server is registered and
// its class object published, so that CoCreateInstance has a class to find. Teardown drops the
// interface pointer first, then the engine, the class object and COM.
void BM_JETranslateSentencesThroughCOM(benchmark::State& state) {
    engine_testing::EngineEnvironment environment;
    const std::filesystem::path libraries = environment.Root() / "lib";
    std::filesystem::create_directories(libraries);
    std::filesystem::copy_file(ZT_FAKE_ENGINE_INTERFACE, libraries / kHalvornDLLName);
    ::setenv(kJELibraryFolderVariable, libraries.c_str(), 1);
    ::setenv(kJEDataFolderVariable, (environment.Root() / "je").c_str(), 1);
    ::setenv("ZT_FAKE_ENGINE_GLOSS", "1", 1);
    const int sentences = static_cast<int>(state.range(0));
    std::u16string text;
    // The two sentences alternate, six and five characters long: an argument of 1 gives only the
    // first, 100 gives fifty of each, 550 characters in one call.
    for (int i = 0; i < sentences; ++i) text += i % 2 ? u"犬が走る。" : u"今日は晴れ。";
    if (RegisterEngineServer(u"/opt/ztpro/bin/ZPJETranslationEngine", kJEEngineIdentity) != S_OK ||
        CoInitializeEx(nullptr, COINIT_MULTITHREADED) != S_OK) {
        state.SkipWithError("no COM");
        return;
    }
    DWORD cookie = 0;
    CoRegisterClassObject(CLSID_JETranslationEngine, MakeJETranslationEngineClassObject().get(),
                          CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    {
        // The inner block releases the interface pointer and the source string before the engine
        // is shut down and COM is closed below; a release after CoUninitialize would come too
        // late.
        ComPtr<ITranslationEngine3> engine;
        if (CoCreateInstance(CLSID_JETranslationEngine, nullptr, CLSCTX_LOCAL_SERVER,
                             IID_ITranslationEngine3, engine.put_void()) != S_OK) {
            state.SkipWithError("no engine");
        } else {
            BStr source(text);
            for (auto _ : state) {
                BStr result;
                if (engine->Translate(source.get(), result.put()) != S_OK) {
                    state.SkipWithError("translation failed");
                    break;
                }
                benchmark::DoNotOptimize(result.get());
            }
            // One iteration translates the whole text, so iterations are multiplied by sentences:
            // 20 iterations of 100 sentences in half a second report 4,000 a second.
            state.counters["sentences_per_second"] = benchmark::Counter(
                static_cast<double>(state.iterations()) * sentences, benchmark::Counter::kIsRate);
        }
    }
    HalvornEngineWrapper::Shutdown();
    CoRevokeClassObject(cookie);
    CoUninitialize();
    ::unsetenv("ZT_FAKE_ENGINE_GLOSS");
    ::unsetenv(kJELibraryFolderVariable);
    ::unsetenv(kJEDataFolderVariable);
}
// The work is on the background translation's thread: wall time, not this thread's CPU.
BENCHMARK(BM_JETranslateSentencesThroughCOM)
    ->Arg(1)
    ->Arg(100)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
