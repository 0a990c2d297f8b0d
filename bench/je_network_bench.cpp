// State tries per second of the network interpreter over a search that
// backtracks through 2^12 ways, each failing at the last word.
#include <benchmark/benchmark.h>

#include <string>

#include "je-engine/structure/network_interpreter.h"
#include "tools/je_network_compiler/network_compiler.h"

namespace {

// Twelve stages in a row each offer two ways to the next state, a noun arc and a jump, and the
// last state pushes a network that wants a verb. The network is compiled and parsed once, outside
// the timed loop, so the figure holds only the runs and the reading of their try counts.
void BM_NetworkStateTriesPerSecond(benchmark::State& state) {
    std::string source = "network n\n";
    for (int i = 0; i < 12; ++i) {
        const std::string next = "a" + std::to_string(i + 1);
        source += "  a" + std::to_string(i) + " pos noun t -> " + next + "\n| b" +
                  std::to_string(i) + " jump -> " + next + "\n";
    }
    source += "  a12 push tail\n  e pop\nnetwork tail\n  t pos verb t\n  r pop\n";
    const auto net =
        je::ConnectionNetwork::Parse(je_network_compiler::Compile({{"bench", source}}).jcnet);
    // Twelve nouns let the noun arc hold at every stage, and no word is a verb, so whichever way
    // is taken the tail fails and the search must back up.
    std::vector<je::NetWord> words(12, je::NetWord{"w", "noun"});
    words.push_back({"end", "particle"});
    words.push_back({"", ""});
    je::NetInterpreter interpreter(net);
    interpreter.SetBuilder([](auto) { return -2; });
    je::NetRunRequest request;
    request.network = "n";
    long tries = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(interpreter.net_run(request, words));
        tries += interpreter.RunTries();
    }
    state.counters["tries/s"] = benchmark::Counter(double(tries), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NetworkStateTriesPerSecond)->Unit(benchmark::kMillisecond);

}  // namespace
