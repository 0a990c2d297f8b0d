// Sentences of up to 20 words translated per second through the engine object, one at a time
// (so per core), over the built default dictionary, grammar and transfer rules, in a scratch
// registry store; and the process's peak memory with the dictionary loaded.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>

#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/engine_identity.h"
#include "engine-server/frame/engine_test_support.h"
#include "engine-server/server/engine_registration.h"
#include "engine-server/server/engine_server.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/bstr.h"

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

void BM_EngineTranslatesSentences(benchmark::State& state) {
    engine_testing::EngineEnvironment environment;
    const std::filesystem::path data =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
        "share/ztpro/ej";
    ::setenv(kEngineDataFolderVariable, data.c_str(), 1);
    if (RegisterEngineServer(u"/opt/ztpro/bin/ZPEJTranslationEngine") != S_OK ||
        CoInitializeEx(nullptr, COINIT_MULTITHREADED) != S_OK) {
        state.SkipWithError("engine setup failed");
        return;
    }
    DWORD cookie = 0;
    CoRegisterClassObject(CLSID_TranslationEngine, MakeTranslationEngineClassObject().get(),
                          CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    {
        ComPtr<ITranslationEngine3> engine;
        ComPtr<IDispatch> prefs;
        if (CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER,
                             IID_ITranslationEngine3, engine.put_void()) != S_OK ||
            engine->get_Preferences(prefs.put()) != S_OK) {
            state.SkipWithError("no engine object");
        } else {
            BStr name(u"Dictionary_0"), value(u"builtin://Zentrovia E to J Dictionary.sdej");
            prefs.As<ITranslationPreferences2>()->put_Preference(name.get(), value.get());
            std::size_t next = 0;
            for (auto _ : state) {
                BStr source(kSentences[next++ % std::size(kSentences)]), result;
                engine->Translate(source.get(), result.put());
                benchmark::DoNotOptimize(result.get());
            }
            state.SetItemsProcessed(state.iterations());
            state.counters["peak_rss_MB"] = PeakResidentMegabytes();
        }
    }
    CoRevokeClassObject(cookie);
    CoUninitialize();
}
// Each translation runs on the engine's worker thread: wall time counts.
BENCHMARK(BM_EngineTranslatesSentences)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
