// The Japanese lines the engine benchmarks read: those of the file
// ZT_JE_BENCH_LINES names (UTF-8, one a line, blank ones skipped; the
// development set's Japanese side), else the benchmark's own few.
#pragma once

#include <cstdlib>
#include <fstream>
#include <span>
#include <string>

namespace je_bench {

template <class Add>
void ForEachBenchLine(std::span<const char* const> fallback, Add&& add) {
    if (const char* file = std::getenv("ZT_JE_BENCH_LINES")) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) add(line);
    } else {
        for (const char* line : fallback) add(std::string(line));
    }
}

}  // namespace je_bench
