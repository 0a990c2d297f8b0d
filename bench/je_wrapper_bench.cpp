// Sentences a second through the Japanese-to-English engine wrapper (holder,
// style push, conversion and alignment) and through the interface library's
// calls alone, over the canned interface library: the wrapper's own cost.
#ifdef ZT_FAKE_ENGINE_INTERFACE
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <filesystem>

#include "engine-server/frame/engine_test_support.h"
#include "engine-server/frame/translation_preferences.h"
#include "je-server/engine/halvorn_engine_wrapper.h"
#include "platform/win32/codepage.h"

namespace {

// The two benchmarks translate one fixed Japanese sentence whose result is planted in a stub of
// the interface library. The constructor copies that stub into a temporary folder, points the
// engine's folder variables at it and loads it to hand over the record. One benchmark then goes
// through EngineAccess, the other calls two of the library's functions directly through the same
// handle. A CannedEngine has to exist before the first translation and outlive the last, because
// the record points into its members.
class CannedEngine {
  public:
    CannedEngine() {
        ::setenv(kJEDataFolderVariable, (env_.Root() / "je").c_str(), 1);
        ::setenv(kJELibraryFolderVariable, (env_.Root() / "lib").c_str(), 1);
        std::filesystem::create_directories(env_.Root() / "lib");
        std::filesystem::copy_file(ZT_FAKE_ENGINE_INTERFACE, env_.Root() / "lib" / kHalvornDLLName);
        // Opening the same file twice in one process gives the same loaded image, so a record
        // planted through this handle is also there for other code that opens this path.
        fake_ = ::dlopen((env_.Root() / "lib" / kHalvornDLLName).c_str(), RTLD_NOW | RTLD_LOCAL);
        record_.sourceText = source_.c_str();
        record_.targetText = "I like cats.";
        record_.sourceWords = sourceWords_;
        record_.targetWords = targetWords_;
        record_.tags = tags_;
        reinterpret_cast<void (*)(const EngineResultRecord*, int)>(
            ::dlsym(fake_, "fake_set_records"))(&record_, 1);
    }
    ~CannedEngine() {
        // The wrapper is shut down before this object gives up its own handle and before env_ and
        // the record's strings are destroyed.
        HalvornEngineWrapper::Shutdown();
        ::dlclose(fake_);
    }
    void* Library() const { return fake_; }
    IUnknown* Style() { return static_cast<ITranslationPreferences2*>(style_.get()); }

  private:
    engine_testing::EngineEnvironment env_;
    ComPtr<TranslationPreferences> style_ = make_com<TranslationPreferences>();
    void* fake_ = nullptr;
    std::string source_ = WideToMultiByte(932, u"猫が好きです。");
    std::string cat_ = WideToMultiByte(932, u"猫"), like_ = WideToMultiByte(932, u"好きです。");
    std::string noun_ = WideToMultiByte(932, u"名");
    // The c_str() pointers are taken while members are initialised, so cat_, like_ and noun_ must
    // stay declared above this array.
    SourceWordRecord sourceWords_[3] = {{1, cat_.c_str(), nullptr, noun_.c_str(), nullptr},
                                        {2, like_.c_str(), nullptr, noun_.c_str(), nullptr},
                                        {kSourceWordsEndLink, nullptr, nullptr, nullptr, nullptr}};
    TargetWordRecord targetWords_[4] = {
        {2, "I like ", nullptr, nullptr, "(u1)", nullptr, nullptr, {}},
        {1, "cats", nullptr, nullptr, nullptr, nullptr, nullptr, {}},
        {0, ".", nullptr, nullptr, nullptr, nullptr, nullptr, {}},
        {}};
    DictionaryTagEntry tags_[2] = {{"u1", "mine"}, {"", nullptr}};
    EngineResultRecord record_{};
};

void BM_JEWrapperSentence(benchmark::State& state) {
    CannedEngine engine;
    for (auto _ : state) {
        // Built and destroyed in every iteration, so its setup and release are part of the
        // measured time.
        EngineAccess access(engine.Style());
        std::u16string target;
        SharedWordEntries entries;
        access.TranslateSentence(u"猫が好きです。", target, entries);
        benchmark::DoNotOptimize(entries);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JEWrapperSentence);

void BM_JEDirectSentence(benchmark::State& state) {
    CannedEngine engine;
    // decltype only takes the function's type from its declaration; the address comes from the
    // loaded library.
    auto setSource =
        reinterpret_cast<decltype(&mt_set_src)>(::dlsym(engine.Library(), "mt_set_src"));
    auto translate =
        reinterpret_cast<decltype(&mt_exc_trans)>(::dlsym(engine.Library(), "mt_exc_trans"));
    // Converted once outside the loop, so the code page conversion is not timed here.
    const std::string source = WideToMultiByte(932, u"猫が好きです。");
    for (auto _ : state) {
        setSource(1, source.c_str());
        EngineResultRecord record{};
        while (translate(1, 0, &record) == 0 && record.sourceText && *record.sourceText) {
            benchmark::DoNotOptimize(record);
            // Cleared before the next call, so an old sourceText cannot keep the loop running if
            // that call returns 0 without filling the record.
            record = {};
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JEDirectSentence);

}  // namespace
#endif
