// Characters a second of Japanese HTML through the Japanese-to-English
// document chain (markup stages, the engine's sentence cuts, one engine call
// per sentence, the annotator and the sink with alignment) over the canned
// interface library: the chain's own cost.
#ifdef ZT_FAKE_ENGINE_INTERFACE
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <filesystem>

#include "engine-server/frame/engine_test_support.h"
#include "engine-server/frame/translation_preferences.h"
#include "engine-server/pipeline/chain_test_objects.h"
#include "framework/translation_preferences_ref.h"
#include "je-server/chains/sgml_translation_chain.h"
#include "je-server/chains/src_helper_string.h"
#include "je-server/engine/halvorn_engine_wrapper.h"

namespace {

class GlossingEngine {
  public:
    GlossingEngine() {
        ::setenv(kJEDataFolderVariable, (env_.Root() / "je").c_str(), 1);
        ::setenv(kJELibraryFolderVariable, (env_.Root() / "lib").c_str(), 1);
        std::filesystem::create_directories(env_.Root() / "lib");
        std::filesystem::copy_file(ZT_FAKE_ENGINE_INTERFACE, env_.Root() / "lib" / kHalvornDLLName);
        fake_ = ::dlopen((env_.Root() / "lib" / kHalvornDLLName).c_str(), RTLD_NOW | RTLD_LOCAL);
        reinterpret_cast<void (*)(const char*, const char*)>(::dlsym(fake_, "fake_set"))("gloss",
                                                                                         "on");
        TranslationPreferencesRef(Style()).SetPreference(u"HTML", u"1");
    }
    ~GlossingEngine() {
        HalvornEngineWrapper::Shutdown();
        ::dlclose(fake_);
    }
    IUnknown* Style() { return static_cast<ITranslationPreferences2*>(style_.get()); }

  private:
    engine_testing::EngineEnvironment env_;
    ComPtr<TranslationPreferences> style_ = make_com<TranslationPreferences>();
    void* fake_ = nullptr;
};

// A page of the given number of paragraphs, two sentences and some inline markup each.
std::u16string Page(int paragraphs) {
    std::u16string page = u"<html><head><title>本</title></head><body>\n";
    for (int i = 0; i < paragraphs; ++i)
        page += u"<p>今日は<b>晴れ</b>。私は<a href=\"x.html\">本</a>を読む。</p>\n";
    return page + u"</body></html>\n";
}

void BM_JEDocumentChainPage(benchmark::State& state) {
    GlossingEngine engine;
    const std::u16string page = Page(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto source = make_com<SrcHelper_String>(page);
        auto sink = make_com<FancySink>();
        je::HalvornSGMLTranslationChainHelper helper(
            static_cast<ITranslationSource*>(source.get()), engine.Style(),
            static_cast<IFancyTranslationSink*>(sink.get()), nullptr, {}, nullptr);
        helper.Run();
        benchmark::DoNotOptimize(sink->sentences.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(page.size()));
    state.counters["chars"] = static_cast<double>(page.size());
}
BENCHMARK(BM_JEDocumentChainPage)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
