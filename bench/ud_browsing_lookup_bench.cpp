// Lookups of the dictionary-browsing service over one user dictionary of 1k,
// 10k and 100k entries: listing every entry and a prefix lookup that hits a
// twenty-sixth of them. Time per entry found should stay flat.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "bench/dictionary_fixtures.h"
#include "engine-server/browsing/dictionary_browsing_manager.h"
#include "engine-server/frame/engine_test_support.h"
#include "engine-server/frame/translation_preferences.h"
#include "platform/com/bstr.h"
#include "platform/com/no_dispatch_object.h"

namespace {

// Collects the results of one lookup: an item counts as a hit and a null item marks the end.
// Nothing resets the counters, so each lookup needs a new callback.
class CountingCallback final : public NoDispatchObject<IDictionaryBrowsingLookupResultCallback> {
  public:
    HRESULT LookupResult(IDispatch* item) override {
        std::lock_guard guard(lock_);
        if (item) {
            ++hits_;
        } else {
            // Set under the lock before the wake-up, so a waiting thread cannot miss it.
            ended_ = true;
            done_.notify_all();
        }
        return S_OK;
    }
    long WaitForEnd() {
        std::unique_lock guard(lock_);
        // The predicate also covers an end that came before the wait began: ended_ is then already
        // true and the wait returns at once.
        done_.wait(guard, [&] { return ended_; });
        return hits_;
    }

  private:
    std::mutex lock_;
    std::condition_variable done_;
    long hits_ = 0;
    bool ended_ = false;
};

// A private engine environment with one user dictionary of each size.
class BrowsingDictionaries {
  public:
    static BrowsingDictionaries& Get() {
        static BrowsingDictionaries dictionaries;
        return dictionaries;
    }
    // Makes the dictionary and its manager on the first request for a size and hands out the
    // stored manager afterwards. The benchmark library may call a benchmark function several times
    // while it settles the iteration count, and the file must not be rebuilt each time.
    ComPtr<DictionaryBrowsingManager> Manager(unsigned entries) {
        auto found = managers_.find(entries);
        if (found != managers_.end()) return found->second;
        const std::string name = "big" + std::to_string(entries) + ".ZPUEJ";
        const std::filesystem::path folder = environment_.UserDataFolder() / "EJTranslation/USER";
        std::filesystem::create_directories(folder);
        {
            // The enclosing block destroys this file object before the manager below is made, so
            // writing is finished when the first lookup opens the dictionary.
            ej::UDFile_EX_50 file((folder / name).string(), true);
            for (unsigned i = 0; i < entries; ++i)
                file.AddEntry(UserDictionaryNoun(UserDictionaryWord(i)));
        }
        ComPtr<TranslationPreferences> style = make_com<TranslationPreferences>();
        // The name is widened character by character, which is right only because it is plain
        // ASCII, such as "big1000.ZPUEJ".
        style->put_Preference(BStr(u"Dictionary_0").get(),
                              BStr(std::u16string(name.begin(), name.end())).get());
        style->put_Preference(BStr(u"Dictionary_1").get(), BStr(u"").get());
        ComPtr<DictionaryBrowsingManager> manager = make_com<DictionaryBrowsingManager>(
            static_cast<ITranslationPreferences2*>(style.get()));
        // The first lookup opens the file (reading every entry once): not
        // part of what is measured.
        ComPtr<CountingCallback> callback = make_com<CountingCallback>();
        manager->Lookup(BStr(u"a").get(), BStr(u"SourceText").get(), BStr(u"StartsWith").get(),
                        BStr(u"AnyPOS").get(), callback.get());
        // Waits for the end so that the opening is over before the manager is handed to a timed
        // loop.
        callback->WaitForEnd();
        managers_.emplace(entries, manager);
        return manager;
    }

  private:
    // Declared before the managers, so it is destroyed after them and they are released while the
    // environment still exists.
    engine_testing::EngineEnvironment environment_;
    std::map<unsigned, ComPtr<DictionaryBrowsingManager>> managers_;
};

void Lookup(benchmark::State& state, const char16_t* text, const char16_t* mode) {
    ComPtr<DictionaryBrowsingManager> manager =
        BrowsingDictionaries::Get().Manager(static_cast<unsigned>(state.range(0)));
    long hits = 0;
    for (auto _ : state) {
        ComPtr<CountingCallback> callback = make_com<CountingCallback>();
        manager->Lookup(BStr(text).get(), BStr(u"SourceText").get(), BStr(mode).get(),
                        BStr(u"AnyPOS").get(), callback.get());
        hits = callback->WaitForEnd();
    }
    // Uses the hits of the last pass for all passes, which holds because the dictionary does not
    // change: 10 passes with 1,000 hits each count as 10,000 items.
    state.SetItemsProcessed(state.iterations() * hits);
    state.counters["hits"] = static_cast<double>(hits);
}

void BM_BrowsingListAllUserEntries(benchmark::State& state) { Lookup(state, u"", u"AllEntries"); }
// Real time is used because the benchmark thread may sleep in WaitForEnd while results are
// delivered; its own processor time would leave that out.
BENCHMARK(BM_BrowsingListAllUserEntries)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Words of the fixture starting with "a": every twenty-sixth entry.
void BM_BrowsingPrefixUserEntries(benchmark::State& state) { Lookup(state, u"a", u"StartsWith"); }
// With 100,000 entries about 3,846 are hits, and the item rate counts those, not the entries in
// the file.
BENCHMARK(BM_BrowsingPrefixUserEntries)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
