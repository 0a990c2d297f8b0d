// Property cells of the Japanese-to-English engine: updates, matches and reads
// per second on sets the size of a word's features, with the area as full as
// a long sentence leaves it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "je-engine/rules/property_area.h"

namespace {

// An area holding `words` word sets of five properties each.
std::unique_ptr<PropArea> FilledArea(int words, std::int16_t& sample) {
    auto area = std::make_unique<PropArea>();
    prop_area_reset(*area);
    // Each round starts from a handle of -1 and gets the handle of its own set back through the
    // pointer.
    for (int i = 0; i < words; ++i) {
        std::int16_t handle = -1;
        prop_update(*area, &handle, "",
                    "(sem hum ts)(swfrm kata)(tns past)(settw (rl copy))(kt N1)", kPropReplace);
        // After the loop this is the set added last, and it is the one the benchmarks work on.
        // With words at 0 the caller's value stays as it was.
        sample = handle;
    }
    return area;
}

void BM_PropUpdate(benchmark::State& state) {
    std::int16_t sample = -1;
    auto area = FilledArea(static_cast<int>(state.range(0)), sample);
    // Neighbouring values differ, also from the last back to the first, so no iteration writes the
    // value that the one before it left.
    const char* values[] = {"ts", "oh", "hum"};
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(prop_update(*area, &sample, "sem", values[i++ % 3], kPropReplace));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PropUpdate)->Arg(10)->Arg(190);

void BM_PropUpdateAddMissing(benchmark::State& state) {
    std::int16_t sample = -1;
    auto area = FilledArea(static_cast<int>(state.range(0)), sample);
    for (auto _ : state) {
        // Offers the two values that sem was filled with, so the case timed is the one where both
        // are already present.
        benchmark::DoNotOptimize(prop_update(*area, &sample, "sem", "hum ts", kPropAddMissing));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PropUpdateAddMissing)->Arg(190);

void BM_PropMatch(benchmark::State& state) {
    std::int16_t sample = -1;
    auto area = FilledArea(190, sample);
    for (auto _ : state) {
        // The dotted path leads into the nested list (settw (rl copy)), where c* is tried against
        // copy; the next call looks at a plain property, whose second value is ts.
        benchmark::DoNotOptimize(prop_match(*area, sample, "settw.rl", "c*"));
        benchmark::DoNotOptimize(prop_match(*area, sample, "sem", "ts"));
    }
    // Two matches are made in each iteration, so the rate is per match.
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_PropMatch);

void BM_PropGet(benchmark::State& state) {
    std::int16_t sample = -1;
    auto area = FilledArea(190, sample);
    // Kept outside the loop so that the string's storage can be used again from call to call.
    std::string text;
    for (auto _ : state) {
        benchmark::DoNotOptimize(prop_get(*area, sample, "settw", text));
        benchmark::DoNotOptimize(prop_get(*area, sample, "", text));
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_PropGet);

}  // namespace
