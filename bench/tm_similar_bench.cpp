// Similar search of the Japanese-to-English translation memory over 10,000
// and 100,000 pairs built from the development set
// (make-devset /tmp/tm-devset.jsonl, or the file ZT_TM_DEVSET names), stored
// in a second-format memory in a temporary folder. Sizes beyond the set
// repeat it with a full-width copy number behind each source.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "je-engine/base/char_codes.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/tm/tm2_memory.h"
#include "platform/win32/codepage.h"

namespace {

// The text of "key": "..." in one JSON line, escapes resolved (BMP only).
bool json_field(const std::string& line, const std::string& key, std::u16string& out) {
    const std::size_t at = line.find("\"" + key + "\": \"");
    if (at == std::string::npos) return false;
    std::string utf8;
    for (std::size_t i = at + key.size() + 5; i < line.size(); ++i) {
        if (line[i] == '"') {
            out = Utf8ToUtf16(utf8);
            return true;
        }
        if (line[i] != '\\' || i + 1 >= line.size()) {
            utf8 += line[i];
            continue;
        }
        const char escaped = line[++i];
        if (escaped == 'u' && i + 4 < line.size()) {
            const auto unit = static_cast<char16_t>(std::stoi(line.substr(i + 1, 4), nullptr, 16));
            utf8 += Utf16ToUtf8(std::u16string(1, unit));
            i += 4;
        } else {
            utf8 += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        }
    }
    return false;
}

std::vector<je::TmPair> devset_pairs() {
    const char* path = getenv("ZT_TM_DEVSET");
    std::ifstream in(path ? path : "/tmp/tm-devset.jsonl");
    std::vector<je::TmPair> pairs;
    for (std::string line; std::getline(in, line);) {
        std::u16string ja, en;
        if (!json_field(line, "ja", ja) || !json_field(line, "en", en)) continue;
        try {
            je::TmPair pair{
                je::ascii_text_to_fullwidth(WideToMultiByte(51932, ja, InvalidText::Strict)),
                WideToMultiByte(51932, en, InvalidText::Strict)};
            // Three-byte characters are not the engine's two-byte text.
            if (pair.source.find('\x8F') == std::string::npos) pairs.push_back(std::move(pair));
        } catch (const std::exception&) {
            // a character EUC-JP cannot hold: left out
        }
    }
    return pairs;
}

std::vector<je::TmPair> pairs_of_size(std::size_t size) {
    static const std::vector<je::TmPair> devset = devset_pairs();
    std::vector<je::TmPair> pairs;
    if (devset.empty()) return pairs;
    for (std::size_t i = 0; i < size; ++i) {
        je::TmPair pair = devset[i % devset.size()];
        if (i >= devset.size())
            pair.source += je::ascii_text_to_fullwidth(std::to_string(i / devset.size()));
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

void BM_TmSimilarSearch(benchmark::State& state) {
    const std::vector<je::TmPair> pairs = pairs_of_size(static_cast<std::size_t>(state.range(0)));
    if (pairs.empty()) {
        state.SkipWithError("no development set: run make-devset /tmp/tm-devset.jsonl");
        return;
    }
    je::engine_state().lockMode = 0;
    char folder[] = "/tmp/tm-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    je::Tm2Memory memory;
    memory.Open(std::string(folder) + "/bench.tmd", true, false);
    memory.UnderLock(true, [&] {
        for (const je::TmPair& pair : pairs) memory.AddPair(pair);
    });
    // Queries: stored sources with one more character, spread over the set.
    std::vector<std::string> queries;
    for (std::size_t i = 0; i < 200; ++i) {
        queries.push_back(pairs[(i * 7919) % pairs.size()].source + "\xA4\xCE");
    }
    std::size_t next = 0, results = 0;
    for (auto _ : state) {
        results += memory.Similar(queries[next], {70, 5, 0}).size();
        next = (next + 1) % queries.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["results/search"] =
        benchmark::Counter(static_cast<double>(results) / state.iterations());
    memory.Close();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TmSimilarSearch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
